/*
 * Grows an axis-aligned box from points or other boxes, with a flag telling a box that holds
 * nothing from one that is a single point at the origin.
 */
#pragma once
// An axis-aligned box.
#include <algorithm>

#include <glm/glm.hpp>

namespace eng {

struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  // While this is set, min and max carry no meaning: the first point replaces them instead of
  // being merged with the origin.
  bool empty = true;

  glm::vec3 Center() const { return (min + max) * 0.5f; }
  glm::vec3 Size() const { return max - min; }
  glm::vec3 Extents() const { return (max - min) * 0.5f; }
  void Encapsulate(const glm::vec3& p) {
    if (empty) {
      min = max = p;
      empty = false;
      return;
    }
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  void Encapsulate(const Bounds& other) {
    if (other.empty) return;
    Encapsulate(other.min);
    Encapsulate(other.max);
  }
  bool Contains(const glm::vec3& p) const {
    return !empty && p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
  }
  // The box around this box moved by a matrix.
  Bounds Transformed(const glm::mat4& m) const {
    Bounds out;
    if (empty) return out;
    // The three bits of i pick min or max per axis, so 5 gives max x, min y, max z. The result can
    // be looser than the content: a cube from -1 to 1 turned 45 degrees about z reaches about
    // 1.414 in x and y.
    for (int i = 0; i < 8; ++i) {
      glm::vec3 corner((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
      out.Encapsulate(glm::vec3(m * glm::vec4(corner, 1.0f)));
    }
    return out;
  }
};

}  // namespace eng
