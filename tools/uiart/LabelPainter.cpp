/*
 * Lays text out with the interface's text component, then copies glyph coverage from the font
 * atlas pages into a texture. The pen starts at the top of the centred block and moves down a line
 * at a time, y pointing up. The box only sets the centring; nothing here clips to it.
 */
#include "tools/uiart/LabelPainter.h"

#include <algorithm>

#include "engine/ui/FontLibrary.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/UiText.h"

namespace uiart {

namespace {

void Blend(eng::Texture& t, int x, int y, eng::Color32 colour, uint8_t coverage) {
  if (coverage == 0) return;
  const eng::Color32 under = t.GetPixel(x, y);
  const int a = coverage * colour.a / 255;
  auto mix = [a](uint8_t top, uint8_t bottom) { return static_cast<uint8_t>((top * a + bottom * (255 - a)) / 255); };
  // Alpha keeps the larger of the two values, so a label on an opaque shape leaves it opaque.
  t.SetPixel(x, y, {mix(colour.r, under.r), mix(colour.g, under.g), mix(colour.b, under.b),
                    static_cast<uint8_t>(std::max<int>(under.a, a))});
}

}  // namespace

bool PaintLabel(eng::Texture& texture, const std::string& text, const glm::ivec4& box, int pixelSize,
                eng::Color32 colour) {
  auto& fonts = eng::FontLibrary::Get();
  eng::GlyphAtlas* primary = fonts.Atlas(eng::FontLibrary::kDefaultFont, pixelSize, 0);
  eng::GlyphAtlas* fallback = fonts.Atlas(eng::FontLibrary::kDefaultFont, pixelSize, 0, true);
  // Only the main font is required; without the fallback, characters it alone could supply are
  // left blank.
  if (!primary) return false;
  // The text component lays out the lines (advances, fallback glyphs) as a screen would.
  eng::UiText layoutOf;
  layoutOf.SetFontSize(pixelSize);
  layoutOf.SetText(text);
  const eng::UiText::Layout layout = layoutOf.LayOut(0);
  const float blockHeight = layout.lineHeight * static_cast<float>(layout.lines.size());
  // For a box at y = 0 of height 100 and two lines of 20, the block is 40 high and starts at 50 +
  // 20 = 70; the second line starts at 50.
  float lineTop = box.y + box.w * 0.5f + blockHeight * 0.5f;
  for (const eng::UiText::Line& line : layout.lines) {
    float x = box.x + (box.z - line.width) * 0.5f;
    for (size_t i = 0; i < line.codepoints.size(); ++i) {
      const uint32_t cp = line.codepoints[i];
      eng::GlyphAtlas* atlas = primary->Has(cp) ? primary : fallback && fallback->Has(cp) ? fallback : nullptr;
      if (atlas) {
        const eng::Glyph& g = atlas->Get(cp);
        if (g.rasterised) {
          // Texture coordinates run from 0 to 1 across a page, so the page side turns them back
          // into pixels.
          const int px = static_cast<int>(g.uvLo.x * eng::GlyphAtlas::kPageSide);
          const int py = static_cast<int>(g.uvLo.y * eng::GlyphAtlas::kPageSide);
          const int bottom = static_cast<int>(lineTop - g.size.y);
          for (int j = 0; j < static_cast<int>(g.size.y); ++j) {
            for (int k = 0; k < static_cast<int>(g.size.x); ++k) {
              Blend(texture, static_cast<int>(x) + k, bottom + j, colour, g.page->GetPixel(px + k, py + j).a);
            }
          }
        }
      }
      // Advances even when no glyph was drawn, so spaces and missing characters keep their width.
      x += line.advances[i];
    }
    lineTop -= layout.lineHeight;
  }
  return true;
}

}  // namespace uiart
