/*
 * Moves a tool with the one finger that touched first and ties that to the component's lifetime.
 * Load subscribes the handlers, then a touch start records the finger, a swipe start records the
 * grip offset, each swipe moves the tool, and touch up lets go. The handlers share m_FingerIndex,
 * m_IsOnTouch and m_IsOnDrag, so a swipe does nothing unless the steps before it were accepted.
 */
#include "gameplay/tools/BaseTool.h"

#include "core/resources/ResourcesManager.h"
#include "engine/input/GestureRecognizer.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenEngine.h"

void BaseTool::OnCreated() { Load({}); }

eng::SceneObject* BaseTool::LoadOrBuild(const std::string& path, const glm::vec3& position, const glm::vec3& euler,
                                        eng::SceneObject* parent, BuildModelFn buildModel) {
  eng::SceneObject* obj = nullptr;
  if (auto asset = ResourcesManager::Load(path)) obj = ResourcesManager::Instantiate(asset, parent);
  // A failed load and a failed instantiation both end in the builder. It receives only the
  // position, so it has to set its own rotation.
  if (obj) {
    obj->GetTransform().SetPosition(position);
    obj->GetTransform().SetEulerAngles(euler);
  } else {
    obj = buildModel(position);
    if (parent) obj->SetParent(parent, false);
  }
  return obj;
}

void BaseTool::OnDestroyed() {
  // The flag keeps Unload from running again when it was already called before destruction.
  if (loaded_) Unload();
}

eng::Camera* BaseTool::ToolCamera() const {
  if (auto* c = m_Camera.Get()) return c;
  return eng::Camera::Main();
}

bool BaseTool::IsInView(const glm::vec3& p) const {
  eng::Camera* cam = ToolCamera();
  // Without a camera every point counts as in view, so a drag is not blocked.
  if (!cam) return true;
  glm::vec3 v = cam->WorldToViewportPoint(p);
  // Behind the camera a point's x and y mirror into the viewport: not in view.
  return v.z > 0.0f && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f;
}

bool BaseTool::IsTweening() const { return eng::TweenEngine::Get().IsTweening(&GetTransform()); }

void BaseTool::Load(const Args& param) {
  loaded_ = true;
  m_Camera = eng::Camera::Main();
  auto& gestures = eng::GestureRecognizer::Get();
  // Adds the camera only when the recogniser has none, so a second tool does not register it
  // again.
  if (auto* cam = m_Camera.Get(); cam && gestures.CameraCount() == 0) gestures.AddCamera(cam);
  m_Enabled = true;
  using E = eng::GestureEvent;
  // Unload unsubscribes with the same Component pointer, so the owner given here must stay that
  // base pointer.
  eng::Component* owner = this;
  gestures.Subscribe(E::TouchStart, [this](const eng::Gesture& g) { On_TouchStart(g); }, owner);
  gestures.Subscribe(E::TouchUp, [this](const eng::Gesture& g) { On_TouchUp(g); }, owner);
  gestures.Subscribe(E::TouchDown, [this](const eng::Gesture& g) { On_TouchDown(g); }, owner);
  gestures.Subscribe(E::SwipeStart, [this](const eng::Gesture& g) { On_SwipeStart(g); }, owner);
  gestures.Subscribe(E::Swipe, [this](const eng::Gesture& g) { On_Swipe(g); }, owner);
  gestures.Subscribe(E::SwipeEnd, [this](const eng::Gesture& g) { On_SwipeEnd(g); }, owner);
}

void BaseTool::Unload() {
  loaded_ = false;
  eng::TweenEngine::Get().KillTarget(&GetTransform());
  if (!m_TemplatePath.empty()) ResourcesManager::UnloadAsset(m_TemplatePath);
  m_Enabled = false;
  eng::GestureRecognizer::Get().UnsubscribeOwner(static_cast<const eng::Component*>(this));
}

glm::vec3 BaseTool::GetPositionAxes(const glm::vec3& position) {
  // Keeps the tool's current height, so a drag moves it in x and z only.
  m_TempAxes = glm::vec3(position.x, GetTransform().Position().y, position.z);
  return m_TempAxes;
}

void BaseTool::Release() {
  m_IsOnTouch = false;
  m_IsOnDrag = false;
  m_FingerIndex = -1;
}

void BaseTool::On_TouchStart(const eng::Gesture& gesture) {
  // An index of -1 means no finger is held. Once one is taken, other touches are ignored until
  // Release.
  if (!m_Enabled || m_FingerIndex != -1 || gesture.isOverInterface) return;
  m_IsOnTouch = true;
  m_FingerIndex = gesture.fingerIndex;
}

void BaseTool::On_TouchUp(const eng::Gesture& gesture) {
  // Also while disabled: a finger lifted during a camera move must not stay recorded.
  if (IsHoldingFinger(gesture)) Release();
}

void BaseTool::On_SwipeStart(const eng::Gesture& gesture) {
  if (!m_Enabled || !IsHoldingFinger(gesture) || !m_IsOnTouch) return;
  m_IsOnDrag = true;
  // Remembers where the tool was gripped so it does not jump to the finger. With the tool at x 2
  // and the finger at 2.5 the offset is 0.5; a finger at 4 then puts the tool at 3.5.
  m_StartPosition = gesture.WorldPointAtDepthOf(GetTransform().Position()) - GetTransform().Position();
}

void BaseTool::On_Swipe(const eng::Gesture& gesture) {
  if (!m_Enabled || !IsHoldingFinger(gesture) || !m_IsOnDrag) return;
  glm::vec3 p = GetPositionAxes(gesture.WorldPointAtDepthOf(GetTransform().Position()) - m_StartPosition);
  // A step that leaves the view is dropped whole, not clamped, so the tool waits at its last
  // visible place.
  if (IsInView(p)) GetTransform().SetPosition(p);
}

void BaseTool::On_SwipeEnd(const eng::Gesture& gesture) {
  // Only the drag ends here; the finger stays recorded until touch up, so it can start another
  // swipe.
  if (IsHoldingFinger(gesture)) m_IsOnDrag = false;
}
