/*
 * Hands out sprites by path or by atlas tag from one process-wide registry, and falls back to a
 * shared placeholder. Path lookups go through the cache and then the loader. Atlas lookups either
 * answer from a known atlas or queue a waiter and open one request per tag, whose answer stores
 * the atlas and calls the waiters back. Misses are logged once for each asker.
 */
#include "engine/ui/UiSprites.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/SpriteAtlasRequests.h"
#include "engine/base/Log.h"

namespace eng {

namespace {
struct Waiter {
  std::string spriteName, askedBy;
  UiSprites::LateSprite late;
};
struct Registry {
  UiSprites::Loader loader;
  std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites;
  std::unordered_map<std::string, std::shared_ptr<SpriteAtlas>> atlases;
  std::unordered_map<std::string, std::vector<Waiter>> waiting;  // by tag, while its request is open
  std::unordered_set<std::string> reported;
};
// Allocated once and not freed, so static destructors at exit can still reach it.
Registry& Reg() {
  static Registry* r = new Registry();
  return *r;
}
Logger& Log() {
  static Logger logger = GetLogger("UiSprites");
  return logger;
}
// Logs once per thing missed and asker.
void ReportOnce(const std::string& key, const std::string& line) {
  // insert tells whether the key is new, so a repeated miss by the same asker stays quiet while
  // another asker still gets its own line.
  if (Reg().reported.insert(key).second) Log()->error("{}", line);
}

std::shared_ptr<Sprite> InAtlas(const SpriteAtlas& atlas, const std::string& tag, const std::string& spriteName,
                                const std::string& askedBy) {
  if (auto sprite = atlas.Find(spriteName)) return sprite;
  ReportOnce(tag + "#" + spriteName + "|" + askedBy, "missing sprite " + spriteName + " in atlas " + tag +
                                                         " (asked by " + askedBy + "); drawing a placeholder");
  return UiSprites::Placeholder();
}

void Answer(const std::string& tag, const std::shared_ptr<AssetObject>& object) {
  Registry& r = Reg();
  std::shared_ptr<SpriteAtlas> atlas = object ? object->As<SpriteAtlas>() : nullptr;
  // Stored before the waiters are called, so a callback that asks for the same tag finds the
  // atlas.
  if (atlas) r.atlases[tag] = atlas;
  auto it = r.waiting.find(tag);
  if (it == r.waiting.end()) return;
  // The list is taken out and its entry erased before any callback runs: a callback may call
  // FindInAtlas, which can change the waiting map or open a new request for this tag.
  std::vector<Waiter> waiters = std::move(it->second);
  r.waiting.erase(it);
  for (Waiter& w : waiters) {
    std::shared_ptr<Sprite> sprite;
    if (atlas) {
      sprite = InAtlas(*atlas, tag, w.spriteName, w.askedBy);
    } else {
      ReportOnce("atlas:" + tag + "|" + w.askedBy,
                 "missing sprite atlas " + tag + " (asked by " + w.askedBy + "); drawing a placeholder");
      sprite = UiSprites::Placeholder();
    }
    // late is optional, and calling an empty std::function would throw.
    if (w.late) w.late(sprite);
  }
}

}  // namespace

void UiSprites::RegisterAtlas(const std::string& tag, std::shared_ptr<SpriteAtlas> atlas) {
  // Null is ignored, so a tag present in the map always has an atlas.
  if (atlas) Reg().atlases[tag] = std::move(atlas);
}

std::shared_ptr<SpriteAtlas> UiSprites::Atlas(const std::string& tag) {
  auto it = Reg().atlases.find(tag);
  return it == Reg().atlases.end() ? nullptr : it->second;
}

std::shared_ptr<Sprite> UiSprites::FindInAtlas(const std::string& tag, const std::string& spriteName,
                                               const std::string& askedBy, LateSprite late) {
  Registry& r = Reg();
  if (auto atlas = Atlas(tag)) return InAtlas(*atlas, tag, spriteName, askedBy);
  // Must be read before the next line, whose operator[] creates the entry.
  const bool first = r.waiting.find(tag) == r.waiting.end();
  // Queued before the request goes out, because the answer may arrive inside Request and Answer
  // serves only those already waiting.
  r.waiting[tag].push_back({spriteName, askedBy, std::move(late)});
  if (first) SpriteAtlasRequests::Request(tag, [tag](std::shared_ptr<AssetObject> atlas) { Answer(tag, atlas); });
  // Answered at once: the sprite is there already.
  if (auto atlas = Atlas(tag)) return InAtlas(*atlas, tag, spriteName, askedBy);
  return Placeholder();
}

void UiSprites::SetLoader(Loader loader) { Reg().loader = std::move(loader); }

void UiSprites::Register(const std::string& path, std::shared_ptr<Sprite> sprite) {
  Reg().sprites[path] = std::move(sprite);
}

std::shared_ptr<Sprite> UiSprites::Find(const std::string& path, const std::string& askedBy) {
  Registry& r = Reg();
  if (auto it = r.sprites.find(path); it != r.sprites.end()) return it->second;
  // Only a success is cached, so a path that failed is tried again at the next call, for instance
  // after a loader is installed.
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
        // Squares of four pixels: (5, 2) gives 1 + 0, odd, so white; (5, 6) gives 1 + 1, even, so
        // magenta.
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

// Waiters are dropped without being called; an answer that comes later finds no entry for its tag.
// The placeholder is kept, as it lives outside the registry.
void UiSprites::Reset() {
  Reg().loader = nullptr;
  Reg().sprites.clear();
  Reg().atlases.clear();
  Reg().waiting.clear();
  Reg().reported.clear();
}

}  // namespace eng
