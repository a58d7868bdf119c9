/*
 * Keeps a set of instances and turns the active ones into instanced draws in command buffers on a
 * camera. Adding, removing and updating go to the instance set alone; RebuildIfNeeded later drops
 * the old buffers, asks the set for batches and records each batch once per event and pass. The
 * camera comes from Init or SetCamera, and without one the buffers are recorded but attached
 * nowhere.
 */
#include "gameplay/scene/CommandBufferAgent.h"

#include "engine/base/Log.h"

namespace {
auto Log() {
  static auto log = eng::GetLogger("CommandBufferAgent");
  return log;
}

eng::InstanceData ToInstance(const MatrixData& data) {
  eng::InstanceData out;
  out.matrix = data.matrix;
  out.active = data.active;
  out.vectors.reserve(data.vectorDatas.size());
  for (const auto& v : data.vectorDatas) out.vectors.emplace_back(v.name, v.vector);
  out.floats.reserve(data.floatDatas.size());
  for (const auto& f : data.floatDatas) out.floats.emplace_back(f.name, f.floatValue);
  return out;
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
  // The buffers go first, while m_Camera still names the camera they were added to.
  RemoveCommandBuffers();
  m_Instances.Clear();
  m_Instances.ClearChanged();
  m_ActiveMatrixList.clear();
  m_BufferDict.clear();
  m_Camera = eng::Camera::Main();
  m_BacthCount = m_OtherCount = 0;
}

int CommandBufferAgent::AddTransform(const MatrixData& matrixData) { return m_Instances.Add(ToInstance(matrixData)); }

bool CommandBufferAgent::RemoveTransform(int id) { return m_Instances.Remove(id); }

bool CommandBufferAgent::UpdateTransfom(int id, bool active) { return m_Instances.SetActive(id, active); }

bool CommandBufferAgent::UpdateTransfom(int id, const glm::mat4& matrix) { return m_Instances.SetMatrix(id, matrix); }

void CommandBufferAgent::RemoveCommandBuffers() {
  for (auto& [event, list] : m_BufferDict) {
    // Once the camera is destroyed there is nothing to detach from, and just the agent's own lists
    // are emptied.
    if (eng::Camera* camera = m_Camera.Get()) {
      for (const auto& buffer : list) camera->RemoveCommandBuffer(event, buffer);
    }
    list.clear();
  }
}

void CommandBufferAgent::RebuildIfNeeded(bool force) {
  if (!force && !m_Instances.IsChanged()) return;
  // The flag goes down even when Rebuild stops for want of a mesh or material, so the warning
  // comes once per change and not at each call.
  m_Instances.ClearChanged();
  Rebuild();
}

void CommandBufferAgent::Rebuild() {
  RemoveCommandBuffers();
  const std::vector<eng::InstanceSet::Batch> batches = m_Instances.BuildBatches(MaxBatchCount);
  m_ActiveMatrixList.clear();
  for (const auto& batch : batches) {
    // These are copies, so ActiveList still shows what was drawn after instances change.
    for (int id : batch.ids) m_ActiveMatrixList.push_back(*m_Instances.Find(id));
  }
  const int n = static_cast<int>(m_ActiveMatrixList.size());
  // 2500 active instances make batches of 1022, 1022 and 456: the count is 2, the rest 456 and the
  // buffers are named "0", "1" and "other". Exactly 2044 leave no "other".
  m_BacthCount = n / MaxBatchCount;
  m_OtherCount = n % MaxBatchCount;
  if (!m_Mesh || !m_Mat) {
    if (n > 0) Log()->warn("agent {}: {} instances but no mesh or material", m_Name, n);
    return;
  }
  // Full batches are named by their index, a last partial one "other".
  for (int b = 0; b < static_cast<int>(batches.size()); ++b) {
    RecordBatch(b < m_BacthCount ? std::to_string(b) : "other", batches[b]);
  }
}

void CommandBufferAgent::RecordBatch(const std::string& bufferName, const eng::InstanceSet::Batch& batch) {
  const int count = static_cast<int>(batch.matrices.size());
  // One buffer per event and pass, so each pass draws once at its own event.
  eng::Camera* camera = m_Camera.Get();
  for (const auto& pair : m_CameraEventAndPasses) {
    auto buffer = std::make_shared<eng::CommandBuffer>(bufferName);
    buffer->DrawMeshInstanced(m_Mesh, 0, m_Mat, pair.pass, batch.matrices.data(), count, &batch.block);
    // Kept under its event, because RemoveCommandBuffers must hand the camera the same buffer and
    // event again.
    m_BufferDict[pair.cameraEvent].push_back(buffer);
    if (camera) camera->AddCommandBuffer(pair.cameraEvent, buffer);
  }
}
