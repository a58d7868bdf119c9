#pragma once
// The glyphs of one font at one pixel size and outline, rasterised on first
// use into texture pages (white, coverage in alpha). Pages are capped: a glyph
// that no longer fits is reported as missing instead of growing without end.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

struct Glyph {
  bool present = false;           // the font has it
  bool rasterised = false;        // it has pixels in a page (false: blank like a space, or no room)
  std::shared_ptr<Texture> page;
  glm::vec2 uvLo{0.0f}, uvHi{0.0f};
  glm::vec2 size{0.0f};           // pixels of the drawn cell (line height tall)
  float advance = 0;
};

class GlyphAtlas {
 public:
  static constexpr int kPageSide = 512;
  static constexpr int kMaxPages = 4;

  GlyphAtlas(TTF_Font* font, int outline);
  bool Has(uint32_t codepoint);
  const Glyph& Get(uint32_t codepoint);
  int LineHeight() const;
  // Pixels from the top of a glyph's cell down to the baseline.
  int Ascent() const;
  int Outline() const { return outline_; }
  size_t PageCount() const { return pages_.size(); }
  // A small opaque white block of the first page (boxes, lines).
  glm::vec2 WhiteUv();
  const std::shared_ptr<Texture>& FirstPage();

 private:
  bool Place(int w, int h, glm::ivec2& at, std::shared_ptr<Texture>& page);

  TTF_Font* font_;
  int outline_;
  std::unordered_map<uint32_t, Glyph> glyphs_;
  std::vector<std::shared_ptr<Texture>> pages_;
  glm::ivec2 cursor_{0};
  int shelfHeight_ = 0;
};

}  // namespace eng
