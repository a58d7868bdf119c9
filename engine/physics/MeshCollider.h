#pragma once
// A mesh collider: the surface of a triangle list (both faces), moved with its
// object. Triangles are kept in world space in a box tree, rebuilt only when the
// object's matrix or the triangles change. It has no inside: a cast that starts
// within a closed mesh still finds the surface ahead.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/TriangleTree.h"

namespace eng {

class MeshCollider : public Collider {
 public:
  Shape GetShape() const override { return Shape::Mesh; }

  // Every three indices name one triangle; a list naming a missing vertex, or not
  // a multiple of three, is refused with a log line (the collider keeps its old one).
  bool SetTriangles(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices);
  size_t TriangleCount() const { return indices_.size() / 3; }

  const TriangleTree& WorldTree() const { return tree_; }

  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, CastHit& hit) const override;
  bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                  CastHit& hit) const override;
  glm::vec3 ClosestPoint(const glm::vec3& point) const override;

 protected:
  void UpdateWorldShape(const glm::mat4& localToWorld) override;

 private:
  void Rebuild(const glm::mat4& m);

  std::vector<glm::vec3> vertices_;
  std::vector<uint32_t> indices_;
  glm::mat4 builtFor_{0.0f};
  bool dirty_ = true;
  TriangleTree tree_;
};

}  // namespace eng
