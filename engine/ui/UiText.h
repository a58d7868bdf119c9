#pragma once
// Text in its rect on SDL2_ttf glyphs: a font by name and pixel size, colour,
// an optional outline, alignment, "\n" line breaks and wrapping at the rect's
// width (at spaces, or between any two CJK characters). A glyph the font lacks
// comes from the fallback font; one in neither draws a box and is counted.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/UiGraphic.h"

namespace eng {

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

class UiText : public UiGraphic {
 public:
  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  const std::string& Font() const { return font_; }
  void SetFont(std::string font);
  int FontSize() const { return fontSize_; }
  void SetFontSize(int pixels);
  int OutlineWidth() const { return outline_; }
  void SetOutline(int pixels, const glm::vec4& color);
  void SetAlignment(TextAlign h, TextVAlign v);
  void SetWrap(bool on);
  // Called after the text changed through SetText.
  std::function<void(const std::string&)> onChanged;

  // The laid-out text for a width (wrap uses it); what a draw uses.
  struct Line {
    std::vector<uint32_t> codepoints;
    std::vector<float> advances;
    float width = 0;
  };
  struct Layout {
    std::vector<Line> lines;
    float lineHeight = 0;
    int fallbackGlyphs = 0;  // drawn from the fallback font
    int missingGlyphs = 0;   // in neither font, drawn as a box
    glm::vec2 Size() const;
  };
  Layout LayOut(float width) const;

  void Fill(UiGeometry& out, const RectBox& rect, const glm::vec4& tint) override;
  bool PreferredSize(float availableWidth, glm::vec2& out) override;
  bool DrawnBounds(const RectBox& rect, RectBox& out) override;
  void ReadFields(TemplateFields& fields) override;

 private:
  // The layout for a width, kept until the text or the width changes.
  const Layout& LayoutFor(float width) const;
  // Where the first line's top and the block's lines start for rect.
  float BlockTop(const Layout& layout, const RectBox& rect) const;

  mutable Layout layout_;
  mutable float layoutWidth_ = -1;
  mutable uint64_t layoutVersion_ = 0;

  std::string text_;
  std::string font_ = "LiberationSans";
  int fontSize_ = 32;
  int outline_ = 0;
  glm::vec4 outlineColor_{0, 0, 0, 1};
  TextAlign align_ = TextAlign::Left;
  TextVAlign valign_ = TextVAlign::Top;
  bool wrap_ = false;
};

}  // namespace eng
