#pragma once
// Reads the bead circles of a vector picture (SVG over pugixml): the circles at
// the top level and inside first-level groups, each with its centre and fill
// colour, and the viewport size from the viewBox (else width and height).
// Anything else is skipped with a log line; vector pictures come from outside.
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

struct SvgElement {
  enum class Kind { Circle, Group };
  Kind kind = Kind::Circle;
  float cx = 0.0f, cy = 0.0f;
  glm::vec4 fill{0.0f, 0.0f, 0.0f, 1.0f};  // RGBA 0..1; "none" has alpha 0
  std::vector<SvgElement> children;        // a group's circles
};

struct SvgDocument {
  float width = 0.0f;   // viewport width
  float height = 0.0f;  // viewport height
  std::vector<SvgElement> elements;  // the root's circles and groups, in document order

  // Every circle in order: top-level circles and the circles of each group.
  template <class F>
  void ForEachCircle(F&& f) const {
    for (const auto& e : elements) {
      if (e.kind == SvgElement::Kind::Circle) {
        f(e);
      } else {
        for (const auto& c : e.children) f(c);
      }
    }
  }
};

class SvgReader {
 public:
  // False (error set) when the text is not XML or has no <svg> root.
  static bool Parse(const std::string& text, SvgDocument& out, std::string* error = nullptr);
  // A fill value ("#rgb", "#rrggbb", "#rrggbbaa", "rgb()", "rgba()", a few names,
  // "none"); false when it is not one of these.
  static bool ParseColor(const std::string& text, glm::vec4& out);
};

}  // namespace eng
