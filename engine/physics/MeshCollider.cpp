/*
 * Turns a local-space triangle list into a world-space tree and answers casts and closest-point
 * queries from that tree. SetTriangles only checks and stores the data; the tree and bounds_ are
 * made when UpdateWorldShape next finds the dirty flag set or the matrix changed. Queries read the
 * tree as last built, so a transform sync has to come before them.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/base/Log.h"
#include "engine/physics/Geometry.h"

namespace eng {

bool MeshCollider::SetTriangles(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices) {
  if (indices.size() % 3 != 0) {
    GetLogger("Physics")->error("mesh collider refused: {} indices is not whole triangles", indices.size());
    return false;
  }
  for (uint32_t i : indices) {
    if (i >= vertices.size()) {
      GetLogger("Physics")->error("mesh collider refused: index {} but only {} vertices", i, vertices.size());
      return false;
    }
  }
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  // Forces a rebuild even when the matrix is the one the tree was built for.
  dirty_ = true;
  ShapeChanged();
  return true;
}

void MeshCollider::UpdateWorldShape(const glm::mat4& m) {
  if (dirty_ || m != builtFor_) Rebuild(m);
}

void MeshCollider::Rebuild(const glm::mat4& m) {
  std::vector<TriangleTree::Triangle> world;
  world.reserve(indices_.size() / 3);
  for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
    world.push_back({glm::vec3(m * glm::vec4(vertices_[indices_[i]], 1.0f)),
                     glm::vec3(m * glm::vec4(vertices_[indices_[i + 1]], 1.0f)),
                     glm::vec3(m * glm::vec4(vertices_[indices_[i + 2]], 1.0f))});
  }
  tree_.Build(std::move(world));
  builtFor_ = m;
  dirty_ = false;
  const glm::vec3 at(m[3]);
  // An empty mesh gets a zero-size box at the object's position.
  bounds_ = tree_.Empty() ? Aabb{at, at} : tree_.Bounds();
}

bool MeshCollider::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           CastHit& hit) const {
  float t = 0;
  int tri = -1;
  if (!tree_.Cast(origin, direction, 0.0f, maxDistance, t, tri)) return false;
  const TriangleTree::Triangle& f = tree_.At(tri);
  glm::vec3 n = glm::normalize(glm::cross(f.b - f.a, f.c - f.a));
  // Both faces can be hit, so from behind the normal is flipped toward the caster.
  if (glm::dot(n, direction) > 0.0f) n = -n;
  hit.distance = t;
  hit.point = origin + direction * t;
  hit.normal = n;
  hit.collider = const_cast<MeshCollider*>(this);
  return true;
}

bool MeshCollider::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                              float maxDistance, CastHit& hit) const {
  glm::vec3 nearStart;
  if (!tree_.ClosestPoint(origin, nearStart)) return false;
  float t = 0.0f;
  const glm::vec3 gap = origin - nearStart;
  // When the sphere touches or overlaps at the start, t stays 0 and the tree cast is skipped,
  // whatever maxDistance is. With radius 0.5, a gap of exactly 0.5 counts as touching.
  if (glm::dot(gap, gap) > radius * radius) {
    int tri = -1;
    if (!tree_.Cast(origin, direction, radius, maxDistance, t, tri)) return false;
  }
  const glm::vec3 centre = origin + direction * t;
  glm::vec3 point = nearStart;
  if (t > 0.0f) tree_.ClosestPoint(centre, point);
  const glm::vec3 n = centre - point;
  const float len = glm::length(n);
  // With the centre on the surface, as for radius 0, there is no length to divide by, so the
  // normal points back along the cast.
  hit.normal = len > 1e-6f ? n / len : -direction;
  hit.point = point;
  hit.distance = t;
  hit.collider = const_cast<MeshCollider*>(this);
  return true;
}

glm::vec3 MeshCollider::ClosestPoint(const glm::vec3& point) const {
  glm::vec3 out = point;
  tree_.ClosestPoint(point, out);
  return out;
}

}  // namespace eng
