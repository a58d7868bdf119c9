#pragma once
// The six planes of a camera's view volume, taken from its view-projection
// matrix, and a conservative test of a box against them.
#include <cmath>

#include <glm/glm.hpp>

#include "engine/render/Bounds.h"

namespace eng {

class Frustum {
 public:
  enum class Side { Outside, Intersects, Inside };

  explicit Frustum(const glm::mat4& viewProjection) {
    const glm::mat4 t = glm::transpose(viewProjection);  // rows of the matrix
    planes_[0] = t[3] + t[0];  // left
    planes_[1] = t[3] - t[0];  // right
    planes_[2] = t[3] + t[1];  // bottom
    planes_[3] = t[3] - t[1];  // top
    planes_[4] = t[3] + t[2];  // near
    planes_[5] = t[3] - t[2];  // far
  }

  // A volume with no sides: every box is inside (culling switched off).
  static Frustum All() { return Frustum(glm::mat4(0.0f)); }

  // Outside only when the whole box lies behind one plane; a box near a corner
  // of the volume may be called intersecting while it is not (it is then drawn).
  Side Test(const glm::vec3& centre, const glm::vec3& extents) const {
    Side side = Side::Inside;
    for (const glm::vec4& p : planes_) {
      const float distance = p.x * centre.x + p.y * centre.y + p.z * centre.z + p.w;
      const float reach = std::abs(p.x) * extents.x + std::abs(p.y) * extents.y + std::abs(p.z) * extents.z;
      if (distance + reach < 0.0f) return Side::Outside;
      if (distance - reach < 0.0f) side = Side::Intersects;
    }
    return side;
  }
  Side Test(const Bounds& b) const { return b.empty ? Side::Outside : Test(b.Center(), b.Extents()); }

 private:
  glm::vec4 planes_[6];
};

}  // namespace eng
