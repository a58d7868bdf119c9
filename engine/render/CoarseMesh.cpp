/*
 * Merges a mesh's vertices on a small grid and keeps the results in one process-wide cache keyed
 * by mesh id. Of ties the steps together: when the entry is missing or its version is old, it runs
 * Build for three and for two cells, filters both through WorthIt and stores them, nulls included,
 * so a mesh that gains nothing is not merged again until its version changes. The cache owns what
 * Of returns and has no lock, so calls to Of and Trim must not overlap.
 */
#include "engine/render/CoarseMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <unordered_map>
#include <vector>

namespace eng {

std::shared_ptr<Mesh> CoarseMesh::Build(const Mesh& mesh, int cells) {
  const auto& v = mesh.Vertices();
  const auto& n = mesh.Normals();
  const auto& uv = mesh.Uvs();
  const auto& col = mesh.Colors();
  const Bounds& box = mesh.LocalBounds();
  if (v.empty() || box.empty) return nullptr;
  const glm::vec3 size = box.Size();
  const float longest = std::max({size.x, size.y, size.z});
  if (!(longest > 0.0f)) return nullptr;
  cells = std::max(cells, 2);
  // Per side: its share of the cells, two at least (a flat bead keeps a top
  // and a bottom); a side of no size is one cell.
  glm::ivec3 count;
  glm::vec3 cell;
  for (int a = 0; a < 3; ++a) {
    // With 3 cells, a 10 x 5 x 0 box gets lround(3) = 3, lround(1.5) = 2 and 1 cells.
    count[a] = size[a] > 0.0f ? std::max(2, static_cast<int>(std::lround(cells * size[a] / longest))) : 1;
    cell[a] = size[a] > 0.0f ? size[a] / static_cast<float>(count[a]) : 1.0f;
  }

  // One cluster per occupied cell: the mean of its vertices.
  struct Cluster {
    glm::vec3 position{0.0f}, normal{0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{0.0f};
    int count = 0;
  };
  std::unordered_map<uint32_t, uint32_t> clusterOfCell;
  std::vector<Cluster> clusters;
  std::vector<uint32_t> clusterOf(v.size());
  const bool hasColors = col.size() == v.size();
  for (size_t i = 0; i < v.size(); ++i) {
    // A vertex on the far face lands one past the last cell (10 / 3.33 gives index 3 of 3 cells),
    // so the clamp brings it back to 2.
    const glm::ivec3 c = glm::clamp(glm::ivec3(glm::floor((v[i] - box.min) / cell)), glm::ivec3(0), count - 1);
    // x and y have ten bits each, so keys stay distinct up to 1024 cells along those sides.
    const uint32_t key = static_cast<uint32_t>(c.x) | static_cast<uint32_t>(c.y) << 10 | static_cast<uint32_t>(c.z) << 20;
    auto [it, added] = clusterOfCell.try_emplace(key, static_cast<uint32_t>(clusters.size()));
    if (added) clusters.emplace_back();
    Cluster& k = clusters[it->second];
    k.position += v[i];
    if (i < n.size()) k.normal += n[i];
    if (i < uv.size() && k.count == 0) k.uv = uv[i];
    if (hasColors) k.color += col[i];
    ++k.count;
    clusterOf[i] = it->second;
  }
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec2> uvs;
  std::vector<glm::vec4> colors;
  for (const Cluster& k : clusters) {
    const float w = 1.0f / static_cast<float>(k.count);
    positions.push_back(k.position * w);
    const float length = glm::length(k.normal);
    // Opposite normals in one cell can cancel out; a fixed direction then stands in rather than a
    // division by almost zero.
    normals.push_back(length > 1e-6f ? k.normal / length : glm::vec3(0, 0, 1));
    uvs.push_back(k.uv);
    if (hasColors) colors.push_back(k.color * w);
  }

  auto out = std::make_shared<Mesh>(mesh.Name() + "_Coarse");
  out->SetVertices(std::move(positions));
  out->SetNormals(std::move(normals));
  out->SetUvs(std::move(uvs));
  if (hasColors) out->SetColors(std::move(colors));
  out->SetSubmeshCount(mesh.SubmeshCount());
  for (size_t s = 0; s < mesh.SubmeshCount(); ++s) {
    // Collapsed triangles go; of repeats (same corners, same turn) one stays.
    std::set<std::array<uint32_t, 3>> seen;
    std::vector<uint32_t> indices;
    const auto& idx = mesh.Indices(s);
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
      std::array<uint32_t, 3> tri = {clusterOf[idx[t]], clusterOf[idx[t + 1]], clusterOf[idx[t + 2]]};
      if (tri[0] == tri[1] || tri[1] == tri[2] || tri[0] == tri[2]) continue;
      std::array<uint32_t, 3> turned = tri;
      // Starting at the smallest index turns both (5, 2, 7) and (7, 5, 2) into (2, 7, 5), while
      // (2, 5, 7), which faces the other way, stays apart.
      std::rotate(turned.begin(), std::min_element(turned.begin(), turned.end()), turned.end());
      if (!seen.insert(turned).second) continue;
      indices.insert(indices.end(), tri.begin(), tri.end());
    }
    out->SetIndices(std::move(indices), s);
  }
  return out;
}

namespace {
struct Made {
  uint64_t version = 0;
  std::shared_ptr<const Mesh> coarse, tiny;  // null: not worth it
};

std::shared_ptr<const Mesh> WorthIt(std::shared_ptr<Mesh> made, const Mesh& from) {
  if (!made || made->IndexCount() == 0 || made->IndexCount() * 2 > from.IndexCount()) return nullptr;
  return made;
}
std::unordered_map<uint64_t, Made>& Cache() {
  static auto* made = new std::unordered_map<uint64_t, Made>();
  return *made;
}
}  // namespace

void CoarseMesh::Trim() {
  // A handful of shared meshes are drawn small; a scene that makes meshes
  // without end starts afresh now and then.
  if (Cache().size() > 512) Cache().clear();
}

const Mesh* CoarseMesh::Of(const Mesh& mesh, float pixels) {
  if (!(pixels < kCoarsePixels)) return nullptr;
  auto& cache = Cache();
  auto it = cache.find(mesh.Id());
  if (it == cache.end() || it->second.version != mesh.Version()) {
    Made m;
    m.version = mesh.Version();
    m.coarse = WorthIt(Build(mesh, 3), mesh);
    m.tiny = WorthIt(Build(mesh, 2), mesh);
    it = cache.insert_or_assign(mesh.Id(), std::move(m)).first;
  }
  const Made& m = it->second;
  const bool tinyIsLess = m.tiny && (!m.coarse || m.tiny->IndexCount() < m.coarse->IndexCount());
  if (pixels < kTinyPixels && tinyIsLess) return m.tiny.get();
  return m.coarse.get();
}

}  // namespace eng
