#pragma once
// A bounding-box tree over a triangle list in world space, so casts against a
// mesh collider test only the triangles near the cast.
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/PhysicsTypes.h"

namespace eng {

class TriangleTree {
 public:
  struct Triangle {
    glm::vec3 a, b, c;
  };

  void Build(std::vector<Triangle> triangles);
  bool Empty() const { return triangles_.empty(); }
  size_t TriangleCount() const { return triangles_.size(); }
  const Triangle& At(size_t i) const { return triangles_[i]; }
  Aabb Bounds() const { return nodes_.empty() ? Aabb{} : nodes_[0].box; }

  // Nearest triangle along a unit direction; radius 0 is a ray, more a sphere
  // sweep (which assumes the sphere does not touch the mesh at the start).
  bool Cast(const glm::vec3& origin, const glm::vec3& direction, float radius, float maxDistance, float& t,
            int& triangle) const;
  // Closest point on any triangle; false when the tree is empty.
  bool ClosestPoint(const glm::vec3& p, glm::vec3& out) const;
  // Calls fn for every triangle whose bounds touch box; fn returns false to stop.
  void ForEachNear(const Aabb& box, const std::function<bool(const Triangle&)>& fn) const;

 private:
  struct Node {
    Aabb box;
    int left = -1, right = -1;  // children; -1 for a leaf
    int first = 0, count = 0;   // a leaf's triangles in order_
  };
  int BuildNode(int first, int count);

  std::vector<Triangle> triangles_;
  std::vector<int> order_;
  std::vector<Node> nodes_;
};

}  // namespace eng
