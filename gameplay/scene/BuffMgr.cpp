/*
 * Draws many copies of one bead through instanced command buffers on the main camera. Edits change
 * only the entry table and set IsNeedUpdate; at the end of the frame RebuildIfNeeded drops the old
 * buffers and records new ones, so several edits in a frame cost one rebuild. Each live entry is
 * drawn with both meshes, and the one not wanted is placed far out of sight. Call Init before
 * adding entries, because it empties the table.
 */
#include "gameplay/scene/BuffMgr.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

PIXOLET_REGISTER_COMPONENT(BuffMgr, "BuffMgr");

glm::mat4 BuffMgr::OutOfSight(const glm::mat4& matrix) {
  glm::mat4 moved = matrix;
  // Column 3 of a glm matrix holds the translation, so only the height changes; rotation and scale
  // stay.
  moved[3] += glm::vec4(0.0f, 10000.0f, 0.0f, 0.0f);
  return moved;
}

void BuffMgr::Init() {
  // Must come before mainCamera is replaced below, since the old buffers have to be taken off the
  // camera they were added to.
  RemoveBuffers();
  mMatrix44.assign(1023, glm::mat4(1.0f));
  mFinishMatrix44.assign(1023, glm::mat4(1.0f));
  mColors.assign(1023, glm::vec4(1.0f));
  block.Clear();
  entries_.clear();
  free_.clear();
  mainCamera = eng::Camera::Main();
  IsNeedUpdate = IsFinishing = false;
  bacth_count = other_count = 0;
}

// Fills the lowest free slot first and grows the table only when none is free. With ids 1 and 4
// free, the next instance gets 1. A new entry starts unfinished.
int BuffMgr::AddTransform(const glm::mat4& matrix, const glm::vec4& color) {
  Entry e{color, matrix, OutOfSight(matrix), true};
  IsNeedUpdate = true;
  if (!free_.empty()) {
    auto lowest = std::min_element(free_.begin(), free_.end());
    int id = *lowest;
    free_.erase(lowest);
    entries_[id] = e;
    return id;
  }
  entries_.push_back(e);
  return static_cast<int>(entries_.size()) - 1;
}

// The slot stays in the table, which keeps other ids valid. Valid rejects a second removal, so an
// id cannot enter the free list twice.
bool BuffMgr::RemoveTransform(int id) {
  if (!Valid(id)) return false;
  entries_[id].live = false;
  free_.push_back(id);
  IsNeedUpdate = true;
  return true;
}

bool BuffMgr::UpdateTransfom(int id, const glm::mat4& matrix) {
  if (!Valid(id)) return false;
  entries_[id].matrix = matrix;
  IsNeedUpdate = true;
  return true;
}

// Swaps which mesh is seen by moving the other one's matrix out of sight. An unknown or removed id
// changes nothing and returns false.
bool BuffMgr::ChangeMesh(int id, const glm::mat4& matrix, bool isFinish) {
  if (!Valid(id)) return false;
  entries_[id].matrix = isFinish ? OutOfSight(matrix) : matrix;
  entries_[id].finishMatrix = isFinish ? matrix : OutOfSight(matrix);
  IsNeedUpdate = true;
  return true;
}

int BuffMgr::LiveCount() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.live; }));
}

void BuffMgr::RemoveBuffers() {
  // Event must be the same as when the buffers were added, as the camera is asked to remove them
  // by that event.
  if (eng::Camera* camera = mainCamera.Get()) {
    for (const auto& b : mBuffers) camera->RemoveCommandBuffer(Event, b);
  }
  mBuffers.clear();
}

void BuffMgr::RebuildIfNeeded() {
  if (!IsNeedUpdate) return;
  IsNeedUpdate = false;
  RemoveBuffers();
  if (mMatrix44.size() < 1023) Init();
  Record(mMesh, false);
  Record(mFinishMesh, true);
}

// Packs the live entries into batches. For 2500 of them there are two full batches of 1022, named
// "0" and "1", and "other" with the remaining 456. The counts are set even when mesh or material
// is absent and nothing is drawn.
void BuffMgr::Record(const std::shared_ptr<const eng::Mesh>& mesh, bool finish) {
  std::vector<const Entry*> live;
  for (const auto& e : entries_) {
    if (e.live) live.push_back(&e);
  }
  const int n = static_cast<int>(live.size());
  bacth_count = n / max_batch_count;
  other_count = n % max_batch_count;
  if (!mesh || !mMat) return;
  auto& matrices = finish ? mFinishMatrix44 : mMatrix44;
  auto record = [&](const std::string& name, int first, int count) {
    for (int i = 0; i < count; ++i) {
      matrices[i] = finish ? live[first + i]->finishMatrix : live[first + i]->matrix;
      mColors[i] = live[first + i]->color;
    }
    block.Clear();
    block.SetVectorArray("_Color", std::vector<glm::vec4>(mColors.begin(), mColors.begin() + count));
    auto buffer = std::make_shared<eng::CommandBuffer>(name);
    buffer->DrawMeshInstanced(mesh, 0, mMat, 0, matrices.data(), count, &block);
    mBuffers.push_back(buffer);
    if (eng::Camera* camera = mainCamera.Get()) camera->AddCommandBuffer(Event, buffer);
  };
  for (int b = 0; b < bacth_count; ++b) record(std::to_string(b), b * max_batch_count, max_batch_count);
  if (other_count > 0) record("other", bacth_count * max_batch_count, other_count);
}
