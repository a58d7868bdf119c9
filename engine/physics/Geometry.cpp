/*
 * Answers ray casts, sphere sweeps, closest-point and overlap queries. Oriented boxes are handled
 * by projecting onto box axes, which reduces them to boxes centred on the origin. A swept sphere
 * is treated as a ray against the shape grown by the radius, so the sweeps combine the ray tests
 * and keep the smallest distance. Distances are measured in multiples of d, so they are lengths
 * only when d is a unit vector, and a cast that misses leaves t unwritten.
 */
#include "engine/physics/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng::geom {
namespace {

constexpr float kTiny = 1e-12f;

// Needs unit, mutually perpendicular axes; lengths then survive the projection, and a t found in
// box space holds in world space too.
glm::vec3 ToLocal(const Obb& box, const glm::vec3& v) {
  return {glm::dot(v, box.axis[0]), glm::dot(v, box.axis[1]), glm::dot(v, box.axis[2])};
}

// candidate by reference: it is read after the test that fills it has run.
void TakeMin(bool hit, const float& candidate, float& best) {
  if (hit && candidate < best) best = candidate;
}

// The slab test: narrows [enter, exit] to the part of the line o + t d that lies
// between both planes of every axis of the box; axis becomes the axis whose
// plane last raised enter. False once the span is empty, or when the line runs
// parallel to an axis outside its slab.
bool ClipToSlabs(const glm::vec3& o, const glm::vec3& d, const glm::vec3& mn, const glm::vec3& mx, float& enter,
                 float& exit, int& axis) {
  for (int i = 0; i < 3; ++i) {
    // With almost no movement on this axis the division below would blow up; the line stays at
    // o[i], so only its position between the planes matters.
    if (std::abs(d[i]) < kTiny) {
      if (o[i] < mn[i] || o[i] > mx[i]) return false;
      continue;
    }
    const float inv = 1.0f / d[i];
    float t1 = (mn[i] - o[i]) * inv;
    float t2 = (mx[i] - o[i]) * inv;
    // From o = 3 with d = -1 and planes at -1 and 1, t1 is 4 and t2 is 2; the swap makes t1 the
    // entry again.
    if (t1 > t2) std::swap(t1, t2);
    // Strictly greater, so a ray that enters exactly through an edge reports the lower-numbered
    // axis.
    if (t1 > enter) {
      enter = t1;
      axis = i;
    }
    exit = std::min(exit, t2);
    if (enter > exit) return false;
  }
  return true;
}

}  // namespace

bool RayAabb(const glm::vec3& o, const glm::vec3& d, const glm::vec3& mn, const glm::vec3& mx, float maxDist,
             float& t, int* enterAxis, bool* inside) {
  const bool startInside = o.x >= mn.x && o.x <= mx.x && o.y >= mn.y && o.y <= mx.y && o.z >= mn.z && o.z <= mx.z;
  // Written before the early return, so a caller can tell a start inside the box, which is not a
  // hit, from a real miss.
  if (inside) *inside = startInside;
  if (startInside) return false;
  // Starting at minus infinity lets an entry behind the origin be recorded, and the sign test
  // below then rejects it.
  float tEnter = -std::numeric_limits<float>::infinity();
  float tExit = maxDist;
  int axis = -1;
  if (!ClipToSlabs(o, d, mn, mx, tEnter, tExit, axis)) return false;
  if (axis < 0 || tExit < 0.0f || tEnter < 0.0f) return false;
  t = tEnter;
  if (enterAxis) *enterAxis = axis;
  return true;
}

bool ClipRayAabb(const glm::vec3& o, const glm::vec3& d, const glm::vec3& mn, const glm::vec3& mx, float maxDist,
                 float& tMin, float& tMax) {
  // Starting at 0 clips to the ray itself, so unlike RayAabb a start inside the box succeeds with
  // tMin at 0.
  tMin = 0.0f;
  tMax = maxDist;
  int axis = -1;
  return ClipToSlabs(o, d, mn, mx, tMin, tMax, axis);
}

