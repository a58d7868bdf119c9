#pragma once
// A canvas is the root of a tree of interface elements (or, nested and with
// override sorting, a separately sorted part of one). A root canvas sizes its
// rect from the screen (through its scaler) and draws either as an overlay in
// screen pixels or on a plane in front of a camera. A disabled canvas is laid
// out but neither drawn nor hit.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace eng {

enum class CanvasSpace { Overlay, Camera };

class Canvas : public Component {
 public:
  CanvasSpace Space() const { return space_; }
  void SetSpace(CanvasSpace space) { space_ = space; ++version_; }
  Camera* GetCamera() const { return camera_.Get(); }
  void SetCamera(Camera* camera) { camera_ = Ref<Camera>(camera); ++version_; }
  float PlaneDistance() const { return planeDistance_; }
  void SetPlaneDistance(float d);
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; ++version_; }
  // A nested canvas sorts by its own order only with this on.
  bool OverrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool on) { overrideSorting_ = on; ++version_; }

  // No canvas above it (active or not, a canvas above owns this one).
  bool IsRoot() const;
  // The root canvas this one belongs to (itself for a root).
  Canvas* RootCanvas();
  // Whether this canvas sorts on its own: a root, or nested with override sorting.
  bool SortsAlone() const { return IsRoot() || overrideSorting_; }
  // The sorting order a nested canvas without override inherits.
  int EffectiveOrder();

  // Screen pixels (origin bottom left) of a point in world space, and back onto
  // the canvas plane; false when the canvas cannot map it (no camera).
  bool WorldToScreen(const glm::vec3& world, glm::vec2& screen) const;
  bool ScreenToWorld(const glm::vec2& screen, glm::vec3& world) const;

  // Screen size and scale of the last layout (root canvases).
  float ScaleFactor() const { return scaleFactor_; }
  uint64_t Version() const { return version_; }

  void ReadFields(TemplateFields& fields) override;

 protected:
  void OnActivated() override;
  void OnDeactivated() override;
  void OnDestroyed() override;

 private:
  friend class UiSystem;
  CanvasSpace space_ = CanvasSpace::Overlay;
  Ref<Camera> camera_;
  float planeDistance_ = 100.0f;
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  float scaleFactor_ = 1.0f;
  uint64_t version_ = 1;
  bool registered_ = false;
};

// The canvas an object draws in: the nearest canvas at or above it; null when none.
Canvas* CanvasOf(const SceneObject& object);

}  // namespace eng
