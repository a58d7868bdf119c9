/*
 * Breaks the text into lines of code points with their advances, then turns those lines into
 * textured quads. PreferredSize, DrawnBounds and Fill share one cached layout through LayoutFor,
 * so for the same width they agree on the line breaks. The cache is keyed by Version() and the
 * wrap width, which is why changes to the text, font, size or wrapping are followed by Touch().
 * Alignment and outline stay out of the layout and are applied when it is measured or drawn. Here
 * y grows upwards, so lines step down from the block's top.
 */
#include "engine/ui/UiText.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateFields.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Utf8.h"

namespace eng {

PIXOLET_REGISTER_COMPONENT(UiText, "UI.Text")

void UiText::SetText(std::string text) {
  // Equal text neither invalidates the layout nor calls onChanged, so a handler that sets the same
  // text again does not loop.
  if (text == text_) return;
  text_ = std::move(text);
  Touch();
  // Comes last, so a handler already reads the new text from Text().
  if (onChanged) onChanged(text_);
}
void UiText::SetFont(std::string font) {
  font_ = std::move(font);
  Touch();
}
void UiText::SetFontSize(int pixels) {
  fontSize_ = std::clamp(pixels, 1, 512);
  Touch();
}
void UiText::SetOutline(int pixels, const glm::vec4& color) {
  outline_ = std::clamp(pixels, 0, 32);
  outlineColor_ = color;
  Touch();
}
void UiText::SetAlignment(TextAlign h, TextVAlign v) {
  align_ = h;
  valign_ = v;
  Touch();
}
void UiText::SetWrap(bool on) {
  wrap_ = on;
  Touch();
}

glm::vec2 UiText::Layout::Size() const {
  float w = 0;
  for (const Line& l : lines) w = std::max(w, l.width);
  return {w, lineHeight * static_cast<float>(lines.size())};
}

// Greedy: characters join the current line until one overflows, which moves the unfinished word to
// a new line. Advances come from the atlases without outline, so the outline width never shifts a
// break.
UiText::Layout UiText::LayOut(float width) const {
  Layout layout;
  FontLibrary& fonts = FontLibrary::Get();
  GlyphAtlas* primary = fonts.Atlas(font_, fontSize_, 0);
  GlyphAtlas* fallback = fonts.Atlas(font_, fontSize_, 0, true);
  layout.lineHeight = primary ? static_cast<float>(primary->LineHeight()) : fontSize_ * 1.15f;
  // One line exists from the start: back() is valid below, and empty text still measures one line
  // high.
  layout.lines.emplace_back();
  for (uint32_t cp : DecodeUtf8(text_)) {
    if (cp == '\n') {
      layout.lines.emplace_back();
      continue;
    }
    float advance;
    if (primary && primary->Has(cp)) {
      advance = primary->Get(cp).advance;
    } else if (fallback && fallback->Has(cp)) {
      advance = fallback->Get(cp).advance;
      ++layout.fallbackGlyphs;
    } else {
      advance = fontSize_ * 0.6f;
      ++layout.missingGlyphs;
    }
    Line* line = &layout.lines.back();
    // A space may run past the edge instead of starting a line, and an empty line takes any
    // character, even one wider than the width. With width 100 and advances of 20, "ab cde"
    // overflows at e (120): the line keeps "ab" (40), the next one gets "cd" and then e (60).
    if (wrap_ && width > 0 && !line->codepoints.empty() && line->width + advance > width && cp != ' ') {
      // Break after the last space when there is one, else before this character.
      auto space = std::find(line->codepoints.rbegin(), line->codepoints.rend(), static_cast<uint32_t>(' '));
      Line next;
      if (space != line->codepoints.rend()) {
        // Turns the reverse iterator into a forward index: for "ab cd", rend() - space is 3, so at
        // is 2. The space itself goes to neither line.
        const size_t at = static_cast<size_t>(line->codepoints.rend() - space) - 1;
        next.codepoints.assign(line->codepoints.begin() + at + 1, line->codepoints.end());
        next.advances.assign(line->advances.begin() + at + 1, line->advances.end());
        line->codepoints.resize(at);
        line->advances.resize(at);
      }
      line->width = 0;
      for (float a : line->advances) line->width += a;
      for (float a : next.advances) next.width += a;
      layout.lines.push_back(std::move(next));
      // push_back may have moved the lines in memory, so the old pointer must not be used again.
      line = &layout.lines.back();
    }
    line->codepoints.push_back(cp);
    line->advances.push_back(advance);
    line->width += advance;
  }
  return layout;
}

// The reference is to the cached member: a later call with another wrap width or version
// overwrites what it points at.
const UiText::Layout& UiText::LayoutFor(float width) const {
  // Without wrapping the width changes nothing.
  const float key = wrap_ ? width : 0.0f;
  if (layoutVersion_ != Version() || layoutWidth_ != key) {
    layout_ = LayOut(key);
    layoutWidth_ = key;
    layoutVersion_ = Version();
  }
  return layout_;
}

bool UiText::PreferredSize(float availableWidth, glm::vec2& out) {
  // The outline counts on both sides: a width of 2 adds 4 to each dimension.
  out = LayoutFor(availableWidth).Size() + glm::vec2(2.0f * outline_);
  return true;
}

// For a rect from y 0 to 100 and two lines of 20, the top is 100 (top), 70 (middle) or 40
// (bottom). A block taller than the rect simply runs out of it.
float UiText::BlockTop(const Layout& layout, const RectBox& rect) const {
  const float blockHeight = layout.lineHeight * layout.lines.size();
  if (valign_ == TextVAlign::Middle) return rect.Center().y + blockHeight * 0.5f;
  if (valign_ == TextVAlign::Bottom) return rect.min.y + blockHeight;
  return rect.Max().y;
}

bool UiText::DrawnBounds(const RectBox& rect, RectBox& out) {
  const Layout& layout = LayoutFor(rect.size.x);
  const glm::vec2 size = layout.Size();
  const float top = BlockTop(layout, rect);
  float x = rect.min.x;
  if (align_ == TextAlign::Center) x = rect.Center().x - size.x * 0.5f;
  if (align_ == TextAlign::Right) x = rect.Max().x - size.x;
  // A line's glyph cells may reach past its advances and line height a little.
  const float pad = static_cast<float>(outline_) + fontSize_ * 0.5f;
  out = RectBox{{x - pad, top - size.y - pad}, {size.x + 2 * pad, size.y + 2 * pad}};
  return true;
}

void UiText::Fill(UiGeometry& out, const RectBox& rect, const glm::vec4& tint) {
  const Layout& layout = LayoutFor(rect.size.x);
  FontLibrary& fonts = FontLibrary::Get();
  GlyphAtlas* primary = fonts.Atlas(font_, fontSize_, 0);
  GlyphAtlas* fallback = fonts.Atlas(font_, fontSize_, 0, true);
  const float top = BlockTop(layout, rect);

  auto pass = [&](int outline, const glm::vec4& color) {
    GlyphAtlas* main = outline > 0 ? fonts.Atlas(font_, fontSize_, outline) : primary;
    GlyphAtlas* second = outline > 0 ? fonts.Atlas(font_, fontSize_, outline, true) : fallback;
    float lineTop = top;
    for (const Line& line : layout.lines) {
      float x = rect.min.x;
      if (align_ == TextAlign::Center) x = rect.Center().x - line.width * 0.5f;
      if (align_ == TextAlign::Right) x = rect.Max().x - line.width;
      for (size_t i = 0; i < line.codepoints.size(); ++i) {
        const uint32_t cp = line.codepoints[i];
        // The plain atlases decide which font has the glyph, in the same order as LayOut, so both
        // passes use the font the stored advance came from.
        GlyphAtlas* atlas = primary && primary->Has(cp) ? main : fallback && fallback->Has(cp) ? second : nullptr;
        if (atlas) {
          const Glyph& g = atlas->Get(cp);
          if (g.rasterised) {
            out.Use(g.page);
            // Glyphs of both fonts sit on the primary font's baseline.
            const float baseline = lineTop - (primary ? primary->Ascent() : 0);
            // With lineTop 100 and ascents of 30 (primary) and 26 (fallback), the baseline is 70
            // and the fallback cell starts at 96.
            const float cellTop = primary ? baseline + atlas->Ascent() : lineTop;
            const glm::vec2 lo(x - outline, cellTop + outline - g.size.y);
            out.AddQuad(lo, lo + g.size, g.uvLo, g.uvHi, color);
          }
        } else if (outline == 0 && primary) {
          // A box where a glyph is in neither font, so the gap is visible.
          out.Use(primary->FirstPage());
          // Both corners of each quad get this one point, so the bars come out in flat colour.
          const glm::vec2 uv = primary->WhiteUv();
          const float w = line.advances[i] * 0.8f, h = layout.lineHeight * 0.7f, t = std::max(1.0f, fontSize_ / 16.0f);
          // The bars are 0.8 of the advance wide with 0.1 left free on each side. At a line height
          // of 40 the box spans from 34 to 6 below the line's top.
          const glm::vec2 lo(x + line.advances[i] * 0.1f, lineTop - layout.lineHeight * 0.85f);
          out.AddQuad(lo, lo + glm::vec2(w, t), uv, uv, color);
          out.AddQuad(lo + glm::vec2(0, h - t), lo + glm::vec2(w, h), uv, uv, color);
          out.AddQuad(lo, lo + glm::vec2(t, h), uv, uv, color);
          out.AddQuad(lo + glm::vec2(w - t, 0), lo + glm::vec2(w, h), uv, uv, color);
        }
        x += line.advances[i];
      }
      lineTop -= layout.lineHeight;
    }
  };
  if (outline_ > 0) {
    glm::vec4 oc = outlineColor_;
    // The outline keeps its own colour but fades with the text: a tint alpha of 0.5 halves it.
    oc.a *= tint.a;
    pass(outline_, oc);
  }
  // Drawn after the outline so that the fill lies on top of it.
  pass(0, tint);
}

// Writes the fields directly instead of through the setters, so onChanged does not run and one
// Touch() at the end covers them all.
void UiText::ReadFields(TemplateFields& f) {
  UiGraphic::ReadFields(f);
  f.Read("text", text_);
  if (f.Read("font", font_) && !FontLibrary::Get().Knows(font_)) {
    GetLogger("Fonts")->error("missing font {} (asked by {}:{}); drawing in {}", font_, f.TemplateName(),
                              f.NodePath(), FontLibrary::kDefaultFont);
  }
  int size = fontSize_;
  if (f.Read("fontSize", size)) fontSize_ = std::clamp(size, 1, 512);
  int outline = outline_;
  if (f.Read("outlineWidth", outline)) outline_ = std::clamp(outline, 0, 32);
  f.Read("outlineColor", outlineColor_);
  std::string align;
  if (f.Read("alignment", align)) {
    // Matches parts of the name, case-sensitively: "MiddleCenter" gives Center and Middle,
    // "LowerRight" gives Right and Bottom, and "UpperLeft" matches nothing and falls to Left and
    // Top.
    align_ = align.find("Center") != std::string::npos ? TextAlign::Center
             : align.find("Right") != std::string::npos ? TextAlign::Right
                                                        : TextAlign::Left;
    valign_ = align.find("Middle") != std::string::npos ? TextVAlign::Middle
              : align.find("Lower") != std::string::npos || align.find("Bottom") != std::string::npos
                  ? TextVAlign::Bottom
                  : TextVAlign::Top;
  }
  f.Read("wrap", wrap_);
  Touch();
}

}  // namespace eng
