#pragma once
// The older single-purpose instanced drawer: one bead mesh and its finished
// mesh, per-instance "_Color". Kept beside the agents; nothing in the game
// calls it. Ids stay valid when another instance is removed.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "core/singleton/Singleton.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ShaderProperties.h"

class BuffMgr : public Singleton<BuffMgr> {
 public:
  static constexpr int max_batch_count = 1022;
  // Moves an instance out of sight (10000 units up).
  static glm::mat4 OutOfSight(const glm::mat4& matrix);

  std::shared_ptr<const eng::Mesh> mMesh, mFinishMesh;
  std::shared_ptr<eng::Material> mMat;
  eng::CameraEvent Event = eng::CameraEvent::AfterOpaque;
  bool IsNeedUpdate = false;
  bool IsFinishing = false;

  void Init();
  int AddTransform(const glm::mat4& matrix, const glm::vec4& color);
  bool RemoveTransform(int id);
  bool UpdateTransfom(int id, const glm::mat4& matrix);
  bool ChangeMesh(int id, const glm::mat4& matrix, bool isFinish);
  void BtnUpdate() { IsNeedUpdate = true; }
  void RebuildIfNeeded();

  int LiveCount() const;
  int BatchCount() const { return bacth_count; }
  int OtherCount() const { return other_count; }
  const std::vector<std::shared_ptr<eng::CommandBuffer>>& Buffers() const { return mBuffers; }

 protected:
  void OnEndOfFrame() override { RebuildIfNeeded(); }
  void OnDestroyed() override { RemoveBuffers(); }

 private:
  struct Entry {
    glm::vec4 color{1.0f};
    glm::mat4 matrix{1.0f};
    glm::mat4 finishMatrix{1.0f};
    bool live = false;
  };
  bool Valid(int id) const { return id >= 0 && id < static_cast<int>(entries_.size()) && entries_[id].live; }
  void RemoveBuffers();
  void Record(const std::shared_ptr<const eng::Mesh>& mesh, bool finish);

  eng::Ref<eng::Camera> mainCamera;
  std::vector<glm::mat4> mMatrix44, mFinishMatrix44;
  std::vector<glm::vec4> mColors;
  std::vector<std::shared_ptr<eng::CommandBuffer>> mBuffers;
  eng::PropertyBlock block;
  std::vector<Entry> entries_;  // cache_colors, cache_matrix, cache_finish_matrix by id
  std::vector<int> free_;
  int bacth_count = 0;
  int other_count = 0;
};
