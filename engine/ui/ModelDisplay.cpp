/*
 * Builds a private stage and camera on first request and hands the camera's render target to the
 * RawImage on the same object. Stage() and Show() both go through Build(), while the activation
 * hooks only switch a stage that already exists. A slot number from a set shared by all displays
 * decides where the stage stands, and OnDestroyed() gives it back.
 */
#include "engine/ui/ModelDisplay.h"

#include <algorithm>
#include <set>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateFields.h"
#include "engine/ui/RawImage.h"

namespace eng {

PIXOLET_REGISTER_COMPONENT(ModelDisplay, "UI.ModelDisplay")

namespace {

// Stage slots in use, so two displays never share a stage.
std::set<int>& Slots() {
  static std::set<int> slots;
  return slots;
}

// Takes the lowest free number, so a slot given back is used again: with 0 and 2 taken, the next
// display gets 1.
int TakeSlot() {
  int slot = 0;
  while (Slots().count(slot)) ++slot;
  Slots().insert(slot);
  return slot;
}

}  // namespace

void ModelDisplay::ReadFields(TemplateFields& f) {
  f.Read("pixels", pixels);
  f.Read("layer", layer);
  f.Read("fieldOfView", fieldOfView);
  f.Read("distance", distance);
  f.Read("pitch", pitch);
  f.Read("background", background);
}

void ModelDisplay::Build() {
  // Camera and target settings are read once here; changing them while the stage lives does not
  // alter the built camera.
  if (stage_.Get()) return;
  if (slot_ < 0) slot_ = TakeSlot();
  // Slot 2 stands at x = 10000 + 200 * 2 = 10400.
  const glm::vec3 centre(kStageOrigin + kStageSpacing * static_cast<float>(slot_), 0.0f, 0.0f);
  auto* stage = SceneObject::Create("ModelDisplayStage");
  stage->GetTransform().SetPosition(centre);
  stage->SetLayer(layer);
  stage_ = stage;

  auto* camObj = SceneObject::Create("ModelDisplayCamera", stage);
  // Looks at the centre from `distance` away, tilted down by `pitch`.
  const glm::quat look = glm::quat(glm::radians(glm::vec3(pitch, 0.0f, 0.0f)));
  camObj->GetTransform().SetRotation(look);
  // With pitch 20 and distance 6 the camera sits about 2.05 above the centre and 5.64 back along
  // z.
  camObj->GetTransform().SetPosition(centre - look * glm::vec3(0.0f, 0.0f, distance));
  auto* cam = camObj->AddComponent<Camera>();
  cam->SetCullingMask(LayerMask::Of({layer}));
  cam->SetFieldOfView(fieldOfView);
  // The far plane grows with the distance (6 gives 24), so the model stays inside it when the
  // camera is moved back.
  cam->SetClipPlanes(0.1f, distance * 4.0f);
  cam->SetClearFlags(ClearFlags::SolidColor);
  cam->SetBackgroundColor(background);
  // After the board's cameras; the image shows what it drew last.
  cam->SetDepth(50.0f);
  // A zero or negative size from a template becomes one pixel.
  const glm::ivec2 size = glm::max(pixels, glm::ivec2(1));
  target_ = RenderTarget::Create(size.x, size.y, 24, "ModelDisplay");
  cam->SetTarget(target_);
  camera_ = cam;
  if (auto* image = Object().GetComponent<RawImage>()) image->SetTarget(target_);
}

Camera* ModelDisplay::DisplayCamera() const { return camera_.Get(); }

SceneObject* ModelDisplay::Stage() {
  Build();
  return stage_.Get();
}

void ModelDisplay::Show(SceneObject* model) {
  if (!model) return;
  SceneObject* stage = Stage();
  model->SetParent(stage, false);
  model->GetTransform().SetLocalPosition(glm::vec3(0.0f));
  // The camera draws this one layer, so children left on another layer would be missing from the
  // picture.
  model->SetLayerRecursively(layer);
}

void ModelDisplay::OnActivated() {
  if (stage_.Get()) stage_->SetActive(true);
}

void ModelDisplay::OnDeactivated() {
  if (stage_.Get()) stage_->SetActive(false);
}

void ModelDisplay::OnDestroyed() {
  if (SceneObject* stage = stage_.Get()) Destroy(stage);
  stage_ = nullptr;
  camera_ = nullptr;
  target_.reset();
  if (slot_ >= 0) Slots().erase(slot_);
  // With no slot held, a repeated call cannot free a number that another display has taken since.
  slot_ = -1;
}

}  // namespace eng
