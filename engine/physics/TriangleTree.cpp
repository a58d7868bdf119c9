/*
 * Build sorts triangle indices into a binary tree of boxes, splitting at the median until a leaf
 * holds at most four. The queries then walk the tree with a small explicit stack, skipping
 * subtrees whose box cannot matter. The triangles themselves stay in the order given; only order_
 * is shuffled, so an index reported by Cast can be passed to At. Nodes refer to each other by
 * index, with the root at 0.
 */
#include "engine/physics/TriangleTree.h"

#include <algorithm>
#include <limits>

#include "engine/physics/Geometry.h"

namespace eng {
namespace {

Aabb TriangleBox(const TriangleTree::Triangle& t) {
  return {glm::min(t.a, glm::min(t.b, t.c)), glm::max(t.a, glm::max(t.b, t.c))};
}

// Zero inside the box. Elsewhere it is a lower bound on the squared distance to anything the box
// holds, which is what lets ClosestPoint skip a node.
float DistanceSquaredToBox(const glm::vec3& p, const Aabb& box) {
  const glm::vec3 q = glm::clamp(p, box.min, box.max);
  const glm::vec3 d = p - q;
  return glm::dot(d, d);
}

}  // namespace

void TriangleTree::Build(std::vector<Triangle> triangles) {
  triangles_ = std::move(triangles);
  order_.resize(triangles_.size());
  for (size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<int>(i);
  nodes_.clear();
  if (!triangles_.empty()) {
    // Each leaf holds at least one triangle and each inner node has two children, so the node
    // count stays below twice the triangle count.
    nodes_.reserve(triangles_.size() * 2);
    BuildNode(0, static_cast<int>(triangles_.size()));
  }
}

// Needs count to be at least 1, since the first triangle seeds the box. Returns the index of the
// new node, whose range is order_[first..first + count).
int TriangleTree::BuildNode(int first, int count) {
  const int index = static_cast<int>(nodes_.size());
  nodes_.emplace_back();
  Aabb box = TriangleBox(triangles_[order_[first]]);
  Aabb centres{box.min, box.max};
  centres.min = centres.max = (box.min + box.max) * 0.5f;
  for (int i = first; i < first + count; ++i) {
    const Aabb t = TriangleBox(triangles_[order_[i]]);
    box.Encapsulate(t);
    const glm::vec3 c = (t.min + t.max) * 0.5f;
    centres.min = glm::min(centres.min, c);
    centres.max = glm::max(centres.max, c);
  }
  // The node is reached by index each time, because the recursive calls append to nodes_ and a
  // held reference would depend on the reserved capacity.
  nodes_[index].box = box;
  if (count <= 4) {
    nodes_[index].first = first;
    nodes_[index].count = count;
    return index;
  }
  // The split axis is the one along which the triangles' box centres spread widest, so the halves
  // overlap less than they would along a narrow axis.
  const glm::vec3 spread = centres.max - centres.min;
  const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
  // Splitting by count leaves both sides non-empty even when all centres coincide, so the
  // recursion ends: 5 triangles become 2 and 3.
  const int half = count / 2;
  std::nth_element(order_.begin() + first, order_.begin() + first + half, order_.begin() + first + count,
                   [&](int l, int r) {
                     const Triangle& a = triangles_[l];
                     const Triangle& b = triangles_[r];
                     // The vertex sum is three times the centroid, which orders the same without a
                     // division.
                     return (a.a[axis] + a.b[axis] + a.c[axis]) < (b.a[axis] + b.b[axis] + b.c[axis]);
                   });
  const int left = BuildNode(first, half);
  const int right = BuildNode(first + half, count - half);
  nodes_[index].left = left;
  nodes_[index].right = right;
  return index;
}

bool TriangleTree::Cast(const glm::vec3& origin, const glm::vec3& direction, float radius, float maxDistance,
                        float& t, int& triangle) const {
  if (nodes_.empty()) return false;
  float best = maxDistance;
  int bestTri = -1;
  // Halving by count keeps the tree about 30 levels deep at most for an int count, and a walk
  // holds at most one waiting sibling per level plus the current pair, so 64 slots suffice.
  int stack[64];
  int top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const Node& node = nodes_[stack[--top]];
    float enter = 0, leave = 0;
    // Growing the box by the radius lets the sphere's centre be treated as a ray. Passing best
    // rather than maxDistance discards nodes beyond the nearest hit so far.
    if (!geom::ClipRayAabb(origin, direction, node.box.min - glm::vec3(radius), node.box.max + glm::vec3(radius),
                           best, enter, leave)) {
      continue;
    }
    if (node.left < 0) {
      for (int i = node.first; i < node.first + node.count; ++i) {
        const Triangle& tri = triangles_[order_[i]];
        float hit = 0;
        const bool ok = radius > 0.0f ? geom::SweepSphereTriangle(tri.a, tri.b, tri.c, origin, direction, radius, best, hit)
                                      : geom::RayTriangle(origin, direction, tri.a, tri.b, tri.c, best, hit);
        // The second test accepts a first hit lying exactly at maxDistance, which a plain
        // less-than would reject.
        if (ok && (hit < best || bestTri < 0)) {
          best = hit;
          bestTri = order_[i];
        }
      }
    } else if (top + 2 <= 64) {
      stack[top++] = node.left;
      stack[top++] = node.right;
    }
  }
  if (bestTri < 0) return false;
  t = best;
  triangle = bestTri;
  return true;
}

bool TriangleTree::ClosestPoint(const glm::vec3& p, glm::vec3& out) const {
  if (nodes_.empty()) return false;
  float best = std::numeric_limits<float>::infinity();
  int stack[64];
  int top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const Node& node = nodes_[stack[--top]];
    // Both sides are squared distances. The starting infinity lets the root through.
    if (DistanceSquaredToBox(p, node.box) > best) continue;
    if (node.left < 0) {
      for (int i = node.first; i < node.first + node.count; ++i) {
        const Triangle& tri = triangles_[order_[i]];
        const glm::vec3 q = geom::ClosestPointOnTriangle(p, tri.a, tri.b, tri.c);
        const glm::vec3 d = p - q;
        const float d2 = glm::dot(d, d);
        if (d2 < best) {
          best = d2;
          out = q;
        }
      }
    } else if (top + 2 <= 64) {
      stack[top++] = node.left;
      stack[top++] = node.right;
    }
  }
  return true;
}

void TriangleTree::ForEachNear(const Aabb& box, const std::function<bool(const Triangle&)>& fn) const {
  if (nodes_.empty()) return;
  int stack[64];
  int top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const Node& node = nodes_[stack[--top]];
    if (!node.box.Overlaps(box)) continue;
    if (node.left < 0) {
      for (int i = node.first; i < node.first + node.count; ++i) {
        const Triangle& tri = triangles_[order_[i]];
        // A leaf's box may reach the query where this triangle's does not, so each is tested
        // again. Only boxes are compared, so fn may get triangles that miss the box itself. A
        // false from fn ends the whole walk, not just this leaf.
        if (TriangleBox(tri).Overlaps(box) && !fn(tri)) return;
      }
    } else if (top + 2 <= 64) {
      stack[top++] = node.left;
      stack[top++] = node.right;
    }
  }
}

}  // namespace eng