bool RaySphere(const glm::vec3& o, const glm::vec3& d, const glm::vec3& c, float r, float maxDist, float& t) {
  const glm::vec3 m = o - c;
  // Solves t*t + 2*b*t + cc = 0, which holds only for a unit d. From 5 units away, aimed at the
  // centre of a sphere of radius 1, b is -5, cc is 24 and disc is 1, so hit is 4.
  const float b = glm::dot(m, d);
  const float cc = glm::dot(m, m) - r * r;
  // The origin is outside and the ray points away from the centre.
  if (cc > 0.0f && b > 0.0f) return false;
  const float disc = b * b - cc;
  if (disc < 0.0f) return false;
  float hit = -b - std::sqrt(disc);
  // The nearer root is negative when the ray starts inside, which counts as a hit at distance 0.
  if (hit < 0.0f) hit = 0.0f;
  if (hit > maxDist) return false;
  t = hit;
  return true;
}

// A capsule is two end spheres joined by a cylinder: each is tested and the nearest hit wins.
bool RayCapsule(const glm::vec3& o, const glm::vec3& d, const glm::vec3& a, const glm::vec3& b, float r,
                float maxDist, float& t) {
  float best = std::numeric_limits<float>::infinity();
  float c = 0;
  TakeMin(RaySphere(o, d, a, r, maxDist, c), c, best);
  TakeMin(RaySphere(o, d, b, r, maxDist, c), c, best);
  const glm::vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  if (len2 > kTiny) {
    const glm::vec3 m = o - a;
    const float md = glm::dot(m, ab);
    const float nd = glm::dot(d, ab);
    // Removing the part along ab leaves a ray against a circle of radius r, seen along the
    // capsule's axis.
    const glm::vec3 dPerp = d - ab * (nd / len2);
    const glm::vec3 mPerp = m - ab * (md / len2);
    const float qa = glm::dot(dPerp, dPerp);
    // A ray parallel to the axis cannot enter through the cylinder's side, so the end spheres
    // settle it.
    if (qa > kTiny) {
      const float qb = glm::dot(dPerp, mPerp);
      const float qc = glm::dot(mPerp, mPerp) - r * r;
      const float disc = qb * qb - qa * qc;
      if (disc >= 0.0f) {
        const float tc = (-qb - std::sqrt(disc)) / qa;
        if (tc >= 0.0f && tc <= maxDist) {
          // Position of the hit along the segment, 0 at a and 1 at b; outside that range the
          // endless cylinder was hit beyond the capsule, where only the end spheres count.
          const float s = (md + tc * nd) / len2;
          if (s >= 0.0f && s <= 1.0f) TakeMin(true, tc, best);
        }
      }
    }
  }
  if (best > maxDist) return false;
  t = best;
  return true;
}

bool RayTriangle(const glm::vec3& o, const glm::vec3& d, const glm::vec3& a, const glm::vec3& b,
                 const glm::vec3& c, float maxDist, float& t) {
  const glm::vec3 e1 = b - a;
  const glm::vec3 e2 = c - a;
  const glm::vec3 p = glm::cross(d, e2);
  const float det = glm::dot(e1, p);
  // Near zero when the ray runs parallel to the plane or the triangle has no area. Taking the
  // absolute value lets both sides of the triangle be hit.
  if (std::abs(det) < kTiny) return false;
  const float inv = 1.0f / det;
  const glm::vec3 s = o - a;
  const float u = glm::dot(s, p) * inv;
  // u and v are the weights of b and c at the crossing point; it lies in the triangle when neither
  // is negative and their sum is at most 1.
  if (u < 0.0f || u > 1.0f) return false;
  const glm::vec3 q = glm::cross(s, e1);
  const float v = glm::dot(d, q) * inv;
  if (v < 0.0f || u + v > 1.0f) return false;
  const float hit = glm::dot(e2, q) * inv;
  if (hit < 0.0f || hit > maxDist) return false;
  t = hit;
  return true;
}

bool RayObb(const Obb& box, const glm::vec3& o, const glm::vec3& d, float maxDist, float& t, glm::vec3& normal) {
  const glm::vec3 lo = ToLocal(box, o - box.centre);
  const glm::vec3 ld = ToLocal(box, d);
  int axis = 0;
  if (!RayAabb(lo, ld, -box.half, box.half, maxDist, t, &axis)) return false;
  // The normal faces back along the ray: moving in the positive direction of the axis means
  // entering through its negative face.
  normal = box.axis[axis] * (ld[axis] > 0.0f ? -1.0f : 1.0f);
  return true;
}

