/*
 * Keeps a world-space centre and radius derived from the local ones, and answers ray, sphere and
 * closest-point queries from that cached pair, so a query sees the shape as of the last
 * UpdateWorldShape.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Geometry.h"
#include "engine/physics/ShapeCasts.h"

namespace eng {

void SphereCollider::SetCentre(const glm::vec3& centre) {
  centre_ = centre;
  ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
  radius_ = std::abs(radius);
  ShapeChanged();
}

void SphereCollider::UpdateWorldShape(const glm::mat4& m) {
  worldCentre_ = glm::vec3(m * glm::vec4(centre_, 1.0f));
  // The lengths of the matrix columns are the axis scales, whatever the rotation. Scales of 1, 2
  // and 3 turn a radius of 0.5 into 1.5.
  const float scale = std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
  worldRadius_ = radius_ * scale;
  bounds_ = Aabb::Around(worldCentre_, glm::vec3(worldRadius_));
}

bool SphereCollider::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                             CastHit& hit) const {
  const glm::vec3 rel = origin - worldCentre_;
  if (glm::dot(rel, rel) <= worldRadius_ * worldRadius_) return false;  // starts inside
  float t = 0;
  if (!geom::RaySphere(origin, direction, worldCentre_, worldRadius_, maxDistance, t)) return false;
  hit.distance = t;
  hit.point = origin + direction * t;
  const glm::vec3 n = hit.point - worldCentre_;
  const float len = glm::length(n);
  hit.normal = len > 1e-6f ? n / len : -direction;
  hit.collider = const_cast<SphereCollider*>(this);
  return true;
}

bool SphereCollider::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                float maxDistance, CastHit& hit) const {
  // Sweeping a sphere equals casting a ray at a target grown by its radius. A 0.5 sphere moving
  // from z 0 towards a radius 1 sphere at z 10 stops at distance 8.5, with the hit point at z 9.
  return ConvexSphereCast(*this, origin, radius, direction, maxDistance, hit, [&](float r, float& t) {
    return geom::RaySphere(origin, direction, worldCentre_, worldRadius_ + r, maxDistance, t);
  });
}

glm::vec3 SphereCollider::ClosestPoint(const glm::vec3& point) const {
  const glm::vec3 rel = point - worldCentre_;
  const float len = glm::length(rel);
  // An inside point is its own closest point, which makes ConvexSphereCast see no gap and report
  // distance 0. Returning here also keeps the division below from meeting a zero length.
  if (len <= worldRadius_) return point;
  return worldCentre_ + rel * (worldRadius_ / len);
}

}  // namespace eng
