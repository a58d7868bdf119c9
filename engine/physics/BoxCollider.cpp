/*
 * Stores the box in local terms and derives from it the world-space box_ that the ray, sphere and
 * closest-point queries pass to the geom functions. The setters change only the local values and
 * call ShapeChanged; box_ and bounds_ follow when UpdateWorldShape runs, so until then queries
 * answer for the previous shape.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/physics/ShapeCasts.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateFields.h"

namespace eng {

PIXOLET_REGISTER_COMPONENT(BoxCollider, "BoxCollider")

void BoxCollider::ReadFields(TemplateFields& fields) {
  glm::vec3 size = size_, centre = centre_;
  if (fields.Read("size", size)) SetSize(size);
  if (fields.Read("centre", centre)) SetCentre(centre);
  bool trigger = IsTrigger();
  if (fields.Read("trigger", trigger)) SetTrigger(trigger);
}

void BoxCollider::SetCentre(const glm::vec3& centre) {
  centre_ = centre;
  ShapeChanged();
}

void BoxCollider::SetSize(const glm::vec3& size) {
  // A size of -2 becomes 2: negative half extents would swap the box's low and high sides and
  // break the clamping in ClosestPointOnObb.
  size_ = glm::abs(size);
  ShapeChanged();
}

void BoxCollider::UpdateWorldShape(const glm::mat4& m) {
  box_.centre = glm::vec3(m * glm::vec4(centre_, 1.0f));
  glm::vec3 extent(0.0f);
  for (int i = 0; i < 3; ++i) {
    glm::vec3 column(m[i]);
    const float len = glm::length(column);
    // A column's length is the scale on that axis: column (0, 3, 0) with size 2 gives axis (0, 1,
    // 0) and half 3. A column scaled to zero has no direction, so a unit axis replaces it and
    // avoids dividing by zero.
    box_.axis[i] = len > 1e-12f ? column / len : glm::vec3(i == 0, i == 1, i == 2);
    box_.half[i] = size_[i] * 0.5f * len;
  }
  // Sums each axis's reach along x, y and z: half extents of 1 turned 45 degrees about z reach
  // 0.707 + 0.707 = 1.414 in x.
  for (int i = 0; i < 3; ++i) extent += glm::abs(box_.axis[i]) * box_.half[i];
  bounds_ = Aabb::Around(box_.centre, extent);
}

bool BoxCollider::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                          CastHit& hit) const {
  float t = 0;
  glm::vec3 normal;
  if (!geom::RayObb(box_, origin, direction, maxDistance, t, normal)) return false;
  hit.distance = t;
  hit.point = origin + direction * t;
  hit.normal = normal;
  hit.collider = const_cast<BoxCollider*>(this);
  return true;
}

bool BoxCollider::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                             CastHit& hit) const {
  return ConvexSphereCast(*this, origin, radius, direction, maxDistance, hit, [&](float r, float& t) {
    return geom::SweepSphereObb(box_, origin, direction, r, maxDistance, t);
  });
}

glm::vec3 BoxCollider::ClosestPoint(const glm::vec3& point) const { return geom::ClosestPointOnObb(box_, point); }

}  // namespace eng
