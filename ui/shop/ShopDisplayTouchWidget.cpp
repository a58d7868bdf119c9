/*
 * Turns swipes into two target angles and, each frame, eases the camera's rotation towards them
 * and works out its position again from that rotation. Swipes count only while a press that began
 * on the widget is held. The subscription follows the widget's active state through Load and
 * Unload.
 */
#include "ui/shop/ShopDisplayTouchWidget.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/base/Clock.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/TemplateFields.h"

void ShopDisplayTouchWidget::ReadFields(eng::TemplateFields& f) {
  f.Read("verticalRotateSpeed", verticalRotateSpeed);
  f.Read("horizontalRotateSpeed", horizontalRotateSpeed);
  f.Read("currentDistance", currentDistance);
  f.Read("currentVerticalAngle", currentVerticalAngle);
  f.Read("currentHorizontalAngle", currentHorizontalAngle);
  f.Read("ViewOffset", ViewOffset);
  f.Read("minV", minV);
  f.Read("maxV", maxV);
}

void ShopDisplayTouchWidget::Load(const std::vector<std::any>&) {
  // Load may come both from activation and from a caller; the token keeps it to one subscription,
  // or each swipe would turn the camera twice.
  if (token_) return;
  token_ = eng::GestureRecognizer::Get().Subscribe(
      eng::GestureEvent::Swipe, [this](const eng::Gesture& g) { OnSwipe(g); }, this);
}

void ShopDisplayTouchWidget::Unload() {
  if (token_) eng::GestureRecognizer::Get().Unsubscribe(token_);
  token_ = 0;
  m_IsRightZone = false;
}

void ShopDisplayTouchWidget::OnSwipe(const eng::Gesture& gesture) {
  if (gesture.touchCount > 1 || !m_IsRightZone) return;
  const glm::ivec2 screen = eng::RenderSystem::Get().ScreenSize();
  if (screen.x <= 0 || screen.y <= 0) return;
  const float dt = static_cast<float>(eng::Clock::Get().DeltaTime());
  // Degrees grow with the share of the screen swiped: 108 pixels of 1080 at speed 5000 and a 0.016
  // s frame give 8 degrees.
  currentHorizontalAngle += gesture.deltaPosition.x * horizontalRotateSpeed * dt / screen.x;
  if (currentHorizontalAngle > 180.0f) currentHorizontalAngle = -180.0f;
  else if (currentHorizontalAngle < -180.0f) currentHorizontalAngle = 180.0f;
  currentVerticalAngle -= gesture.deltaPosition.y * verticalRotateSpeed * dt / screen.y;
  currentVerticalAngle = std::clamp(currentVerticalAngle, minV, maxV);
}

void ShopDisplayTouchWidget::OnUpdate() {
  PlaceCamera(static_cast<float>(eng::Clock::Get().DeltaTime()) * 5.0f);
}

void ShopDisplayTouchWidget::SnapCamera() { PlaceCamera(1.0f); }

// Does nothing until both camera and centre are set. The rotation must come first, because the ray
// below depends on it. With t at five times the frame time, a 0.2 s frame or longer reaches the
// goal at once.
void ShopDisplayTouchWidget::PlaceCamera(float t) {
  eng::Camera* camera = m_DisplayCamera.Get();
  eng::SceneObject* centre = LookCenter.Get();
  if (!camera || !centre) return;
  eng::Transform& ct = camera->GetTransform();
  const glm::quat goal = eng::Transform::EulerToQuat({currentVerticalAngle, currentHorizontalAngle, 0.0f});
  ct.SetRotation(glm::slerp(ct.Rotation(), goal, std::clamp(t, 0.0f, 1.0f)));
  // The ray through ViewOffset, taken with the camera at the centre.
  ct.SetPosition(centre->GetTransform().Position());
  const auto& target = camera->Target();
  const glm::ivec2 full = target ? glm::ivec2(target->Width(), target->Height()) : eng::RenderSystem::Get().ScreenSize();
  const glm::vec4 vp = camera->Viewport();
  const glm::vec2 at(full.x * (vp.x + vp.z * ViewOffset.x), full.y * (vp.y + vp.w * ViewOffset.y));
  const glm::vec3 direction = camera->ScreenPointToRay(at).direction;
  // Stepping back along the ray leaves the centre on it, so the centre appears at ViewOffset: with
  // a full viewport on an 896 by 512 target, 0.5 and 0.65 mean pixel 448, 332.8.
  ct.SetPosition(centre->GetTransform().Position() - currentDistance * direction);
}
