#pragma once
// Keeps every canvas; once per frame drawn it lays out the canvases that
// changed and rebuilds their draw lists, then draws camera-space canvases after
// their camera and overlays on top of everything. Answers which element is
// under a screen point (the reverse of the draw order). Main thread only.
//
// Draw order: camera-space roots (by camera depth, then far to near), then
// overlay roots by sorting order; within a root, its own content and its
// override-sorting canvases and interface particles by sorting layer and order,
// ties in hierarchy order.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/RenderBackend.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiDrawList.h"

namespace eng {

class Camera;
class Canvas;
class UiGraphic;

struct UiHit {
  SceneObject* object = nullptr;
  UiGraphic* graphic = nullptr;
  Canvas* canvas = nullptr;  // the root canvas
  glm::vec3 world{0.0f};
};

// One separately sorted part of a root canvas and what it draws.
struct UiLayer {
  Ref<Canvas> canvas;  // the root, or a nested canvas with override sorting
  int sortingLayer = 0;  // rank of the sorting layer (canvases: Default)
  int order = 0;
  UiDrawList list;
  std::vector<Ref<UiGraphic>> graphics;  // in draw order
};

struct UiStats {
  uint64_t layouts = 0;         // canvas trees laid out
  uint64_t drawListBuilds = 0;  // canvas trees whose draw lists were rebuilt
  int drawCalls = 0;            // batches drawn in the last frame
};

class UiSystem {
 public:
  static UiSystem& Get();

  // Adds the render system's passes (once). The start-up shell calls it.
  void Install();

  // Lays out changed canvases and rebuilds their draw lists (the frame's pass
  // calls it; tests may call it directly).
  void Update();
  // Places the rects from the root canvas down to object at once, for a control
  // that must know its size before this frame's layout pass.
  void LayOutNow(SceneObject& object);
  void DrawOverlays(RenderBackend& backend);
  void DrawCanvasesOf(const Camera& camera, RenderBackend& backend);

  // What is under a screen point, topmost first.
  std::vector<UiHit> RaycastAll(const glm::vec2& screen);
  SceneObject* Pick(const glm::vec2& screen);

  // The sorted parts of every drawn canvas, in draw order.
  std::vector<const UiLayer*> LayersInDrawOrder();
  const UiStats& Stats() const { return stats_; }

  // Registration (canvases do this themselves).
  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);

  // Forgets draw lists and counters (tests); canvases stay registered.
  void ResetForTests();

 private:
  UiSystem() = default;
  struct RootState;
  RootState& StateOf(Canvas* canvas);
  void PlaceRoot(Canvas& canvas);
  void Rebuild(Canvas& root, RootState& state);
  std::vector<Canvas*> RootsInDrawOrder();
  void DrawLayer(const UiLayer& layer, const glm::mat4& model, RenderBackend& backend);
  void WatchCamera(Camera* camera);

  std::vector<Canvas*> canvases_;
  std::vector<std::unique_ptr<RootState>> states_;
  std::vector<std::pair<Ref<Camera>, int>> watchedCameras_;
  UiStats stats_;
  bool installed_ = false;
};

}  // namespace eng
