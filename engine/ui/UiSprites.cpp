#include "engine/ui/UiSprites.h"

#include <unordered_map>
#include <unordered_set>

#include "engine/base/Log.h"

namespace eng {

namespace {
struct Registry {
  UiSprites::Loader loader;
  std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites;
  std::unordered_set<std::string> reported;
};
Registry& Reg() {
  static Registry* r = new Registry();
  return *r;
}
Logger& Log() {
  static Logger logger = GetLogger("UiSprites");
  return logger;
}
}  // namespace

void UiSprites::SetLoader(Loader loader) { Reg().loader = std::move(loader); }

void UiSprites::Register(const std::string& path, std::shared_ptr<Sprite> sprite) {
  Reg().sprites[path] = std::move(sprite);
}

std::shared_ptr<Sprite> UiSprites::Find(const std::string& path, const std::string& askedBy) {
  Registry& r = Reg();
  if (auto it = r.sprites.find(path); it != r.sprites.end()) return it->second;
  std::shared_ptr<Sprite> sprite = r.loader ? r.loader(path) : nullptr;
  if (sprite) {
    r.sprites[path] = sprite;
    return sprite;
  }
  if (r.reported.insert(path + "|" + askedBy).second) {
    Log()->error("missing sprite {} (asked by {}); drawing a placeholder", path, askedBy);
  }
  return Placeholder();
}

const std::shared_ptr<Sprite>& UiSprites::Placeholder() {
  static const std::shared_ptr<Sprite> sprite = [] {
    auto texture = Texture::Create(8, 8);
    texture->SetName("UI/Placeholder");
    texture->SetFilter(FilterMode::Point);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        const bool magenta = ((x / 4) + (y / 4)) % 2 == 0;
        texture->SetPixel(x, y, magenta ? Color32{255, 0, 255, 255} : Color32{255, 255, 255, 255});
      }
    }
    auto s = Sprite::Create(texture);
    s->name = "Placeholder";
    return s;
  }();
  return sprite;
}

void UiSprites::Reset() {
  Reg().loader = nullptr;
  Reg().sprites.clear();
  Reg().reported.clear();
}

}  // namespace eng
