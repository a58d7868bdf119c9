#pragma once
// Shape tests the physics queries are built from. Rays take a unit direction and
// report the distance along it; every "from outside" test assumes the start point
// lies outside the (rounded) shape, which the caller checks first.
#include <glm/glm.hpp>

namespace eng::geom {

// A box in world space: centre, three unit axes and half sizes along them.
struct Obb {
  glm::vec3 centre{0.0f};
  glm::vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  glm::vec3 half{0.5f};
};

// Entry distance into an axis-aligned box; false when missed within maxDist or
// when the origin is inside (inside is reported through *inside when given).
bool RayAabb(const glm::vec3& o, const glm::vec3& d, const glm::vec3& mn, const glm::vec3& mx, float maxDist,
             float& t, int* enterAxis = nullptr, bool* inside = nullptr);
// The part of [0, maxDist] where the ray is inside the box; false when none.
bool ClipRayAabb(const glm::vec3& o, const glm::vec3& d, const glm::vec3& mn, const glm::vec3& mx, float maxDist,
                 float& tMin, float& tMax);
bool RaySphere(const glm::vec3& o, const glm::vec3& d, const glm::vec3& c, float r, float maxDist, float& t);
bool RayCapsule(const glm::vec3& o, const glm::vec3& d, const glm::vec3& a, const glm::vec3& b, float r,
                float maxDist, float& t);
// Either face of the triangle.
bool RayTriangle(const glm::vec3& o, const glm::vec3& d, const glm::vec3& a, const glm::vec3& b,
                 const glm::vec3& c, float maxDist, float& t);
bool RayObb(const Obb& box, const glm::vec3& o, const glm::vec3& d, float maxDist, float& t, glm::vec3& normal);

glm::vec3 ClosestPointOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
glm::vec3 ClosestPointOnObb(const Obb& box, const glm::vec3& p);

// A sphere of radius r moving from o along d: distance to first contact.
bool SweepSphereObb(const Obb& box, const glm::vec3& o, const glm::vec3& d, float r, float maxDist, float& t);
bool SweepSphereTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& o,
                         const glm::vec3& d, float r, float maxDist, float& t);

// Overlap tests; touching counts as overlapping.
bool ObbOverlap(const Obb& a, const Obb& b);
bool TriangleObbOverlap(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const Obb& box);

}  // namespace eng::geom
