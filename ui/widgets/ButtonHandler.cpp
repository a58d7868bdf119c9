/*
 * Turns pointer events into trigger entries, callbacks, a press tween and drag events for the
 * objects above. The press, release and drag paths run their entries first and stop if those
 * destroyed the button. Press and release share scaleTween_ and work from the scale stored at
 * creation. Drag targets are gathered at the first use of each phase and kept until the next
 * activation.
 */
#include "ui/widgets/ButtonHandler.h"

#include "core/util/MonoExtensions.h"
#include "engine/base/Clock.h"
#include "engine/scene/TemplateFields.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/Tweens.h"

ButtonHandler* ButtonHandler::Get(eng::SceneObject* go) { return MonoExtensions::Must<ButtonHandler>(go); }

void ButtonHandler::ReadFields(eng::TemplateFields& f) {
  f.Read("AutoScale", AutoScale);
  f.Read("QuickEnabled", QuickEnabled);
  f.Read("ScrollParent", ScrollParent);
  f.Read("PressScale", PressScale);
  f.Read("PressSeconds", PressSeconds);
  f.Read("ClickInterval", ClickInterval);
}

void ButtonHandler::OnCreated() { m_OldScale = GetTransform().LocalScale(); }

// Makes the next drag gather its targets anew, since the button may have been moved under another
// parent.
void ButtonHandler::OnActivated() {
  m_FoundBeginDragHandler = m_FoundDragHandler = m_FoundEndDragHandler = false;
}

void ButtonHandler::OnDeactivated() {
  if (onExit) onExit(glm::vec2(0.0f));
}

void ButtonHandler::OnDestroyed() {
  scaleTween_.Kill();
  eng::TweenEngine::Get().KillTarget(&GetTransform());
}

ButtonScaler* ButtonHandler::Scaler() {
  // The flag remembers a failed search too, so a button without a scaler is searched once only.
  if (!m_ScalerLooked) {
    m_ScalerLooked = true;
    m_Scaler = eng::Ref<ButtonScaler>(Object().GetComponent<ButtonScaler>());
  }
  return m_Scaler.Get();
}

// The components that handle a drag phase on this object and above it, the
// first of each object, each once. Other buttons are no lists: a drag they
// hand on would otherwise reach the lists above them twice.
template <class Handler>
ButtonHandler::Targets<Handler> ButtonHandler::Gather() const {
  Targets<Handler> out;
  for (eng::Transform* t = &GetTransform(); t; t = t->Parent()) {
    for (const auto& c : t->Object().Components()) {
      if (c.get() == this || c->IsDestroyed() || dynamic_cast<ButtonHandler*>(c.get())) continue;
      auto* handler = dynamic_cast<Handler*>(c.get());
      if (!handler) continue;
      bool listed = false;
      for (const auto& [life, h] : out) listed = listed || h == handler;
      if (!listed) out.emplace_back(c, handler);
      // Leaves only the component loop; the climb goes on. A button in a list inside another list
      // yields both, the inner one first.
      break;
    }
  }
  return out;
}

void ButtonHandler::OnPointerDown(const eng::UiPointer& p) {
  RunEntries(PointerTriggerType::PointerDown, p);
  // An entry may have destroyed the button, and then neither the callback nor a new tween may
  // follow.
  if (IsDestroyed()) return;
  if (onDown) onDown(p.position);
  if (!AutoScale) return;
  if (ButtonScaler* scaler = Scaler()) scaler->Pause();
  scaleTween_.Kill();
  // Scales from the stored size, not the current one, so quick presses do not add up: a size of 1
  // goes to 0.9 each time, not on to 0.81.
  scaleTween_ = eng::Tweens::Scale(GetTransform(), m_OldScale * PressScale, PressSeconds);
}

void ButtonHandler::Release(const eng::UiPointer& p, const VoidDelegate& callback, PointerTriggerType type) {
  RunEntries(type, p);
  if (IsDestroyed()) return;
  if (callback) callback(p.position);
  if (!AutoScale) return;
  scaleTween_.Kill();
  // The tween may complete after the button is gone, so the callback holds it weakly and checks it
  // before restarting the idle animation.
  std::weak_ptr<eng::Component> self = weak_from_this();
  scaleTween_ = eng::Tweens::Scale(GetTransform(), m_OldScale, PressSeconds);
  scaleTween_.OnComplete([self] {
    auto live = self.lock();
    if (!live || live->IsDestroyed()) return;
    if (ButtonScaler* scaler = static_cast<ButtonHandler*>(live.get())->Scaler()) scaler->Restart();
  });
}

void ButtonHandler::OnPointerUp(const eng::UiPointer& p) { Release(p, onUp, PointerTriggerType::PointerUp); }

void ButtonHandler::OnPointerExit(const eng::UiPointer& p) { Release(p, onExit, PointerTriggerType::PointerExit); }

void ButtonHandler::OnPointerClick(const eng::UiPointer& p) {
  if (m_IsDrag) return;
  const double now = eng::Clock::Get().Time();
  const bool tooSoon = now - lastClickTime < ClickInterval;
  // Stamped before the click is judged, so a dropped click also restarts the interval. Clicks at
  // 0, 0.4 and 0.8 s run only the first, as 0.8 - 0.4 is still below 0.5.
  lastClickTime = now;
  if (tooSoon && !QuickEnabled) return;
  RunEntries(PointerTriggerType::PointerClick, p);
}

void ButtonHandler::OnBeginDrag(const eng::UiPointer& p) {
  RunEntries(PointerTriggerType::BeginDrag, p);
  if (IsDestroyed() || !ScrollParent) return;
  if (!m_FoundBeginDragHandler) {
    beginDragHandlers = Gather<eng::BeginDragHandler>();
    m_FoundBeginDragHandler = true;
  }
  m_IsDrag = true;
  if (onExit) onExit(p.position);
  // Loops over a copy, so a handler that leads to a new gathering cannot disturb the loop. The raw
  // handler pointer is used only while its component can be locked and is not destroyed.
  for (const auto& [life, handler] : Targets<eng::BeginDragHandler>(beginDragHandlers)) {
    if (auto live = life.lock(); live && !live->IsDestroyed()) handler->OnBeginDrag(p);
  }
}

void ButtonHandler::OnDrag(const eng::UiPointer& p) {
  RunEntries(PointerTriggerType::Drag, p);
  if (IsDestroyed()) return;
  if (!m_FoundDragHandler) {
    dragHandlers = Gather<eng::DragHandler>();
    m_FoundDragHandler = true;
  }
  for (const auto& [life, handler] : Targets<eng::DragHandler>(dragHandlers)) {
    if (auto live = life.lock(); live && !live->IsDestroyed()) handler->OnDrag(p);
  }
}

void ButtonHandler::OnEndDrag(const eng::UiPointer& p) {
  RunEntries(PointerTriggerType::EndDrag, p);
  if (IsDestroyed()) return;
  m_IsDrag = false;
  if (!m_FoundEndDragHandler) {
    endDragHandlers = Gather<eng::EndDragHandler>();
    m_FoundEndDragHandler = true;
  }
  for (const auto& [life, handler] : Targets<eng::EndDragHandler>(endDragHandlers)) {
    if (auto live = life.lock(); live && !live->IsDestroyed()) handler->OnEndDrag(p);
  }
}
