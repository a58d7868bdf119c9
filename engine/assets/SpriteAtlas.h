#pragma once
// A sprite atlas: named rects over one PNG page that lies beside it. The file
// (".spriteatlas") is JSON of our own:
//
//   {"page": "BoxsAtlas.png",
//    "sprites": [{"name": "1", "rect": [x, y, width, height],
//                 "border": [left, bottom, right, top], "pivot": [0.5, 0.5]}]}
//
// Rects are pixels of the page with y from its top row, as a picture editor
// shows them; border and pivot are optional. The page is a plain file name
// beside the atlas, never a path. A malformed atlas, or one whose page is
// missing, is logged and loads empty: every lookup then misses, so callers draw
// their placeholder instead of failing.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace eng {

class SpriteAtlas {
 public:
  // Loads a file beside the atlas as a texture; none when it cannot.
  using PageLoader = std::function<std::shared_ptr<Texture>(const std::string& fileName)>;

  struct Entry {
    std::shared_ptr<Sprite> sprite;
    glm::vec4 border{0.0f};  // left, bottom, right, top in pixels (sliced drawing)
  };

  explicit SpriteAtlas(std::string name) : name_(std::move(name)) {}

  // Never none: a bad document gives an empty atlas and a log line.
  static std::shared_ptr<SpriteAtlas> Decode(const std::string& name, const uint8_t* data, size_t size,
                                             const PageLoader& pages);

  const std::string& Name() const { return name_; }
  const std::shared_ptr<Texture>& Page() const { return page_; }
  bool Empty() const { return entries_.empty(); }
  size_t Count() const { return entries_.size(); }
  // The sprite of that name, none when the atlas has no such sprite.
  std::shared_ptr<Sprite> Find(const std::string& spriteName) const;
  const Entry* FindEntry(const std::string& spriteName) const;
  std::vector<std::string> Names() const;

  // Tools and tests build atlases directly.
  void SetPage(std::shared_ptr<Texture> page) { page_ = std::move(page); }
  // rect in page pixels, y from the top row; false when the rect is unusable.
  bool Add(const std::string& spriteName, const glm::vec4& rectFromTop, const glm::vec4& border = glm::vec4(0.0f),
           const glm::vec2& pivot = glm::vec2(0.5f));

 private:
  std::string name_;
  std::shared_ptr<Texture> page_;
  std::map<std::string, Entry> entries_;
};

// Whether a page name is a plain file name (no folder, no "..", no hidden file).
bool IsPlainFileName(const std::string& name);

}  // namespace eng
