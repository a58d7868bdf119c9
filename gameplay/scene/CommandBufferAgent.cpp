#include "gameplay/scene/CommandBufferAgent.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace {
auto Log() {
  static auto log = eng::GetLogger("CommandBufferAgent");
  return log;
}
}  // namespace

CommandBufferAgent::CommandBufferAgent(std::string name, std::shared_ptr<const eng::Mesh> mesh,
                                       std::shared_ptr<eng::Material> material,
                                       std::vector<CameraEventAndPass> eventsAndPasses)
    : m_Name(std::move(name)),
      m_Mesh(std::move(mesh)),
      m_Mat(std::move(material)),
      m_CameraEventAndPasses(std::move(eventsAndPasses)) {}

void CommandBufferAgent::Init() {
  RemoveCommandBuffers();
  m_Matrixs.assign(kStagingSize, glm::mat4(1.0f));
  m_MatrixDatas.assign(kStagingSize, MatrixData{});
  m_CacheMatrixList.clear();
  liveSlots_.clear();
  freeSlots_.clear();
  live_ = 0;
  m_ActiveMatrixList.clear();
  m_BufferDict.clear();
  m_Block.Clear();
  m_Camera = eng::Camera::Main();
  m_BacthCount = m_OtherCount = 0;
  m_IsNeedUpdate = false;
}

int CommandBufferAgent::AddTransform(const MatrixData& matrixData) {
  int id;
  if (!freeSlots_.empty()) {
    // Lowest free id first, so reuse is predictable.
    auto lowest = std::min_element(freeSlots_.begin(), freeSlots_.end());
    id = *lowest;
    freeSlots_.erase(lowest);
    m_CacheMatrixList[id] = matrixData;
    liveSlots_[id] = true;
  } else {
    id = static_cast<int>(m_CacheMatrixList.size());
    m_CacheMatrixList.push_back(matrixData);
    liveSlots_.push_back(true);
  }
  ++live_;
  m_IsNeedUpdate = true;
  return id;
}

bool CommandBufferAgent::RemoveTransform(int id) {
  if (id < 0 || id >= static_cast<int>(liveSlots_.size()) || !liveSlots_[id]) return false;
  liveSlots_[id] = false;
  m_CacheMatrixList[id] = MatrixData{};
  freeSlots_.push_back(id);
  --live_;
  m_IsNeedUpdate = true;
  return true;
}

bool CommandBufferAgent::UpdateTransfom(int id, bool active) {
  if (id < 0 || id >= static_cast<int>(liveSlots_.size()) || !liveSlots_[id]) return false;
  m_CacheMatrixList[id].active = active;
  m_IsNeedUpdate = true;
  return true;
}

bool CommandBufferAgent::UpdateTransfom(int id, const glm::mat4& matrix) {
  if (id < 0 || id >= static_cast<int>(liveSlots_.size()) || !liveSlots_[id]) return false;
  m_CacheMatrixList[id].matrix = matrix;
  m_IsNeedUpdate = true;
  return true;
}

const MatrixData* CommandBufferAgent::Find(int id) const {
  if (id < 0 || id >= static_cast<int>(liveSlots_.size()) || !liveSlots_[id]) return nullptr;
  return &m_CacheMatrixList[id];
}

void CommandBufferAgent::RemoveCommandBuffers() {
  for (auto& [event, list] : m_BufferDict) {
    if (eng::Camera* camera = m_Camera.Get()) {
      for (const auto& buffer : list) camera->RemoveCommandBuffer(event, buffer);
    }
    list.clear();
  }
}

void CommandBufferAgent::RebuildIfNeeded(bool force) {
  if (!force && !m_IsNeedUpdate) return;
  m_IsNeedUpdate = false;
  Rebuild();
}

void CommandBufferAgent::FillInstanceArrays(const MatrixData* staged, int count, eng::PropertyBlock& block) {
  // Names in first-seen order; every array is as long as the batch so entry i
  // always belongs to instance i.
  std::map<std::string, std::vector<glm::vec4>> vectors;
  std::map<std::string, std::vector<float>> floats;
  for (int i = 0; i < count; ++i) {
    for (const auto& v : staged[i].vectorDatas) {
      auto& list = vectors[v.name];
      list.resize(count, glm::vec4(0.0f));
      list[i] = v.vector;
    }
    for (const auto& f : staged[i].floatDatas) {
      auto& list = floats[f.name];
      list.resize(count, 0.0f);
      list[i] = f.floatValue;
    }
  }
  for (auto& [name, list] : vectors) block.SetVectorArray(name, std::move(list));
  for (auto& [name, list] : floats) block.SetFloatArray(name, std::move(list));
}

void CommandBufferAgent::Rebuild() {
  RemoveCommandBuffers();
  if (m_Matrixs.size() < kStagingSize) {
    m_Matrixs.assign(kStagingSize, glm::mat4(1.0f));
    m_MatrixDatas.assign(kStagingSize, MatrixData{});
  }
  m_ActiveMatrixList.clear();
  for (size_t id = 0; id < m_CacheMatrixList.size(); ++id) {
    if (liveSlots_[id] && m_CacheMatrixList[id].active) m_ActiveMatrixList.push_back(m_CacheMatrixList[id]);
  }
  const int n = static_cast<int>(m_ActiveMatrixList.size());
  m_BacthCount = n / MaxBatchCount;
  m_OtherCount = n % MaxBatchCount;
  if (!m_Mesh || !m_Mat) {
    if (n > 0) Log()->warn("agent {}: {} instances but no mesh or material", m_Name, n);
    return;
  }
  for (int b = 0; b < m_BacthCount; ++b) RecordBatch(std::to_string(b), b * MaxBatchCount, MaxBatchCount);
  if (m_OtherCount > 0) RecordBatch("other", m_BacthCount * MaxBatchCount, m_OtherCount);
}

void CommandBufferAgent::RecordBatch(const std::string& bufferName, int first, int count) {
  for (int i = 0; i < count; ++i) {
    m_MatrixDatas[i] = m_ActiveMatrixList[first + i];
    m_Matrixs[i] = m_MatrixDatas[i].matrix;
  }
  m_Block.Clear();
  FillInstanceArrays(m_MatrixDatas.data(), count, m_Block);
  // One buffer per event and pass, so each pass draws once at its own event.
  eng::Camera* camera = m_Camera.Get();
  for (const auto& pair : m_CameraEventAndPasses) {
    auto buffer = std::make_shared<eng::CommandBuffer>(bufferName);
    buffer->DrawMeshInstanced(m_Mesh, 0, m_Mat, pair.pass, m_Matrixs.data(), count, &m_Block);
    m_BufferDict[pair.cameraEvent].push_back(buffer);
    if (camera) camera->AddCommandBuffer(pair.cameraEvent, buffer);
  }
}
