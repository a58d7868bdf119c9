#include "engine/render/MeshFactory.h"

#include "engine/render/FarVersions.h"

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

// A rounded rectangle in the (radius, height) plane, walked once around:
// the outer top corner first, then the inner top, the inner bottom and the
// outer bottom. A corner of steps 0 is one point on its arc's middle.
std::vector<ProfilePoint> RoundedProfile(float inner, float outer, float height, float corner, int topSteps,
                                         int bottomSteps) {
  corner = std::min({corner, (outer - inner) * 0.5f, height * 0.5f});
  const float h = height * 0.5f;
  const std::array<glm::vec2, 4> centres = {glm::vec2(outer - corner, h - corner), glm::vec2(inner + corner, h - corner),
                                            glm::vec2(inner + corner, -h + corner),
                                            glm::vec2(outer - corner, -h + corner)};
  std::vector<ProfilePoint> out;
  for (int k = 0; k < 4; ++k) {
    const int steps = k < 2 ? topSteps : bottomSteps;
    for (int s = 0; s <= steps; ++s) {
      const float along = steps == 0 ? 0.5f : static_cast<float>(s) / steps;
      float a = glm::half_pi<float>() * (k + along);
      float c = std::cos(a), sn = std::sin(a);
      out.push_back({centres[k].x + corner * c, centres[k].y + corner * sn, c, sn});
    }
  }
  return out;
}

// The outline's stretch at angle t: 1 on the axes, up to 1 + squareness on the
// diagonals (fused beads that meet their neighbours are nearly square).
float Stretch(float squareness, float t) { return 1.0f + squareness * std::abs(std::sin(2.0f * t)); }

// How a sweep goes round: segments, the angle of its first ring, a scale of
// every radius, and whether the profile closes on itself.
struct SweepShape {
  int segments = 24;
  float squareness = 0.0f;
  float phase = 0.0f;
  float radiusScale = 1.0f;
  bool closed = true;
};

// Sweeps a profile around the Z axis.
std::shared_ptr<Mesh> Sweep(const std::vector<ProfilePoint>& profile, const SweepShape& shape, std::string name) {
  Builder b;
  const int segments = shape.segments;
  const int rings = segments + 1;
  const int count = static_cast<int>(profile.size());
  for (int j = 0; j < rings; ++j) {
    float t = shape.phase + glm::two_pi<float>() * static_cast<float>(j) / segments;
    float c = std::cos(t), s = std::sin(t);
    float stretch = Stretch(shape.squareness, t) * shape.radiusScale;
    for (int i = 0; i < count; ++i) {
      const ProfilePoint& p = profile[i];
      float r = p.r * stretch;
      b.Add({r * c, r * s, p.z}, {p.nr * c, p.nr * s, p.nz},
            {static_cast<float>(j) / segments, static_cast<float>(i) / count});
    }
  }
  const int bands = shape.closed ? count : count - 1;
  for (int j = 0; j < segments; ++j) {
    for (int i = 0; i < bands; ++i) {
      int i1 = (i + 1) % count;
      uint32_t a = j * count + i, bb = (j + 1) * count + i, cc = (j + 1) * count + i1, d = j * count + i1;
      b.Quad(a, bb, cc, d);
    }
  }
  return b.Build(std::move(name));
}

