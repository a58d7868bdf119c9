#pragma once
// A sphere collider: a radius around a local centre; the largest axis of the
// object's scale scales the radius.
#include "engine/physics/Collider.h"

namespace eng {

class SphereCollider : public Collider {
 public:
  Shape GetShape() const override { return Shape::Sphere; }

  glm::vec3 Centre() const { return centre_; }
  void SetCentre(const glm::vec3& centre);
  float Radius() const { return radius_; }
  void SetRadius(float radius);

  glm::vec3 WorldCentre() const { return worldCentre_; }
  float WorldRadius() const { return worldRadius_; }

  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, CastHit& hit) const override;
  bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                  CastHit& hit) const override;
  glm::vec3 ClosestPoint(const glm::vec3& point) const override;

 protected:
  void UpdateWorldShape(const glm::mat4& localToWorld) override;

 private:
  glm::vec3 centre_{0.0f};
  float radius_ = 0.5f;
  glm::vec3 worldCentre_{0.0f};
  float worldRadius_ = 0.5f;
};

}  // namespace eng
