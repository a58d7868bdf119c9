#pragma once
// Instances of one mesh drawn together: each has a matrix, an active flag and
// named per-instance values. Ids stay valid when other instances are removed (a
// removed slot is reused by a later Add). BuildBatches cuts the active ones, in
// id order, into instanced draws with their values as per-instance arrays.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/CommandBuffer.h"
#include "engine/render/ShaderProperties.h"

namespace eng {

struct InstanceData {
  glm::mat4 matrix{1.0f};
  bool active = true;
  std::vector<std::pair<std::string, glm::vec4>> vectors;
  std::vector<std::pair<std::string, float>> floats;
};

class InstanceSet {
 public:
  static constexpr int kDefaultBatch = 1022;

  int Add(InstanceData data);
  // False for an id that names no live instance.
  bool Remove(int id);
  bool SetActive(int id, bool active);
  bool SetMatrix(int id, const glm::mat4& matrix);
  InstanceData* Find(int id);
  const InstanceData* Find(int id) const;
  bool IsLive(int id) const;
  size_t LiveCount() const { return live_; }
  size_t ActiveCount() const;
  void Clear();

  // Set by every change; cleared by the caller after a rebuild.
  bool IsChanged() const { return changed_; }
  void ClearChanged() { changed_ = false; }
  void MarkChanged() { changed_ = true; }

  struct Batch {
    std::vector<glm::mat4> matrices;
    std::vector<int> ids;
    // One array entry per instance under each value name; an instance without
    // that value gets zeros so the arrays stay aligned with the matrices.
    PropertyBlock block;
  };
  std::vector<Batch> BuildBatches(int perBatch = kDefaultBatch) const;

 private:
  struct Slot {
    InstanceData data;
    bool live = false;
  };
  std::vector<Slot> slots_;
  std::vector<int> free_;
  size_t live_ = 0;
  bool changed_ = false;
};

}  // namespace eng
