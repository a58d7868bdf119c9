#pragma once
// Sprites by asset path for interface templates. The resource layer installs a
// loader; a path nobody can load is logged once with the template and node
// that asked, and draws a visible placeholder instead. Sprites of atlases known
// by tag are bound late: an atlas not yet known is asked for through
// SpriteAtlasRequests, and who asked gets the sprite when the answer comes.
#include <functional>
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace eng {
class SpriteAtlas;
}

namespace eng {

class UiSprites {
 public:
  using Loader = std::function<std::shared_ptr<Sprite>(const std::string& path)>;
  static void SetLoader(Loader loader);
  static void Register(const std::string& path, std::shared_ptr<Sprite> sprite);
  // The sprite at path; the placeholder (logged with who asked) when none.
  static std::shared_ptr<Sprite> Find(const std::string& path, const std::string& askedBy);
  // Magenta and white squares: obviously not art.
  static const std::shared_ptr<Sprite>& Placeholder();

  // The sprite of that name in the atlas of tag. Known atlas: the sprite (the
  // placeholder, logged, when it has none of that name). Unknown: the atlas is
  // requested (once per tag while the answer is awaited); the placeholder is
  // returned now and late gets the sprite, or the placeholder when no atlas
  // comes, whenever the answer arrives (at once when answered at once, in which
  // case the sprite is also returned).
  using LateSprite = std::function<void(std::shared_ptr<Sprite>)>;
  static std::shared_ptr<Sprite> FindInAtlas(const std::string& tag, const std::string& spriteName,
                                             const std::string& askedBy, LateSprite late = nullptr);
  static void RegisterAtlas(const std::string& tag, std::shared_ptr<SpriteAtlas> atlas);
  static std::shared_ptr<SpriteAtlas> Atlas(const std::string& tag);
  static void Reset();
};

}  // namespace eng
