#pragma once
// Draws every enabled camera once per frame, in depth order, through the
// installed backend (the null backend until a window installs OpenGL). Keeps
// the lists of cameras and renderers, the active render target, captures and
// screenshots.
#include "engine/base/IndexedList.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/RenderBackend.h"

namespace eng {

class MeshRenderer;
class DetailLevels;
class SortingGroup;
class NullBackend;
struct RgbaImage;

class RenderSystem {
 public:
  static RenderSystem& Get();

  // Replaces the backend (null: a fresh null backend).
  void SetBackend(std::unique_ptr<RenderBackend> backend);
  RenderBackend& Backend() { return *backend_; }
  // The backend when it is the null one, else null.
  NullBackend* Null();

  // Adds RenderFrame as a frame-loop render hook (once per call).
  void InstallRenderHook();
  // Draws every camera and shows the frame.
  void RenderFrame();
  uint64_t FramesDrawn() const { return framesDrawn_; }
  int LastFrameDrawCalls() const { return lastDrawCalls_; }

  glm::ivec2 ScreenSize() const { return screenSize_; }
  void SetScreenSize(glm::ivec2 size);
  SceneLighting& Lighting() { return lighting_; }

  // The target draws without a camera go to (immediate draws); null: the screen.
  const std::shared_ptr<RenderTarget>& ActiveTarget() const { return activeTarget_; }
  void SetActiveTarget(std::shared_ptr<RenderTarget> target) { activeTarget_ = std::move(target); }

  // Draws one camera into a width x height image now, first cleared to transparent
  // (the camera clears depth only). The camera's target and clear flags and the
  // active target are restored afterwards. False when the backend has no pixels.
  bool Capture(Camera& camera, int width, int height, RgbaImage& out);
  // The last frame shown; false when none was drawn or the backend has no pixels.
  bool ReadLastFrame(RgbaImage& out);

  // A draw inside a camera's after-render notice (or an open capture); false
  // with a log line elsewhere.
  bool DrawMeshNow(const Mesh& mesh, const Material& material, const glm::mat4& matrix, int pass = 0,
                   const ShaderProperties* block = nullptr);

  // Registration (components do this themselves).
  void AddRenderer(MeshRenderer* r);
  void RemoveRenderer(MeshRenderer* r);
  void AddCamera(Camera* c);
  void RemoveCamera(Camera* c);
  void AddDetailLevels(DetailLevels* d);
  void RemoveDetailLevels(DetailLevels* d);
  void AddSortingGroup(SortingGroup* g) { ++sortingGroups_; }
  void RemoveSortingGroup(SortingGroup* g) { --sortingGroups_; }
  void OnTargetReleased(const RenderTarget* target);

  // Work run at fixed points of every frame drawn, in the order added: before
  // the first camera, and after the last one straight onto the screen (the
  // interface overlay). Returns an id for RemoveFramePass.
  enum class FramePoint { BeforeCameras, AfterCameras };
  using FramePass = std::function<void(RenderBackend& backend)>;
  int AddFramePass(FramePoint point, FramePass pass);
  void RemoveFramePass(int id);

  std::vector<Camera*> CamerasInDepthOrder() const;
  size_t RendererCount() const { return renderers_.size(); }

  // Tests: null backend, default screen, nothing pending.
  void ResetForTests();

 private:
  RenderSystem();
  struct Queued;
  void DrawCamera(Camera& camera, RenderTarget* overrideTarget);
  void RunBuffers(const Camera& camera, CameraEvent event);
  CameraView ViewOf(const Camera& camera, RenderTarget* target) const;

  std::unique_ptr<RenderBackend> backend_;
  IndexedList<MeshRenderer> renderers_;
  std::vector<Camera*> cameras_;
  IndexedList<DetailLevels> detailLevels_;
  int sortingGroups_ = 0;
  glm::ivec2 screenSize_{720, 1280};
  SceneLighting lighting_;
  std::shared_ptr<RenderTarget> activeTarget_;
  uint64_t framesDrawn_ = 0;
  int drawCalls_ = 0;
  int lastDrawCalls_ = 0;
  bool inCamera_ = false;
  bool inFrame_ = false;
  std::vector<uint8_t> scratch_;
  struct PassEntry {
    int id;
    FramePoint point;
    FramePass pass;
  };
  std::vector<PassEntry> framePasses_;
  int nextPassId_ = 1;
  void RunFramePasses(FramePoint point);
};

// Writes the last frame drawn to a PNG file (before the first frame: right after
// it). False, writing nothing, when the backend draws no pixels (headless) or
// the file could not be written; error (when given) says which.
bool RequestScreenshot(const std::string& path, std::string* error = nullptr);

}  // namespace eng
