/*
 * Loads a sprite either from a named entry of an atlas or from a whole texture, and registers that
 * lookup with the canvas layer.
 */
#include "core/resources/SpriteLoader.h"

#include "core/resources/ResourcesManager.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/base/Log.h"
#include "engine/ui/UiSprites.h"

void SpriteLoader::Install() { eng::UiSprites::SetLoader([](const std::string& path) { return Load(path); }); }

std::shared_ptr<eng::Sprite> SpriteLoader::Load(const std::string& path) {
  const auto hash = path.find(".spriteatlas#");
  if (hash != std::string::npos) {
    // The marker is 13 characters with its '#'. In "ui/icons.spriteatlas#star" it starts at 8, so
    // the atlas path is the first 20 characters and the name starts at 21.
    const std::string atlasPath = path.substr(0, hash + 12);
    const std::string name = path.substr(hash + 13);
    auto atlas = ResourcesManager::Load<eng::SpriteAtlas>(atlasPath);
    if (!atlas) return nullptr;
    auto sprite = atlas->Find(name);
    if (!sprite) eng::GetLogger("SpriteLoader")->warn("sprite atlas {} has no sprite {}", atlasPath, name);
    return sprite;
  }
  auto texture = ResourcesManager::Load<eng::Texture>(path);
  if (!texture) return nullptr;
  auto sprite = eng::Sprite::Create(texture);
  if (!sprite) return nullptr;
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  const size_t begin = slash == std::string::npos ? 0 : slash + 1;
  // "ui/star.png" gives "star". A dot before the last slash belongs to a folder, so "v1.2/star"
  // keeps "star" whole.
  sprite->name = path.substr(begin, dot == std::string::npos || dot < begin ? std::string::npos : dot - begin);
  return sprite;
}