// Finds which region of the triangle p projects into, corners and edges first, with the inside
// left as the last case. The tests depend on this order, since each later one assumes the earlier
// regions were ruled out.
glm::vec3 ClosestPointOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
  const glm::vec3 ab = b - a, ac = c - a, ap = p - a;
  const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
  if (d1 <= 0.0f && d2 <= 0.0f) return a;
  const glm::vec3 bp = p - b;
  const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
  if (d3 >= 0.0f && d4 <= d3) return b;
  const float vc = d1 * d4 - d3 * d2;
  // d1 - d3 equals the squared length of ab. With a = (0,0,0), b = (4,0,0), c = (0,4,0) and p =
  // (1,-2,0), d1 is 4 and d3 is -12, so the fraction is 4/16 and the result is (1,0,0).
  if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
  const glm::vec3 cp = p - c;
  const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
  if (d6 >= 0.0f && d5 <= d6) return c;
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  const float denom = 1.0f / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

glm::vec3 ClosestPointOnObb(const Obb& box, const glm::vec3& p) {
  const glm::vec3 d = p - box.centre;
  glm::vec3 q = box.centre;
  // Clamping leaves a point inside the box where it is and pulls one outside onto the surface.
  for (int i = 0; i < 3; ++i) q += box.axis[i] * std::clamp(glm::dot(d, box.axis[i]), -box.half[i], box.half[i]);
  return q;
}

bool SweepSphereObb(const Obb& box, const glm::vec3& o, const glm::vec3& d, float r, float maxDist, float& t) {
  const glm::vec3 lo = ToLocal(box, o - box.centre);
  const glm::vec3 ld = ToLocal(box, d);
  const glm::vec3 h = box.half;
  // The rounded box lies inside the box grown by r; where the first entry into the
  // grown box is over a face (only one axis beyond the box), it is the answer.
  float t0 = 0;
  bool inside = false;
  if (RayAabb(lo, ld, -h - glm::vec3(r), h + glm::vec3(r), maxDist, t0, nullptr, &inside)) {
    const glm::vec3 p = lo + ld * t0;
    int outside = 0;
    // With half extents 1 and r 0.5, a sphere moving along +x from (-5,0,0) meets the grown box at
    // x = -1.5, beyond it on x alone, so 3.5 stands. From (-5,1.4,0) it is beyond on x and y, and
    // the rounded edge is reached later, at 3.7.
    for (int i = 0; i < 3; ++i) outside += std::abs(p[i]) > h[i] ? 1 : 0;
    if (outside <= 1) {
      t = t0;
      return true;
    }
  } else if (!inside) {
    // The grown box encloses the rounded one, so missing it from outside settles the query.
    return false;
  }
  // Edge or corner region: the rounded box is three grown slabs and twelve edge capsules.
  float best = std::numeric_limits<float>::infinity();
  float c = 0;
  for (int k = 0; k < 3; ++k) {
    glm::vec3 e = h;
    e[k] += r;
    TakeMin(RayAabb(lo, ld, -e, e, maxDist, c), c, best);
    // i and j are the two axes across k; the two bits of corner choose their signs, giving the
    // four edges that run along k.
    const int i = (k + 1) % 3, j = (k + 2) % 3;
    for (int corner = 0; corner < 4; ++corner) {
      glm::vec3 a(0.0f);
      a[i] = (corner & 1) ? h[i] : -h[i];
      a[j] = (corner & 2) ? h[j] : -h[j];
      glm::vec3 b = a;
      a[k] = -h[k];
      b[k] = h[k];
      // The capsules' round ends also cover the box's corners.
      TakeMin(RayCapsule(lo, ld, a, b, r, maxDist, c), c, best);
    }
  }
  if (best > maxDist) return false;
  t = best;
  return true;
}

