#pragma once
// One named draw agent: the transforms of many identical objects (beads or
// tiles) drawn with instanced draws from the main camera's command buffers, with
// per-instance vectors and floats. An instance's id never changes while it
// lives; a removed id's slot is handed to a later AddTransform.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/InstanceSet.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ShaderProperties.h"
#include "engine/scene/SceneObject.h"

struct VectorData {
  std::string name;
  glm::vec4 vector{0.0f};
};

struct FloatData {
  std::string name;
  float floatValue = 0.0f;
};

struct ColorData {
  std::string name;
  glm::vec4 color{1.0f};
};

struct MatrixData {
  glm::mat4 matrix{1.0f};
  bool active = true;
  std::vector<VectorData> vectorDatas;
  std::vector<FloatData> floatDatas;
};

struct CameraEventAndPass {
  eng::CameraEvent cameraEvent = eng::CameraEvent::AfterOpaque;
  int pass = 0;
};

class CommandBufferAgent {
 public:
  static constexpr int MaxBatchCount = 1022;

  CommandBufferAgent() = default;
  CommandBufferAgent(std::string name, std::shared_ptr<const eng::Mesh> mesh, std::shared_ptr<eng::Material> material,
                     std::vector<CameraEventAndPass> eventsAndPasses = {CameraEventAndPass{}});

  const std::string& Name() const { return m_Name; }

  void Init();
  // Appends an instance; returns its id. A rebuild is due.
  int AddTransform(const MatrixData& matrixData);
  // False for an id that names no live instance. Other ids stay as they were.
  bool RemoveTransform(int id);
  bool UpdateTransfom(int id, bool active);
  bool UpdateTransfom(int id, const glm::mat4& matrix);
  void ForceUpdate() { m_Instances.MarkChanged(); }
  bool IsNeedUpdate() const { return m_Instances.IsChanged(); }
  void RemoveCommandBuffers();
  // Rebuilds the buffers when due (or always with force).
  void RebuildIfNeeded(bool force = false);

  // Read access for callers and tests.
  const eng::InstanceData* Find(int id) const { return m_Instances.Find(id); }
  int LiveCount() const { return static_cast<int>(m_Instances.LiveCount()); }
  int BatchCount() const { return m_BacthCount; }
  int OtherCount() const { return m_OtherCount; }
  // The active instances in id order, as the last rebuild drew them.
  const std::vector<eng::InstanceData>& ActiveList() const { return m_ActiveMatrixList; }
  const std::map<eng::CameraEvent, std::vector<std::shared_ptr<eng::CommandBuffer>>>& Buffers() const {
    return m_BufferDict;
  }
  eng::Camera* AttachedCamera() const { return m_Camera.Get(); }
  // Moves the buffers to another camera at the next rebuild.
  void SetCamera(eng::Camera* camera) {
    RemoveCommandBuffers();
    m_Camera = camera;
    m_Instances.MarkChanged();
  }

 private:
  void Rebuild();
  void RecordBatch(const std::string& bufferName, const eng::InstanceSet::Batch& batch);

  std::string m_Name;
  std::shared_ptr<const eng::Mesh> m_Mesh;
  std::shared_ptr<eng::Material> m_Mat;
  std::vector<CameraEventAndPass> m_CameraEventAndPasses;
  eng::Ref<eng::Camera> m_Camera;  // empty once the camera is destroyed
  // Ids, slots, the free list and the change flag (a rebuild is due).
  eng::InstanceSet m_Instances;
  std::vector<eng::InstanceData> m_ActiveMatrixList;
  std::map<eng::CameraEvent, std::vector<std::shared_ptr<eng::CommandBuffer>>> m_BufferDict;
  int m_BacthCount = 0;
  int m_OtherCount = 0;
};
