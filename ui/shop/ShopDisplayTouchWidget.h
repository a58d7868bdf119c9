#pragma once
// Orbits the shop's display camera round its look centre: one-finger swipes
// that began on the display's touch area turn it (horizontally round and
// round, vertically between minV and maxV degrees); every frame the camera
// eases towards the angles and stands currentDistance from the centre, which
// it sees at the viewport point ViewOffset.
#include <glm/glm.hpp>

#include "engine/input/GestureRecognizer.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiEventHandlers.h"
#include "ui/window/IWidget.h"

class ShopDisplayTouchWidget : public eng::Component,
                               public IWidget,
                               public eng::PointerDownHandler,
                               public eng::PointerUpHandler {
 public:
  eng::Ref<eng::Camera> m_DisplayCamera;
  eng::Ref<eng::SceneObject> LookCenter;
  float verticalRotateSpeed = 5000.0f;
  float horizontalRotateSpeed = 5000.0f;
  float currentDistance = 2.0f;
  float currentVerticalAngle = 50.0f;
  float currentHorizontalAngle = 0.0f;
  glm::vec2 ViewOffset{0.5f, 0.65f};
  float minV = 35.0f;
  float maxV = 85.0f;
  bool m_IsRightZone = false;

  void OnTouchDown() { m_IsRightZone = true; }
  void OnTouchUp() { m_IsRightZone = false; }
  void Load(const std::vector<std::any>& param) override;
  void Unload() override;
  // A swipe report of the gesture recogniser (public for tests).
  void OnSwipe(const eng::Gesture& gesture);
  // Places the camera at once (no easing), as after a long settle.
  void SnapCamera();

  void OnPointerDown(const eng::UiPointer&) override { OnTouchDown(); }
  void OnPointerUp(const eng::UiPointer&) override { OnTouchUp(); }
  void ReadFields(eng::TemplateFields& fields) override;

 protected:
  void OnActivated() override { Load({}); }
  void OnDeactivated() override { Unload(); }
  void OnDestroyed() override { Unload(); }
  void OnUpdate() override;

 private:
  void PlaceCamera(float t);
  eng::GestureRecognizer::Token token_ = 0;
};
