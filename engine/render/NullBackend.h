#pragma once
// The backend of headless runs and tests: draws nothing and, when a test asks
// for it, records what it was asked to draw in the last frame. Texture uploads
// are always counted as a GPU backend would make them: once per changed version.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace eng {

struct DrawRecord {
  const Camera* camera = nullptr;
  std::string cameraName;
  const RenderTarget* target = nullptr;
  const SceneObject* object = nullptr;
  uint64_t objectId = 0;
  std::string objectName;
  const Mesh* mesh = nullptr;
  std::string meshName;
  int submesh = 0;
  const Material* material = nullptr;
  std::string materialName;
  std::string shader;
  int pass = 0;
  PropertyBlock block;  // the renderer's overrides at draw time
  glm::mat4 model{1.0f};
  int instanceCount = 0;  // 0: not instanced
  std::vector<glm::mat4> instances;
  int sortingOrder = 0;
  int run = -1;  // the run of the frame it was drawn in (see FrameRecord::runs)

  // The value the shader would see: the block's, else the material's.
  float Float(const std::string& name, float fallback = 0.0f) const;
  glm::vec4 Vector(const std::string& name, const glm::vec4& fallback = glm::vec4(0.0f)) const;
  glm::vec4 Color(const std::string& name = "_Color") const { return Vector(name, glm::vec4(1.0f)); }
};

struct ClearRecord {
  const RenderTarget* target = nullptr;
  glm::vec4 color{0.0f};
};

struct FrameRecord {
  std::vector<CameraView> cameras;
  std::vector<DrawRecord> draws;
  std::vector<ClearRecord> clears;
  // Draws per run handed over together (one instanced draw under OpenGL).
  std::vector<int> runs;
  int textureUploads = 0;

  // Draws of one camera / of one object.
  std::vector<const DrawRecord*> DrawsOf(const Camera* camera) const;
  std::vector<const DrawRecord*> DrawsOfObject(const SceneObject* object) const;
  bool Drew(const SceneObject* object) const { return !DrawsOfObject(object).empty(); }
};

class NullBackend : public RenderBackend {
 public:
  const char* Name() const override { return "null"; }
  bool DrawsPixels() const override { return false; }
  bool NeedsEveryItem() const override { return recording_; }
  void BeginFrame(glm::ivec2 screenSize, const SceneLighting& lighting) override;
  void BeginCamera(const CameraView& view) override;
  void Draw(const DrawItem& item) override;
  // Records the run's draws one by one; counts as one draw call, as OpenGL makes it.
  int DrawRun(const DrawItem* items, size_t count) override;
  void EndCamera() override {}
  void EndFrame() override;
  void ClearTarget(RenderTarget* target, const glm::vec4& color) override;
  bool ReadPixels(RenderTarget* target, int& width, int& height, std::vector<uint8_t>& rgba) override {
    return false;
  }
  void ReleaseTarget(const RenderTarget* target) override {}

  // The frame being drawn and the last one finished.
  const FrameRecord& Current() const { return current_; }
  const FrameRecord& LastFrame() const { return last_; }
  uint64_t FramesEnded() const { return framesEnded_; }
  // Uploads of one texture since the backend was made.
  int UploadsOf(const void* texture) const;
  // Recording is off until a test asks for it: a headless run keeps nothing.
  void SetRecording(bool on) { recording_ = on; }
  bool Recording() const { return recording_; }

 private:
  void CountUploads(const ShaderProperties& properties);
  void Record(const DrawItem& item, int run);

  FrameRecord current_, last_;
  CameraView view_;
  uint64_t framesEnded_ = 0;
  bool recording_ = false;
  std::unordered_map<const void*, uint64_t> uploadedVersion_;
  std::unordered_map<const void*, int> uploadCount_;
};

}  // namespace eng
