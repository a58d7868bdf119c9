#include "engine/render/MeshFactory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

#include <glm/gtc/constants.hpp>

namespace eng {
namespace {

// Collects vertices and triangles; triangles are turned to face along their
// vertices' normals so every generator gets the winding right.
struct Builder {
  std::vector<glm::vec3> v, n;
  std::vector<glm::vec2> uv;
  std::vector<uint32_t> idx;

  uint32_t Add(const glm::vec3& p, const glm::vec3& normal, const glm::vec2& t) {
    v.push_back(p);
    n.push_back(glm::normalize(normal));
    uv.push_back(t);
    return static_cast<uint32_t>(v.size() - 1);
  }
  void Tri(uint32_t a, uint32_t b, uint32_t c) {
    glm::vec3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
    if (glm::dot(face, n[a] + n[b] + n[c]) < 0.0f) std::swap(b, c);
    idx.insert(idx.end(), {a, b, c});
  }
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }
  std::shared_ptr<Mesh> Build(std::string name) {
    auto mesh = std::make_shared<Mesh>(std::move(name));
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::move(n));
    mesh->SetUvs(std::move(uv));
    mesh->SetIndices(std::move(idx));
    return mesh;
  }
};

struct ProfilePoint {
  float r, z, nr, nz;
};

// A rounded rectangle in the (radius, height) plane, walked once around.
std::vector<ProfilePoint> RoundedProfile(float inner, float outer, float height, float corner, int arcSteps) {
  corner = std::min({corner, (outer - inner) * 0.5f, height * 0.5f});
  const float h = height * 0.5f;
  const std::array<glm::vec2, 4> centres = {glm::vec2(outer - corner, h - corner), glm::vec2(inner + corner, h - corner),
                                            glm::vec2(inner + corner, -h + corner),
                                            glm::vec2(outer - corner, -h + corner)};
  std::vector<ProfilePoint> out;
  for (int k = 0; k < 4; ++k) {
    for (int s = 0; s <= arcSteps; ++s) {
      float a = glm::half_pi<float>() * (k + static_cast<float>(s) / arcSteps);
      float c = std::cos(a), sn = std::sin(a);
      out.push_back({centres[k].x + corner * c, centres[k].y + corner * sn, c, sn});
    }
  }
  return out;
}

// Sweeps a closed profile around the Z axis; squareness > 0 pulls the outline
// towards a square (for fused beads that meet their neighbours).
std::shared_ptr<Mesh> Sweep(const std::vector<ProfilePoint>& profile, int segments, float squareness,
                            std::string name) {
  Builder b;
  const int rings = segments + 1;
  const int count = static_cast<int>(profile.size());
  for (int j = 0; j < rings; ++j) {
    float t = glm::two_pi<float>() * static_cast<float>(j) / segments;
    float c = std::cos(t), s = std::sin(t);
    // Superellipse-like stretch: 1 on the axes, up to 1 + squareness on the diagonals.
    float stretch = 1.0f + squareness * std::abs(std::sin(2.0f * t));
    for (int i = 0; i < count; ++i) {
      const ProfilePoint& p = profile[i];
      float r = p.r * stretch;
      b.Add({r * c, r * s, p.z}, {p.nr * c, p.nr * s, p.nz},
            {static_cast<float>(j) / segments, static_cast<float>(i) / count});
    }
  }
  for (int j = 0; j < segments; ++j) {
    for (int i = 0; i < count; ++i) {
      int i1 = (i + 1) % count;
      uint32_t a = j * count + i, bb = (j + 1) * count + i, cc = (j + 1) * count + i1, d = j * count + i1;
      b.Quad(a, bb, cc, d);
    }
  }
  return b.Build(std::move(name));
}

struct BeadShape {
  float inner, outer, height, corner, squareness;
  const char* name;
};

// Sizes in cells, as drawn on the board.
BeadShape CellShapeOf(BeadModel model) {
  switch (model) {
    case BeadModel::Fused: return {0.10f, 0.48f, 0.45f, 0.16f, 0.12f, "BeadFused"};
    case BeadModel::FusedCircle: return {0.08f, 0.48f, 0.40f, 0.15f, 0.0f, "BeadFusedCircle"};
    case BeadModel::Loose:
    default: return {0.17f, 0.44f, 0.80f, 0.12f, 0.0f, "Bead"};
  }
}

// Sizes in model units: the board scales every bead up by kBeadDrawScale.
BeadShape ShapeOf(BeadModel model) {
  BeadShape s = CellShapeOf(model);
  constexpr float k = 1.0f / MeshFactory::kBeadDrawScale;
  return {s.inner * k, s.outer * k, s.height * k, s.corner * k, s.squareness, s.name};
}

}  // namespace

