#pragma once
// A triangle mesh: vertices with normals, uvs and colours, and one or more
// submeshes (index lists), each drawn with its own material.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Bounds.h"

namespace eng {

class Mesh {
 public:
  explicit Mesh(std::string name = {}) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  const std::vector<glm::vec3>& Vertices() const { return vertices_; }
  const std::vector<glm::vec3>& Normals() const { return normals_; }
  const std::vector<glm::vec2>& Uvs() const { return uvs_; }
  const std::vector<glm::vec4>& Colors() const { return colors_; }
  void SetVertices(std::vector<glm::vec3> v);
  void SetNormals(std::vector<glm::vec3> n);
  void SetUvs(std::vector<glm::vec2> uv);
  void SetColors(std::vector<glm::vec4> c);

  size_t SubmeshCount() const { return submeshes_.size(); }
  void SetSubmeshCount(size_t count);
  const std::vector<uint32_t>& Indices(size_t submesh = 0) const;
  // Indices must name existing vertices; a list that does not is refused with a log line.
  bool SetIndices(std::vector<uint32_t> indices, size_t submesh = 0);
  size_t IndexCount() const;  // all submeshes
  size_t TriangleCount() const { return IndexCount() / 3; }

  const Bounds& LocalBounds() const { return bounds_; }
  void RecalculateBounds();
  // Smooth normals from the triangles (area weighted).
  void RecalculateNormals();
  void Clear();

  // Grows with every change, so a backend knows when to upload the mesh again.
  uint64_t Version() const { return version_; }
  // A process-unique id (backends key their buffers by it).
  uint64_t Id() const { return id_; }
  // Grows with every change of any mesh: who caches mesh bounds checks theirs
  // only when it moved.
  static uint64_t EditCount() { return edits_; }

  // One entry of a combine: a mesh (its submesh, or -1 for all) moved by a matrix.
  struct CombineEntry {
    std::shared_ptr<const Mesh> mesh;
    glm::mat4 transform{1.0f};
    int submesh = -1;
  };
  // Builds one mesh from many: with mergeSubmeshes every entry's triangles land in
  // submesh 0, otherwise each entry becomes its own submesh (in entry order).
  static std::shared_ptr<Mesh> Combine(const std::vector<CombineEntry>& entries, bool mergeSubmeshes,
                                       std::string name = "Combined");

 private:
  void Touch() {
    ++version_;
    ++edits_;
  }

  std::string name_;
  std::vector<glm::vec3> vertices_;
  std::vector<glm::vec3> normals_;
  std::vector<glm::vec2> uvs_;
  std::vector<glm::vec4> colors_;
  std::vector<std::vector<uint32_t>> submeshes_{1};
  Bounds bounds_;
  uint64_t version_ = 1;
  uint64_t id_ = NextId();
  static uint64_t NextId();
  static inline uint64_t edits_ = 0;
};

}  // namespace eng
