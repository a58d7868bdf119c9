#pragma once
// A box collider: a box of a local size around a local centre, turned and scaled
// with its object.
#include "engine/physics/Collider.h"
#include "engine/physics/Geometry.h"

namespace eng {

class BoxCollider : public Collider {
 public:
  Shape GetShape() const override { return Shape::Box; }

  glm::vec3 Centre() const { return centre_; }
  void SetCentre(const glm::vec3& centre);
  glm::vec3 Size() const { return size_; }
  void SetSize(const glm::vec3& size);

  const geom::Obb& WorldBox() const { return box_; }

  // Template fields: "size", "centre" ([x, y, z]) and "trigger".
  void ReadFields(TemplateFields& fields) override;

  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, CastHit& hit) const override;
  bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                  CastHit& hit) const override;
  glm::vec3 ClosestPoint(const glm::vec3& point) const override;

 protected:
  void UpdateWorldShape(const glm::mat4& localToWorld) override;

 private:
  glm::vec3 centre_{0.0f};
  glm::vec3 size_{1.0f};
  geom::Obb box_;
};

}  // namespace eng
