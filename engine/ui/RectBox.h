#pragma once
// An axis-aligned rectangle in some 2D space: its bottom-left corner and size.
#include <cmath>

#include <glm/glm.hpp>

namespace eng {

struct RectBox {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};

  glm::vec2 Max() const { return min + size; }
  glm::vec2 Center() const { return min + size * 0.5f; }
  bool Contains(const glm::vec2& p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
  // The overlap of both (size 0 when they do not meet).
  RectBox Intersect(const RectBox& other) const {
    const glm::vec2 lo = glm::max(min, other.min);
    const glm::vec2 hi = glm::max(lo, glm::min(Max(), other.Max()));
    return {lo, hi - lo};
  }
  static RectBox FromCorners(const glm::vec2& a, const glm::vec2& b) {
    const glm::vec2 lo = glm::min(a, b);
    return {lo, glm::max(a, b) - lo};
  }
  bool operator==(const RectBox&) const = default;
};

// Interface sizes and offsets come from templates and arithmetic; a NaN or an
// infinity there would poison every rect below, so it counts as 0.
inline float FiniteOr0(float v) { return std::isfinite(v) ? v : 0.0f; }
inline glm::vec2 FiniteOr0(const glm::vec2& v) { return {FiniteOr0(v.x), FiniteOr0(v.y)}; }

}  // namespace eng
