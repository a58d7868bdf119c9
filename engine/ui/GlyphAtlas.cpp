/*
 * Rasterises a font's glyphs on first request and packs them into square texture pages. Get looks
 * in the cache, and on a miss reads the metrics, renders the glyph, has Place find room and copies
 * the coverage over. Place fills shelves from left to right and from low rows to high ones, then
 * opens another page. The font is borrowed: nothing here closes it.
 */
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>

#include <SDL2/SDL_ttf.h>

#include "engine/ui/FontLibrary.h"

namespace eng {

GlyphAtlas::GlyphAtlas(TTF_Font* font, int outline) : font_(font), outline_(outline) {}

int GlyphAtlas::LineHeight() const { return TTF_FontLineSkip(font_); }
int GlyphAtlas::Ascent() const { return TTF_FontAscent(font_); }

bool GlyphAtlas::Has(uint32_t codepoint) { return TTF_GlyphIsProvided32(font_, codepoint) != 0; }

const std::shared_ptr<Texture>& GlyphAtlas::FirstPage() {
  if (pages_.empty()) {
    auto page = Texture::Create(kPageSide, kPageSide);
    page->SetName("UI/Glyphs");
    page->SetWrap(WrapMode::Clamp);
    // The white block sits in the top-left corner of the first page.
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) page->SetPixel(x, kPageSide - 1 - y, {255, 255, 255, 255});
    }
    pages_.push_back(std::move(page));
    cursor_ = {6, 0};
    shelfHeight_ = 6;
  }
  return pages_.front();
}

glm::vec2 GlyphAtlas::WhiteUv() {
  FirstPage();
  // The middle of the 4 by 4 block: 2 texels across and 510 up, of 512.
  return glm::vec2(2.0f / kPageSide, 1.0f - 2.0f / kPageSide);
}

bool GlyphAtlas::Place(int w, int h, glm::ivec2& at, std::shared_ptr<Texture>& page) {
  FirstPage();
  if (w > kPageSide || h > kPageSide) return false;
  // The next shelf starts above the tallest glyph of this one with a texel between: from y 0 with
  // height 30 it goes to y 31.
  if (cursor_.x + w > kPageSide) {
    cursor_ = {0, cursor_.y + shelfHeight_ + 1};
    shelfHeight_ = 0;
  }
  if (cursor_.y + h > kPageSide) {
    // The cursor stays on the last page, so a lower glyph may still fit later.
    if (static_cast<int>(pages_.size()) >= kMaxPages) return false;
    auto next = Texture::Create(kPageSide, kPageSide);
    next->SetName("UI/Glyphs");
    next->SetWrap(WrapMode::Clamp);
    pages_.push_back(std::move(next));
    cursor_ = {0, 0};
    shelfHeight_ = 0;
  }
  at = cursor_;
  page = pages_.back();
  cursor_.x += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

const Glyph& GlyphAtlas::Get(uint32_t codepoint) {
  if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
  Glyph g;
  g.present = Has(codepoint);
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (g.present && TTF_GlyphMetrics32(font_, codepoint, &minx, &maxx, &miny, &maxy, &advance) == 0) {
    g.advance = static_cast<float>(advance);
  }
  if (g.present && codepoint != ' ') {
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font_, codepoint, SDL_Color{255, 255, 255, 255});
    // RGBA32 puts the bytes in the order R, G, B, A on any machine, so the fourth byte read below
    // is the alpha.
    SDL_Surface* surface = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (rendered) SDL_FreeSurface(rendered);
    if (surface) {
      glm::ivec2 at;
      std::shared_ptr<Texture> page;
      if (surface->w > 0 && surface->h > 0 && Place(surface->w, surface->h, at, page)) {
        SDL_LockSurface(surface);
        const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
        // Surface rows run top first; texture rows bottom first.
        for (int y = 0; y < surface->h; ++y) {
          const uint8_t* row = pixels + y * surface->pitch;
          // For a glyph of 20 rows placed at y 31, row 0 lands on 50 and row 19 on 31.
          const int ty = at.y + (surface->h - 1 - y);
          for (int x = 0; x < surface->w; ++x) {
            page->SetPixel(at.x + x, ty, {255, 255, 255, row[x * 4 + 3]});
          }
        }
        SDL_UnlockSurface(surface);
        g.rasterised = true;
        g.page = page;
        g.size = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
        g.uvLo = glm::vec2(at) / static_cast<float>(kPageSide);
        g.uvHi = glm::vec2(at + glm::ivec2(surface->w, surface->h)) / static_cast<float>(kPageSide);
        FontLibrary::Get().CountRasterised();
      }
      SDL_FreeSurface(surface);
    }
  }
  // Blank, missing and unplaced glyphs are stored as well, so a codepoint is tried once. The
  // reference survives later inserts because unordered_map does not move its elements.
  return glyphs_.emplace(codepoint, g).first->second;
}

}  // namespace eng
