/*
 * Finds a canvas's place among nested canvases and converts points between screen and world. Both
 * rest on walks up the transform parents: conversions use the topmost canvas's space and camera,
 * while sorting looks for the nearest canvas that sorts alone. Activation registers the canvas
 * with UiSystem, and only destruction takes it out again.
 */
#include "engine/ui/Canvas.h"

#include <cmath>
#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateFields.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UiSystem.h"

namespace eng {

PIXOLET_REGISTER_COMPONENT(Canvas, "UI.Canvas")

void Canvas::SetPlaneDistance(float d) {
  planeDistance_ = std::isfinite(d) ? d : 0.0f;
  ++version_;
}

bool Canvas::IsRoot() const {
  for (Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
    if (t->Object().GetComponent<Canvas>()) return false;
  }
  return true;
}

// Each canvas found higher up replaces the last, so the topmost wins; without one above, the
// canvas is its own root.
Canvas* Canvas::RootCanvas() {
  Canvas* root = this;
  for (Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
    if (Canvas* c = t->Object().GetComponent<Canvas>()) root = c;
  }
  return root;
}

// If neither this canvas nor an ancestor sorts alone, its own order is used.
int Canvas::EffectiveOrder() {
  if (SortsAlone()) return sortingOrder_;
  for (Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
    if (Canvas* c = t->Object().GetComponent<Canvas>(); c && c->SortsAlone()) return c->sortingOrder_;
  }
  return sortingOrder_;
}

bool Canvas::WorldToScreen(const glm::vec3& world, glm::vec2& screen) const {
  Canvas* root = const_cast<Canvas*>(this)->RootCanvas();
  if (root->space_ == CanvasSpace::Overlay) {
    screen = glm::vec2(world);
    return true;
  }
  Camera* camera = root->GetCamera();
  if (!camera) return false;
  screen = glm::vec2(camera->WorldToScreenPoint(world));
  return true;
}

bool Canvas::ScreenToWorld(const glm::vec2& screen, glm::vec3& world) const {
  Canvas* root = const_cast<Canvas*>(this)->RootCanvas();
  if (root->space_ == CanvasSpace::Overlay) {
    // In overlay space x and y are already screen coordinates, so only the depth has to come from
    // the root.
    world = glm::vec3(screen, root->GetTransform().Position().z);
    return true;
  }
  Camera* camera = root->GetCamera();
  if (!camera) return false;
  const Ray ray = camera->ScreenPointToRay(screen);
  const glm::vec3 normal = root->GetTransform().Forward();
  const float facing = glm::dot(ray.direction, normal);
  // A ray almost parallel to the canvas plane has no usable hit, and the division below would blow
  // up.
  if (std::abs(facing) < 1e-6f) return false;
  // Distance along the ray to the plane: a root 10 units ahead, faced straight on, gives 10 / 1 =
  // 10. A negative result lies behind the ray's origin.
  const float distance = glm::dot(root->GetTransform().Position() - ray.origin, normal) / facing;
  if (distance < 0) return false;
  world = ray.At(distance);
  return true;
}

void Canvas::ReadFields(TemplateFields& f) {
  std::string space;
  // Any text other than "Camera" selects overlay.
  if (f.Read("renderMode", space)) space_ = space == "Camera" ? CanvasSpace::Camera : CanvasSpace::Overlay;
  f.Read("planeDistance", planeDistance_);
  f.Read("sortingOrder", sortingOrder_);
  f.Read("overrideSorting", overrideSorting_);
  f.ComponentRef("camera", camera_);
  // The field is read straight into the member, bypassing the setter's check for finite values.
  if (!std::isfinite(planeDistance_)) planeDistance_ = 0.0f;
}

void Canvas::OnActivated() {
  UiSystem::Get().AddCanvas(this);
  registered_ = true;
}

void Canvas::OnDeactivated() {
  // Kept in the list: a disabled canvas is still laid out.
}

void Canvas::OnDestroyed() {
  if (registered_) UiSystem::Get().RemoveCanvas(this);
  registered_ = false;
}

// The search starts at the object itself, so an object carrying a canvas gets its own; null means
// there is none up to the top.
Canvas* CanvasOf(const SceneObject& object) {
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    if (Canvas* c = t->Object().GetComponent<Canvas>()) return c;
  }
  return nullptr;
}

}  // namespace eng
