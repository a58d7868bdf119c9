/*
 * Keeps a mesh's vertex data and index lists and works out bounds and normals from them. Changes
 * to either end in Touch, which raises the mesh's version and the count shared by all meshes.
 * Vertices go in before indices, since SetIndices tests each index against the vertices present.
 * Combine fills local arrays and moves them into a new mesh at the end.
 */
#include "engine/render/Mesh.h"

#include <atomic>

#include "engine/base/Log.h"

namespace eng {
namespace {

Logger& Log() {
  static Logger log = GetLogger("Mesh");
  return log;
}

// Lets Indices return a reference even for a submesh that does not exist.
const std::vector<uint32_t> kNoIndices;

}  // namespace

uint64_t Mesh::NextId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

void Mesh::SetVertices(std::vector<glm::vec3> v) {
  vertices_ = std::move(v);
  RecalculateBounds();
  Touch();
}

void Mesh::SetNormals(std::vector<glm::vec3> n) {
  normals_ = std::move(n);
  Touch();
}

void Mesh::SetUvs(std::vector<glm::vec2> uv) {
  uvs_ = std::move(uv);
  Touch();
}

void Mesh::SetColors(std::vector<glm::vec4> c) {
  colors_ = std::move(c);
  Touch();
}

void Mesh::SetSubmeshCount(size_t count) {
  submeshes_.resize(count == 0 ? 1 : count);
  Touch();
}

const std::vector<uint32_t>& Mesh::Indices(size_t submesh) const {
  return submesh < submeshes_.size() ? submeshes_[submesh] : kNoIndices;
}

bool Mesh::SetIndices(std::vector<uint32_t> indices, size_t submesh) {
  if (indices.size() % 3 != 0) {
    Log()->error("mesh {}: index count {} is not a whole number of triangles", name_, indices.size());
    return false;
  }
  for (uint32_t i : indices) {
    if (i >= vertices_.size()) {
      Log()->error("mesh {}: index {} names no vertex (there are {})", name_, i, vertices_.size());
      return false;
    }
  }
  // Reached only by a valid list, so a refused one changes nothing. Naming submesh 3 of a
  // one-submesh mesh leaves 1 and 2 empty.
  if (submesh >= submeshes_.size()) submeshes_.resize(submesh + 1);
  submeshes_[submesh] = std::move(indices);
  Touch();
  return true;
}

size_t Mesh::IndexCount() const {
  size_t n = 0;
  for (const auto& s : submeshes_) n += s.size();
  return n;
}

void Mesh::RecalculateBounds() {
  bounds_ = Bounds{};
  for (const auto& v : vertices_) bounds_.Encapsulate(v);
}

void Mesh::RecalculateNormals() {
  std::vector<glm::vec3> normals(vertices_.size(), glm::vec3(0.0f));
  for (const auto& indices : submeshes_) {
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
      const glm::vec3& a = vertices_[indices[i]];
      const glm::vec3& b = vertices_[indices[i + 1]];
      const glm::vec3& c = vertices_[indices[i + 2]];
      // Left unnormalised: its length is twice the triangle's area, so larger triangles weigh
      // more. Legs of 2 and 3 at a right angle give length 6.
      glm::vec3 n = glm::cross(b - a, c - a);
      normals[indices[i]] += n;
      normals[indices[i + 1]] += n;
      normals[indices[i + 2]] += n;
    }
  }
  for (auto& n : normals) {
    float len = glm::length(n);
    // A vertex in no triangle, or whose faces cancel out, has no direction of its own and gets +Y
    // instead of a division by zero.
    n = len > 1e-12f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
  }
  normals_ = std::move(normals);
  Touch();
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uvs_.clear();
  colors_.clear();
  submeshes_.assign(1, {});
  bounds_ = Bounds{};
  Touch();
}

std::shared_ptr<Mesh> Mesh::Combine(const std::vector<CombineEntry>& entries, bool mergeSubmeshes, std::string name) {
  auto out = std::make_shared<Mesh>(std::move(name));
  std::vector<glm::vec3> vertices, normals;
  std::vector<glm::vec2> uvs;
  std::vector<glm::vec4> colors;
  std::vector<std::vector<uint32_t>> submeshes(mergeSubmeshes ? 1 : std::max<size_t>(entries.size(), 1));
  bool anyUv = false, anyColor = false;
  for (const auto& e : entries) {
    if (e.mesh) {
      anyUv |= !e.mesh->uvs_.empty();
      anyColor |= !e.mesh->colors_.empty();
    }
  }
  for (size_t k = 0; k < entries.size(); ++k) {
    const CombineEntry& e = entries[k];
    // Without merging, a skipped entry still owns its empty submesh, so submesh k goes on matching
    // entry k.
    if (!e.mesh) continue;
    const Mesh& m = *e.mesh;
    // With 24 vertices already gathered, this mesh's index 5 becomes 29.
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    // The inverse transpose keeps normals perpendicular under uneven scaling: with x doubled, (1,
    // 1, 0) becomes (0.5, 1, 0) before it is normalised.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(e.transform)));
    for (size_t i = 0; i < m.vertices_.size(); ++i) {
      vertices.push_back(glm::vec3(e.transform * glm::vec4(m.vertices_[i], 1.0f)));
      glm::vec3 n = i < m.normals_.size() ? normalMatrix * m.normals_[i] : glm::vec3(0, 1, 0);
      float len = glm::length(n);
      normals.push_back(len > 1e-12f ? n / len : glm::vec3(0, 1, 0));
      // Once one mesh has uvs, each vertex gets one, zero where its own mesh has none, so the
      // array stays in step with the vertices. Colours do the same with white.
      if (anyUv) uvs.push_back(i < m.uvs_.size() ? m.uvs_[i] : glm::vec2(0.0f));
      if (anyColor) colors.push_back(i < m.colors_.size() ? m.colors_[i] : glm::vec4(1.0f));
    }
    std::vector<uint32_t>& into = submeshes[mergeSubmeshes ? 0 : k];
    for (size_t s = 0; s < m.submeshes_.size(); ++s) {
      // The filter drops triangles only; the vertices of the other submeshes were copied above.
      if (e.submesh >= 0 && static_cast<size_t>(e.submesh) != s) continue;
      for (uint32_t i : m.submeshes_[s]) into.push_back(base + i);
    }
  }
  out->vertices_ = std::move(vertices);
  out->normals_ = std::move(normals);
  out->uvs_ = std::move(uvs);
  out->colors_ = std::move(colors);
  out->submeshes_ = std::move(submeshes);
  out->RecalculateBounds();
  out->Touch();
  return out;
}

}  // namespace eng
