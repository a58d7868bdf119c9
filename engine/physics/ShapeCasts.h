#pragma once
// The part of a sphere cast every convex shape shares: a start that already
// touches reports distance 0; otherwise the sweep finds the first contact and the
// hit point is the shape's closest point to the sphere's centre there.
#include <cmath>

#include "engine/physics/Collider.h"

namespace eng {

template <class Sweep>
bool ConvexSphereCast(const Collider& shape, const glm::vec3& origin, float radius, const glm::vec3& direction,
                      float maxDistance, CastHit& hit, Sweep&& sweep) {
  const glm::vec3 nearStart = shape.ClosestPoint(origin);
  const glm::vec3 away = origin - nearStart;
  const float gap2 = glm::dot(away, away);
  float t = 0.0f;
  if (gap2 > radius * radius) {
    if (!sweep(radius, t)) return false;
  }
  const glm::vec3 centre = origin + direction * t;
  const glm::vec3 point = t > 0.0f ? shape.ClosestPoint(centre) : nearStart;
  glm::vec3 normal = centre - point;
  const float len = glm::length(normal);
  hit.normal = len > 1e-6f ? normal / len : -direction;
  hit.point = point;
  hit.distance = t;
  hit.collider = const_cast<Collider*>(&shape);
  return true;
}

}  // namespace eng