// The radius scale that gives an outline of few segments (turned by phase) the
// area of the smooth one, as far as the smooth one's box allows: a coarse
// bead then covers as many pixels as the fine one.
float AreaMatchedScale(int segments, float squareness, float phase) {
  auto polygonArea = [&](int n, float turn) {
    float area = 0.0f;
    for (int j = 0; j < n; ++j) {
      const float a = turn + glm::two_pi<float>() * j / n, b = turn + glm::two_pi<float>() * (j + 1) / n;
      area += 0.5f * Stretch(squareness, a) * Stretch(squareness, b) * std::sin(b - a);
    }
    return area;
  };
  constexpr int kSmooth = 96;
  float scale = std::sqrt(polygonArea(kSmooth, 0.0f) / polygonArea(segments, phase));
  // The smooth outline reaches its box on the axes, at radius 1.
  for (int j = 0; j < segments; ++j) {
    const float t = phase + glm::two_pi<float>() * j / segments;
    const float reach = Stretch(squareness, t) * std::max(std::abs(std::cos(t)), std::abs(std::sin(t)));
    scale = std::min(scale, 1.0f / reach);
  }
  return scale;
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

std::shared_ptr<Mesh> BeadMesh(BeadModel model, int level) {
  level = std::clamp(level, 0, MeshFactory::kBeadLevels - 1);
  static constexpr int kSegments[MeshFactory::kBeadLevels] = {24, 12, 8};
  static constexpr int kArcSteps[MeshFactory::kBeadLevels] = {4, 2, 1};
  BeadShape s = ShapeOf(model);
  auto profile = RoundedProfile(s.inner, s.outer, s.height, s.corner, kArcSteps[level], kArcSteps[level]);
  SweepShape sweep;
  sweep.segments = kSegments[level];
  sweep.squareness = s.squareness;
  return Sweep(profile, sweep, std::string(s.name) + "_LOD" + std::to_string(level));
}

// The lighter beads drawn where a bead covers few pixels. From above (as the
// board is seen) a bead is its top ring: fewer segments first, then the
// unseen bottom's rounding, at a few pixels the outer wall and top ring
// alone, and at about five pixels a cell a flat square of two triangles (its
// wall is a sliver of a pixel then and its hole about a pixel; the software
// rasteriser pays for every small triangle). Outlines of few segments keep
// the fine bead's area.
enum class FarParts {
  Whole,       // the closed profile
  WallAndTop,  // the outer wall and the top ring with its hole
  FlatTop,     // a flat square, no hole
};
struct FarBead {
  float belowPixels;
  int segments, topSteps, bottomSteps;
  FarParts parts;
};
constexpr FarBead kFarBeads[] = {
    {48.0f, 12, 0, 0, FarParts::Whole},  // about thirty pixels a cell: the play view of a large board
    {20.0f, 8, 0, 0, FarParts::Whole},
    {9.0f, 4, 0, 0, FarParts::WallAndTop},  // a few pixels a cell: a whole large board, seen from above
    {7.5f, 4, 0, 0, FarParts::FlatTop},  // about five pixels a cell: a whole 128 x 128 board
};

// The flat square: the top ring's outline at the top's height, without its
// hole (from a slant the hole shows mostly the bead's own inner wall). Its
// corners lean out further than the rounded top edge does, so the square
// comes out as dark on average as the whole bead with its walls.
std::shared_ptr<Mesh> FlatBeadTop(const BeadShape& s, const ProfilePoint& rim, float radiusScale, std::string name) {
  constexpr float kLean = 2.5f;  // measured against the fine bead on whole boards
  const float half = rim.r * radiusScale * (1.0f + s.squareness) * glm::one_over_root_two<float>();
  const glm::vec2 leaning = glm::normalize(glm::vec2(rim.nr * kLean, rim.nz));
  const float out = leaning.x * glm::one_over_root_two<float>();
  Builder b;
  const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (const glm::vec2& c : corners) {
    b.Add({c.x * half, c.y * half, rim.z}, {c.x * out, c.y * out, leaning.y}, c * 0.5f + 0.5f);
  }
  b.Quad(0, 1, 2, 3);
  return b.Build(std::move(name));
}

std::shared_ptr<Mesh> FarBeadMesh(BeadModel model, const FarBead& far) {
  BeadShape s = ShapeOf(model);
  std::vector<ProfilePoint> profile = RoundedProfile(s.inner, s.outer, s.height, s.corner, far.topSteps, far.bottomSteps);
  SweepShape sweep;
  sweep.segments = far.segments;
  sweep.squareness = s.squareness;
  sweep.phase = glm::pi<float>() / far.segments;  // flat sides face the board's rows
  sweep.radiusScale = AreaMatchedScale(far.segments, s.squareness, sweep.phase);
  std::string name = std::string(s.name) + "_Far" + std::to_string(far.segments);
  if (far.parts == FarParts::FlatTop) return FlatBeadTop(s, profile[0], sweep.radiusScale, name + "_Flat");
  // The outer wall and the top ring alone (what a slanted view shows of it),
  // their rounded edges' slanted normals shading it as the fine bead is shaded.
  // The hole keeps the fine bead's opening (its rounded rim would widen it).
  if (far.parts == FarParts::WallAndTop) {
    profile = {profile[3], profile[0], {s.inner, profile[1].z, profile[1].nr, profile[1].nz}};
    name += "_Top";
  }
  sweep.closed = far.parts == FarParts::Whole;
  return Sweep(profile, sweep, std::move(name));
}

// The shared beads' far versions: those lighter than the bead itself.
FarVersions::List FarBeads(BeadModel model, int level) {
  const size_t triangles = BeadMesh(model, level)->TriangleCount();
  FarVersions::List versions;
  for (const FarBead& far : kFarBeads) {
    auto light = FarBeadMesh(model, far);
    if (light->TriangleCount() < triangles) versions.push_back({far.belowPixels, std::move(light)});
  }
  return versions;
}

}  // namespace