std::shared_ptr<Mesh> MeshFactory::Bead(BeadModel model, int level) {
  level = std::clamp(level, 0, kBeadLevels - 1);
  static constexpr int kSegments[kBeadLevels] = {24, 12, 8};
  static constexpr int kArcSteps[kBeadLevels] = {4, 2, 1};
  BeadShape s = ShapeOf(model);
  auto profile = RoundedProfile(s.inner, s.outer, s.height, s.corner, kArcSteps[level]);
  return Sweep(profile, kSegments[level], s.squareness, std::string(s.name) + "_LOD" + std::to_string(level));
}

std::shared_ptr<const Mesh> MeshFactory::SharedBead(BeadModel model, int level) {
  static std::mutex mutex;
  static std::array<std::array<std::shared_ptr<const Mesh>, kBeadLevels>, 3> cache;
  level = std::clamp(level, 0, kBeadLevels - 1);
  std::lock_guard lock(mutex);
  auto& slot = cache[static_cast<int>(model)][level];
  if (!slot) slot = Bead(model, level);
  return slot;
}

std::shared_ptr<Mesh> MeshFactory::Box(const glm::vec3& size) {
  Builder b;
  const glm::vec3 h = size * 0.5f;
  const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a) {
    for (int sign = -1; sign <= 1; sign += 2) {
      glm::vec3 n = axes[a] * static_cast<float>(sign);
      glm::vec3 u = axes[(a + 1) % 3], w = axes[(a + 2) % 3];
      uint32_t first = static_cast<uint32_t>(b.v.size());
      for (int k = 0; k < 4; ++k) {
        float su = (k == 1 || k == 2) ? 1.0f : -1.0f;
        float sw = (k >= 2) ? 1.0f : -1.0f;
        glm::vec3 p = (n + u * su + w * sw) * h;
        b.Add(p, n, {su * 0.5f + 0.5f, sw * 0.5f + 0.5f});
      }
      b.Quad(first, first + 1, first + 2, first + 3);
    }
  }
  return b.Build("Box");
}

std::shared_ptr<Mesh> MeshFactory::Board(float thickness) {
  auto mesh = Box({1.0f, 1.0f, thickness});
  mesh->SetName("Board");
  return mesh;
}

std::shared_ptr<Mesh> MeshFactory::Quad(float width, float height) {
  Builder b;
  const float x = width * 0.5f, y = height * 0.5f;
  const glm::vec3 n(0, 0, -1);
  b.Add({-x, -y, 0}, n, {0, 0});
  b.Add({x, -y, 0}, n, {1, 0});
  b.Add({x, y, 0}, n, {1, 1});
  b.Add({-x, y, 0}, n, {0, 1});
  b.Quad(0, 1, 2, 3);
  return b.Build("Quad");
}

std::shared_ptr<Mesh> MeshFactory::Cylinder(float radius, float z0, float z1, int segments) {
  segments = std::max(segments, 3);
  Builder b;
  for (int j = 0; j <= segments; ++j) {
    float t = glm::two_pi<float>() * static_cast<float>(j) / segments;
    glm::vec3 dir(std::cos(t), std::sin(t), 0.0f);
    float u = static_cast<float>(j) / segments;
    b.Add(dir * radius + glm::vec3(0, 0, z0), dir, {u, 0});
    b.Add(dir * radius + glm::vec3(0, 0, z1), dir, {u, 1});
  }
  for (int j = 0; j < segments; ++j) b.Quad(j * 2, j * 2 + 2, j * 2 + 3, j * 2 + 1);
  for (int cap = 0; cap < 2; ++cap) {
    float z = cap ? z1 : z0;
    glm::vec3 n(0, 0, cap ? 1.0f : -1.0f);
    uint32_t centre = b.Add({0, 0, z}, n, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(b.v.size());
    for (int j = 0; j <= segments; ++j) {
      float t = glm::two_pi<float>() * static_cast<float>(j) / segments;
      b.Add({std::cos(t) * radius, std::sin(t) * radius, z}, n, {0.5f + 0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t)});
    }
    for (int j = 0; j < segments; ++j) b.Tri(centre, first + j, first + j + 1);
  }
  return b.Build("Cylinder");
}

std::shared_ptr<Mesh> MeshFactory::PegTile() {
  // A thin plate with a peg on its top face (+Z); the bead slides over the peg.
  auto plate = Box({0.96f, 0.96f, 0.1f});
  auto peg = Cylinder(0.13f, 0.05f, 0.42f, 12);
  auto mesh = Mesh::Combine({{plate, glm::mat4(1.0f)}, {peg, glm::mat4(1.0f)}}, true, "PegTile");
  return mesh;
}

std::shared_ptr<const Mesh> MeshFactory::SharedPegTile() {
  static std::shared_ptr<const Mesh> tile = PegTile();
  return tile;
}

}  // namespace eng
