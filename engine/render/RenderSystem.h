#pragma once
// Draws every enabled camera once per frame, in depth order, through the
// installed backend (the null backend until a window installs OpenGL). Keeps
// the lists of cameras and renderers, the active render target, captures and
// screenshots.
//
// A camera draws only the renderers whose world box lies in its view (and on a
// layer of its culling mask). The boxes are kept up to date from what renderers
// report (a move of their transform, a new mesh or material), so a frame walks
// what is in view and what changed, not every renderer. Consecutive draws of
// one mesh with one material and draw state go to the backend as one run,
// which OpenGL draws instanced. Both can be switched off (the same image
// results); tests compare the two.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/base/IndexedList.h"
#include "engine/render/DrawQueue.h"
#include "engine/render/FarVersions.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/VisibilityGrid.h"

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
  // Draw calls the backend made in the last frame (a run drawn instanced is one).
  int LastFrameDrawCalls() const { return lastDrawCalls_; }
  // Triangles the renderers' draws asked for in the last frame.
  uint64_t LastFrameTriangles() const { return lastTriangles_; }

  // View culling and batching, both on unless switched off (tests, comparisons).
  void SetCulling(bool on) { culling_ = on; }
  bool Culling() const { return culling_; }
  void SetBatching(bool on) { batching_ = on; }
  bool Batching() const { return batching_; }
  // Objects a few pixels across drawn with a coarse stand-in of their mesh
  // (fewer triangles, pixels may differ slightly); off unless switched on.
  void SetCoarseStandIns(bool on) { coarseStandIns_ = on; }
  bool CoarseStandIns() const { return coarseStandIns_; }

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
  // A listed renderer's transform, mesh or materials changed.
  void RendererChanged(MeshRenderer* r);
  // A listed renderer was given another property block.
  void RendererBlockChanged(MeshRenderer* r);
  // A renderer's or a sorting group's order changed.
  void SortingChanged() { ++sortEpoch_; }
  void AddCamera(Camera* c);
  void RemoveCamera(Camera* c);
  // Detail levels that choose their level by the view.
  void AddDetailLevels(DetailLevels* d);
  void RemoveDetailLevels(DetailLevels* d);
  void AddSortingGroup(SortingGroup* g);
  void RemoveSortingGroup(SortingGroup* g);
  void SortingGroupsChanged() {
    ++groupEpoch_;
    ++sortEpoch_;
  }
  void OnTargetReleased(const RenderTarget* target);

  // Work run at fixed points of every frame drawn, in the order added: before
  // the first camera, and after the last one straight onto the screen (the
  // interface overlay). Returns an id for RemoveFramePass.
  enum class FramePoint { BeforeCameras, AfterCameras };
  using FramePass = std::function<void(RenderBackend& backend)>;
  int AddFramePass(FramePoint point, FramePass pass);
  void RemoveFramePass(int id);

  std::vector<Camera*> CamerasInDepthOrder() const;
  size_t RendererCount() const { return entryCount_; }
  // Renderers on the last camera's layers it had in view; for tests.
  size_t LastCameraVisible() const { return lastVisible_; }

  // Tests: null backend, default screen, culling and batching on, stand-ins off,
  // nothing pending.
  void ResetForTests();

 private:
  RenderSystem();
  struct Entry;
  struct CameraState;
  void DrawCamera(Camera& camera, RenderTarget* overrideTarget);
  void RunBuffers(const Camera& camera, CameraEvent event);
  CameraView ViewOf(const Camera& camera, RenderTarget* target) const;
  void UpdateDetailLevels(const Camera& camera, CameraState& state);
  void Refresh();
  void RefreshEntry(uint32_t slot);
  void Collect(const CameraView& view, uint32_t mask);
  void Queue(CameraState& state, const CameraView& view);
  DrawKey KeyOf(Entry& e, uint32_t submesh, const Material& material, const Mesh* mesh, bool transparent,
                const glm::vec3& eye);
  const Mesh* DrawnMesh(Entry& e, uint32_t slot, const Material& material, float pixelsPerUnit, bool orthographic,
                        const glm::vec3& eye);
  const SortingGroup* GroupOf(Entry& e);
  const Material* MaterialOf(Entry& e, uint32_t submesh);
  // eye: opaque groups may go nearest first; null keeps the queue's order.
  void DrawQueued(const DrawQueue& queue, const glm::vec3* eye);
  void DrawRunOf(const std::vector<QueueItem>& items, size_t begin, size_t end);

  std::unique_ptr<RenderBackend> backend_;
  // Entries by renderer slot, in chunks: a board's hundred thousand never move
  // or double. Holes are reused.
  Entry& At(uint32_t slot);
  uint32_t NewSlot();
  std::vector<std::unique_ptr<Entry[]>> chunks_;
  uint32_t slotCount_ = 0;
  std::vector<uint32_t> freeSlots_;
  size_t entryCount_ = 0;
  // What tells runs apart, by slot, apart from the entries: the draw pass reads
  // it in key order, and a small array stays in cache where entries would not.
  std::vector<uintptr_t> runWords_;
  void SetRunWord(uint32_t slot, uintptr_t word);
  std::vector<uint32_t> dirty_;
  // The mesh whose far versions the queue pass looked up last, and the answer.
  const Mesh* farMesh_ = nullptr;
  const FarVersions::List* farList_ = nullptr;
  VisibilityGrid grid_;
  uint64_t meshEdits_ = 0;
  std::vector<Camera*> cameras_;
  std::unordered_map<const Camera*, std::unique_ptr<CameraState>> cameraStates_;
  IndexedList<DetailLevels> detailLevels_;
  int sortingGroups_ = 0;
  uint32_t groupEpoch_ = 1;
  uint64_t sortEpoch_ = 1;      // orders and groups; with Material::QueueEdits, when kept keys go stale
  uint64_t refreshCount_ = 0;
  uint32_t visibleMark_ = 0;
  std::vector<uint32_t> visible_;
  std::vector<DrawItem> runScratch_;
  struct Group {
    size_t begin, end;
    float depth;  // its nearest draw's, at the middle of the depths the draw's box spans
  };
  std::vector<Group> groups_;
  size_t lastVisible_ = 0;
  bool culling_ = true;
  bool batching_ = true;
  bool coarseStandIns_ = false;
  glm::ivec2 screenSize_{720, 1280};
  SceneLighting lighting_;
  std::shared_ptr<RenderTarget> activeTarget_;
  uint64_t framesDrawn_ = 0;
  int drawCalls_ = 0;
  int lastDrawCalls_ = 0;
  uint64_t triangles_ = 0;
  uint64_t lastTriangles_ = 0;
  bool inCamera_ = false;
  bool inFrame_ = false;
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