bool SweepSphereTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& o,
                         const glm::vec3& d, float r, float maxDist, float& t) {
  float best = std::numeric_limits<float>::infinity();
  float hit = 0;
  const glm::vec3 n = glm::cross(b - a, c - a);
  const float len = glm::length(n);
  // A triangle without area has no normal to shift along; its edge capsules still represent it.
  if (len > kTiny) {
    // The sphere's centre touches the face when it is r from the plane, and it may come from
    // either side, so the triangle is shifted both ways.
    const glm::vec3 off = n * (r / len);
    TakeMin(RayTriangle(o, d, a + off, b + off, c + off, maxDist, hit), hit, best);
    TakeMin(RayTriangle(o, d, a - off, b - off, c - off, maxDist, hit), hit, best);
  }
  // The capsules cover contact with the edges and corners, which the shifted faces leave out.
  TakeMin(RayCapsule(o, d, a, b, r, maxDist, hit), hit, best);
  TakeMin(RayCapsule(o, d, b, c, r, maxDist, hit), hit, best);
  TakeMin(RayCapsule(o, d, c, a, r, maxDist, hit), hit, best);
  if (best > maxDist) return false;
  t = best;
  return true;
}

// Separating-axis test: the boxes are apart exactly when their projections are disjoint on one of
// 15 axes, three from each box and nine from crossing their edges. Boxes that just touch count as
// overlapping.
bool ObbOverlap(const Obb& a, const Obb& b) {
  float rot[3][3], absRot[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      rot[i][j] = glm::dot(a.axis[i], b.axis[j]);
      // Nearly parallel edges have a cross product close to zero, where rounding could fake a gap;
      // the small margin prevents that, at the cost of calling boxes a hair apart overlapping.
      absRot[i][j] = std::abs(rot[i][j]) + 1e-6f;
    }
  }
  const glm::vec3 dv = b.centre - a.centre;
  const float tr[3] = {glm::dot(dv, a.axis[0]), glm::dot(dv, a.axis[1]), glm::dot(dv, a.axis[2])};
  for (int i = 0; i < 3; ++i) {
    const float ra = a.half[i];
    const float rb = b.half[0] * absRot[i][0] + b.half[1] * absRot[i][1] + b.half[2] * absRot[i][2];
    // With half extents of 1, aligned boxes and centres 2.5 apart on x, ra + rb is just over 2, so
    // this axis separates them.
    if (std::abs(tr[i]) > ra + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = a.half[0] * absRot[0][j] + a.half[1] * absRot[1][j] + a.half[2] * absRot[2][j];
    const float rb = b.half[j];
    if (std::abs(tr[0] * rot[0][j] + tr[1] * rot[1][j] + tr[2] * rot[2][j]) > ra + rb) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = a.half[i1] * absRot[i2][j] + a.half[i2] * absRot[i1][j];
      const float rb = b.half[j1] * absRot[i][j2] + b.half[j2] * absRot[i][j1];
      // The crossed axis is not normalised; the distance and both radii scale by the same length,
      // so the comparison still holds.
      const float dist = std::abs(tr[i2] * rot[i1][j] - tr[i1] * rot[i2][j]);
      if (dist > ra + rb) return false;
    }
  }
  return true;
}

bool TriangleObbOverlap(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const Obb& box) {
  // In the box's own frame it is centred on the origin, so its projection onto an axis runs from
  // -r to r.
  const glm::vec3 v[3] = {ToLocal(box, a - box.centre), ToLocal(box, b - box.centre), ToLocal(box, c - box.centre)};
  const glm::vec3 h = box.half;
  auto separated = [&](const glm::vec3& axis) {
    // Parallel edges cross to a zero axis, which says nothing about a gap, so it must not count as
    // separating.
    if (glm::dot(axis, axis) < kTiny) return false;
    const float p0 = glm::dot(v[0], axis), p1 = glm::dot(v[1], axis), p2 = glm::dot(v[2], axis);
    const float r = h.x * std::abs(axis.x) + h.y * std::abs(axis.y) + h.z * std::abs(axis.z);
    return std::min({p0, p1, p2}) > r || std::max({p0, p1, p2}) < -r;
  };
  for (int i = 0; i < 3; ++i) {
    glm::vec3 axis(0.0f);
    axis[i] = 1.0f;
    if (separated(axis)) return false;
  }
  const glm::vec3 e[3] = {v[1] - v[0], v[2] - v[1], v[0] - v[2]};
  // The triangle's normal, tested after the three box axes; the nine edge pairs follow, and
  // surviving all 13 means overlap.
  if (separated(glm::cross(e[0], e[1]))) return false;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      glm::vec3 unit(0.0f);
      unit[i] = 1.0f;
      if (separated(glm::cross(unit, e[j]))) return false;
    }
  }
  return true;
}

}  // namespace eng::geom
