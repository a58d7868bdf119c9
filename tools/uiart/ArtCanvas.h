#pragma once
// A float canvas for drawing interface art from signed distance shapes, with
// the shapes and colour helpers the art files share.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace uiart {

using Sdf = std::function<float(glm::vec2)>;

inline glm::vec4 Shade(glm::vec4 c, float k) {
  return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a};
}
inline glm::vec4 Lerp(glm::vec4 a, glm::vec4 b, float t) { return a + (b - a) * t; }

// Row 0 at the top while drawing; flipped on output.
class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h, glm::vec4(0.0f)) {}
  int W() const { return w_; }
  int H() const { return h_; }
  // Fills where sdf(x, y) < 0, with a pixel of smoothing; colour may vary.
  void Fill(const Sdf& sdf, const std::function<glm::vec4(glm::vec2)>& colour);
  void Fill(const Sdf& sdf, glm::vec4 colour) {
    Fill(sdf, [colour](glm::vec2) { return colour; });
  }
  // Takes coverage away where sdf < 0 (holes through what is drawn).
  void Cut(const Sdf& sdf);
  std::shared_ptr<eng::Texture> ToTexture() const;

 private:
  void Blend(int x, int y, glm::vec4 c, float cover);
  int w_, h_;
  std::vector<glm::vec4> px_;  // premultiplied
};

// Signed distances (negative inside).
float Circle(glm::vec2 p, glm::vec2 c, float r);
float RoundBox(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r);
// A capsule from a to b with radii ra at a and rb at b (tapered).
float Capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float ra, float rb);
// A five-pointed star, a point up, of outer radius r; inner (0..1) sets how deep
// the notches between the points are (smaller: deeper).
float Star(glm::vec2 p, glm::vec2 c, float r, float inner);
// A triangle of three corners.
float Triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c);
// The shape grown outwards by `by` (for rims).
inline Sdf Grow(Sdf f, float by) {
  return [f = std::move(f), by](glm::vec2 p) { return f(p) - by; };
}

}  // namespace uiart
