// The ray-box slab test in its two uses: the entry distance with the face it
// enters through, and the part of the ray that lies inside the box.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/Geometry.h"

namespace {

TEST(RayBox, EntryAndClipAgreeOnTheUnitBox) {
  const glm::vec3 mn(0.0f), mx(1.0f);
  const float r2 = std::sqrt(2.0f);
  struct Case {
    std::string name;
    glm::vec3 o, d;
    float maxDist;
    bool enters;  // RayAabb: hit from outside
    float t;
    int axis;
    bool inside;
    bool clips;  // ClipRayAabb: some of [0, maxDist] is inside
    float tMin, tMax;
  };
  const Case cases[] = {
      {"through the -x face", {-1, 0.5f, 0.5f}, {1, 0, 0}, 10, true, 1, 0, false, true, 1, 2},
      {"through the -y face", {0.5f, -1, 0.5f}, {0, 1, 0}, 10, true, 1, 1, false, true, 1, 2},
      {"corner on, first axis wins a tie", {-1, -1, 0.5f}, {1 / r2, 1 / r2, 0}, 10, true, r2, 0, false, true, r2,
       2 * r2},
      {"from inside", {0.5f, 0.5f, 0.5f}, {1, 0, 0}, 10, false, 0, 0, true, true, 0, 0.5f},
      {"parallel outside a slab", {-1, 2, 0.5f}, {1, 0, 0}, 10, false, 0, 0, false, false, 0, 0},
      {"too short to reach", {-1, 0.5f, 0.5f}, {1, 0, 0}, 0.5f, false, 0, 0, false, false, 0, 0},
      {"pointing away", {2, 0.5f, 0.5f}, {1, 0, 0}, 10, false, 0, 0, false, false, 0, 0},
      {"ends inside", {-1, 0.5f, 0.5f}, {1, 0, 0}, 1.5f, true, 1, 0, false, true, 1, 1.5f},
  };
  for (const Case& c : cases) {
    float t = -1;
    int axis = -1;
    bool inside = !c.inside;
    EXPECT_EQ(eng::geom::RayAabb(c.o, c.d, mn, mx, c.maxDist, t, &axis, &inside), c.enters) << c.name;
    EXPECT_EQ(inside, c.inside) << c.name;
    if (c.enters) {
      EXPECT_NEAR(t, c.t, 1e-5f) << c.name;
      EXPECT_EQ(axis, c.axis) << c.name;
    }
    float tMin = -1, tMax = -1;
    EXPECT_EQ(eng::geom::ClipRayAabb(c.o, c.d, mn, mx, c.maxDist, tMin, tMax), c.clips) << c.name;
    if (c.clips) {
      EXPECT_NEAR(tMin, c.tMin, 1e-5f) << c.name;
      EXPECT_NEAR(tMax, c.tMax, 1e-5f) << c.name;
    }
  }
}

}  // namespace