std::shared_ptr<Mesh> MeshFactory::Bead(BeadModel model, int level) { return BeadMesh(model, level); }

std::shared_ptr<const Mesh> MeshFactory::SharedBead(BeadModel model, int level) {
  // Each made once, on first use; later calls (three for every bead of a
  // board) only read it, with no lock taken.
  static std::array<std::array<std::shared_ptr<const Mesh>, kBeadLevels>, 3> cache;
  static std::array<std::array<std::once_flag, kBeadLevels>, 3> made;
  level = std::clamp(level, 0, kBeadLevels - 1);
  const int m = static_cast<int>(model);
  auto& slot = cache[m][level];
  std::call_once(made[m][level], [&] {
    auto mesh = Bead(model, level);
    FarVersions::Set(*mesh, FarBeads(model, level));
    slot = std::move(mesh);
  });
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

namespace {
constexpr float kPlate = 0.96f, kPlateThickness = 0.1f, kPegRadius = 0.13f, kPegBottom = 0.05f, kPegTop = 0.42f;

std::shared_ptr<Mesh> PegTileWith(int pegSegments, std::string name) {
  auto plate = MeshFactory::Box({kPlate, kPlate, kPlateThickness});
  auto peg = MeshFactory::Cylinder(kPegRadius, kPegBottom, kPegTop, pegSegments);
  return Mesh::Combine({{plate, glm::mat4(1.0f)}, {peg, glm::mat4(1.0f)}}, true, std::move(name));
}

// A tile a few pixels across: the plate's top as seen from above. The peg's
// top is left out: it is the plate's colour facing the same way, and a bead
// covers it.
std::shared_ptr<Mesh> FlatPegTile() {
  Builder b;
  const glm::vec3 up(0, 0, 1);
  const float half = kPlate * 0.5f, z = kPlateThickness * 0.5f;
  const uint32_t first = b.Add({-half, -half, z}, up, {0, 0});
  b.Add({half, -half, z}, up, {1, 0});
  b.Add({half, half, z}, up, {1, 1});
  b.Add({-half, half, z}, up, {0, 1});
  b.Quad(first, first + 1, first + 2, first + 3);
  return b.Build("PegTile_Flat");
}
}  // namespace

std::shared_ptr<Mesh> MeshFactory::PegTile() {
  // A thin plate with a peg on its top face (+Z); the bead slides over the peg.
  return PegTileWith(12, "PegTile");
}

namespace {
FarVersions::List FarPegTiles() {
  return {{48.0f, PegTileWith(8, "PegTile_Far8")}, {20.0f, PegTileWith(6, "PegTile_Far6")}, {15.0f, FlatPegTile()}};
}
}  // namespace

std::shared_ptr<const Mesh> MeshFactory::SharedPegTile() {
  static std::shared_ptr<const Mesh> tile = [] {
    std::shared_ptr<const Mesh> made = PegTile();
    FarVersions::Set(*made, FarPegTiles());
    return made;
  }();
  return tile;
}

}  // namespace eng
