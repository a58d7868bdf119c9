/*
 * Keeps instances in a slot array where an instance's id is its index. Removing one empties its
 * slot and puts the id on a free list rather than shifting the rest; batches are then gathered by
 * walking the slots and skipping empty or inactive ones.
 */
#include "engine/render/InstanceSet.h"

#include <algorithm>
#include <map>

namespace eng {

int InstanceSet::Add(InstanceData data) {
  int id;
  if (!free_.empty()) {
    // Smallest free id first, so the order of draws stays close to the order of adds.
    auto it = std::min_element(free_.begin(), free_.end());
    id = *it;
    free_.erase(it);
  } else {
    id = static_cast<int>(slots_.size());
    slots_.emplace_back();
  }
  slots_[id].data = std::move(data);
  slots_[id].live = true;
  ++live_;
  changed_ = true;
  return id;
}

bool InstanceSet::IsLive(int id) const {
  return id >= 0 && static_cast<size_t>(id) < slots_.size() && slots_[id].live;
}

bool InstanceSet::Remove(int id) {
  if (!IsLive(id)) return false;
  slots_[id] = Slot{};
  free_.push_back(id);
  --live_;
  changed_ = true;
  return true;
}

bool InstanceSet::SetActive(int id, bool active) {
  if (!IsLive(id)) return false;
  slots_[id].data.active = active;
  changed_ = true;
  return true;
}

bool InstanceSet::SetMatrix(int id, const glm::mat4& matrix) {
  if (!IsLive(id)) return false;
  slots_[id].data.matrix = matrix;
  changed_ = true;
  return true;
}

// The pointer can dangle after an Add or Clear, and edits through it do not set changed_, so call
// MarkChanged after them.
InstanceData* InstanceSet::Find(int id) { return IsLive(id) ? &slots_[id].data : nullptr; }
const InstanceData* InstanceSet::Find(int id) const { return IsLive(id) ? &slots_[id].data : nullptr; }

size_t InstanceSet::ActiveCount() const {
  size_t n = 0;
  for (const Slot& s : slots_) n += (s.live && s.data.active) ? 1 : 0;
  return n;
}

// Ids start again from 0, so an id kept from before may name a new instance.
void InstanceSet::Clear() {
  slots_.clear();
  free_.clear();
  live_ = 0;
  changed_ = true;
}

std::vector<InstanceSet::Batch> InstanceSet::BuildBatches(int perBatch) const {
  // The lower bound of 1 matters: a step of 0 would keep the batch loop below from advancing.
  perBatch = std::clamp(perBatch, 1, CommandBuffer::kMaxInstances);
  std::vector<Batch> out;
  std::vector<int> active;
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].live && slots_[i].data.active) active.push_back(static_cast<int>(i));
  }
  // Active ids 0, 2, 3 with perBatch 2 give the batches {0, 2} and {3}.
  for (size_t start = 0; start < active.size(); start += perBatch) {
    const size_t end = std::min(active.size(), start + perBatch);
    const size_t n = end - start;
    Batch batch;
    batch.matrices.reserve(n);
    batch.ids.reserve(n);
    std::map<std::string, std::vector<glm::vec4>> vectors;
    std::map<std::string, std::vector<float>> floats;
    for (size_t k = 0; k < n; ++k) {
      const InstanceData& d = slots_[active[start + k]].data;
      batch.matrices.push_back(d.matrix);
      batch.ids.push_back(active[start + k]);
      for (const auto& [name, value] : d.vectors) {
        auto& list = vectors[name];
        // Only the first use of a name in a batch grows its list, filling it with zeros: with n =
        // 3 and a value v on k = 1 alone, it ends as zero, v, zero.
        list.resize(n, glm::vec4(0.0f));
        list[k] = value;
      }
      for (const auto& [name, value] : d.floats) {
        auto& list = floats[name];
        list.resize(n, 0.0f);
        list[k] = value;
      }
    }
    for (auto& [name, list] : vectors) batch.block.SetVectorArray(name, std::move(list));
    for (auto& [name, list] : floats) batch.block.SetFloatArray(name, std::move(list));
    out.push_back(std::move(batch));
  }
  return out;
}

}  // namespace eng
