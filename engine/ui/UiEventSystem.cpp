/*
 * Dispatches input to interface components in three steps: UiSystem picks the object under a
 * point, HandlerAbove climbs from it to the nearest component with the wanted handler, and Send
 * calls that component. Install hooks ProcessFrame to the start of a frame, where touches run
 * first, then wheels, keys and the selected object's update. Each finger has a PointerState from
 * Began until Ended or Canceled, which remembers the handlers found at the press. Selection is
 * shared by touches and keys. Handlers may call back in, so state is written before they run and
 * checked again afterwards.
 */
#include "engine/ui/UiEventSystem.h"

#include <exception>

#include "engine/base/FrameHooks.h"
#include "engine/base/Log.h"
#include "engine/input/GestureRecognizer.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"

namespace eng {

namespace {

Logger& Log() {
  static Logger logger = GetLogger("UiEvents");
  return logger;
}

// SDL key codes of the keys that submit and cancel.
constexpr int kKeyReturn = '\r';
constexpr int kKeyEscape = 27;
constexpr int kKeyPadEnter = 0x40000058;

// The nearest live component at or above object implementing H.
template <class H>
Component* HandlerAbove(SceneObject* object) {
  // Starts at the object itself, so a press on a label inside a button climbs to the button's
  // handler. Destroyed or disabled components are passed over and the climb goes on; within one
  // object the first match in component order wins.
  for (Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->Parent()) {
    for (const auto& c : t->Object().Components()) {
      if (!c->IsDestroyed() && c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) return c.get();
    }
  }
  return nullptr;
}

// Calls one handler; a throw is logged, never passed on.
template <class H, class F>
void Send(Component* target, F&& call, const char* what) {
  if (!target || target->IsDestroyed()) return;
  H* handler = dynamic_cast<H*>(target);
  if (!handler) return;
  std::shared_ptr<Component> hold = target->shared_from_this();  // alive through its own event
  try {
    call(*handler);
  } catch (const std::exception& e) {
    Log()->error("{} handler on {} threw: {}", what, target->HasObject() ? target->Object().Name() : "?", e.what());
  } catch (...) {
    Log()->error("{} handler on {} threw", what, target->HasObject() ? target->Object().Name() : "?");
  }
}

}  // namespace

UiEventSystem& UiEventSystem::Get() {
  // Never deleted, so the pointer captured by the frame hook stays valid until the process ends.
  static UiEventSystem* system = new UiEventSystem();
  return *system;
}

void UiEventSystem::Install() {
  if (!installed_) {
    installed_ = true;
    FrameHooks::Get().AddFrameBegin([this] {
      const Input& input = Input::Get();
      ProcessFrame(input.Touches(), input.Wheels(), input.Keys());
    });
  }
  GestureRecognizer::Get().SetInterfacePicker([](const glm::vec2& p) { return UiSystem::Get().Pick(p); });
}

void UiEventSystem::InjectPointer(const PointerEvent& event) {
  // Without a sink the event is dropped.
  if (InputEventSink* sink = GetInputEventSink()) sink->OnPointer(event);
}

void UiEventSystem::InjectWheel(const WheelEvent& event) {
  if (InputEventSink* sink = GetInputEventSink()) sink->OnWheel(event);
}

void UiEventSystem::Reset() {
  pointers_.clear();
  selected_.Reset();
  dragThreshold_ = kDefaultDragThreshold;
  installed_ = false;
}

bool UiEventSystem::IsPointerOverInterface(const glm::vec2& screen) const {
  return UiSystem::Get().Pick(screen) != nullptr;
}

SceneObject* UiEventSystem::PressedObject(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : it->second.pressed.Get();
}

void UiEventSystem::Hover(PointerState& s, Component* target, const UiPointer& p) {
  Component* old = s.hover.Get();
  if (old == target) return;
  // Stored before the exit call, so a handler that causes another Hover compares against the new
  // target.
  s.hover = Ref<Component>(target);
  if (old) Send<PointerExitHandler>(old, [&](PointerExitHandler& h) { h.OnPointerExit(p); }, "exit");
  // The exit handler may have moved the hover on; enter is then not sent to a stale target.
  if (target && s.hover.Get() == target) {
    Send<PointerEnterHandler>(target, [&](PointerEnterHandler& h) { h.OnPointerEnter(p); }, "enter");
  }
}

void UiEventSystem::SetSelectedObject(SceneObject* object) {
  SceneObject* old = selected_.Get();
  if (old == object) return;
  // Set before deselect is sent, so the handler already sees the new selection, and selecting the
  // same object from inside it returns at once.
  selected_ = Ref<SceneObject>(object);
  if (old) Send<DeselectHandler>(HandlerAbove<DeselectHandler>(old), [](DeselectHandler& h) { h.OnDeselect(); }, "deselect");
  // A deselect handler may have chosen another object or destroyed this one.
  if (object && selected_.Get() == object) {
    Send<SelectHandler>(HandlerAbove<SelectHandler>(object), [](SelectHandler& h) { h.OnSelect(); }, "select");
  }
}

void UiEventSystem::Submit() {
  // With nothing selected HandlerAbove gives null and Send does nothing.
  Send<SubmitHandler>(HandlerAbove<SubmitHandler>(selected_.Get()), [](SubmitHandler& h) { h.OnSubmit(); }, "submit");
}

void UiEventSystem::Cancel() {
  Send<CancelHandler>(HandlerAbove<CancelHandler>(selected_.Get()), [](CancelHandler& h) { h.OnCancel(); }, "cancel");
}

void UiEventSystem::ProcessFrame(const std::vector<Touch>& touches, const std::vector<WheelEvent>& wheels,
                                 const std::vector<KeyEvent>& keys) {
  // Touches come first, so a press that changes the selection decides who receives a Return of the
  // same frame.
  Process(touches);
  for (const WheelEvent& wheel : wheels) InjectScroll(wheel.position, wheel.delta);
  for (const KeyEvent& key : keys) {
    if (!key.down) continue;
    if (key.key == kKeyReturn || key.key == kKeyPadEnter) Submit();
    else if (key.key == kKeyEscape) Cancel();
  }
  // Read again here because a submit or cancel handler may have changed the selection.
  if (SceneObject* selected = selected_.Get()) {
    Send<UpdateSelectedHandler>(HandlerAbove<UpdateSelectedHandler>(selected),
                                [](UpdateSelectedHandler& h) { h.OnUpdateSelected(); }, "update-select");
  }
}

void UiEventSystem::InjectScroll(const glm::vec2& screen, const glm::vec2& delta) {
  UiPointer p;
  p.position = p.pressPosition = screen;
  p.scrollDelta = delta;
  // Scroll goes by what lies under the point now; no pointer state is read or made.
  p.hit = UiSystem::Get().Pick(screen);
  Send<ScrollHandler>(HandlerAbove<ScrollHandler>(p.hit), [&](ScrollHandler& h) { h.OnScroll(p); }, "scroll");
}

void UiEventSystem::Process(const std::vector<Touch>& touches) {
  for (const Touch& touch : touches) {
    UiPointer p;
    p.pointerId = touch.fingerId;
    p.position = touch.position;
    p.hit = UiSystem::Get().Pick(touch.position);
    if (touch.phase == TouchPhase::Began) {
      PointerState& s = pointers_[touch.fingerId];
      // Wipes whatever an earlier press with the same id left behind.
      s = PointerState{};
      s.press = s.last = touch.position;
      s.pressed = Ref<SceneObject>(p.hit);
      p.pressPosition = touch.position;
      Hover(s, HandlerAbove<PointerEnterHandler>(p.hit), p);
      // Each handler is looked up separately, so a click can belong to a button while the drag
      // belongs to a list above it. Both are kept for the whole press, wherever the finger goes.
      s.down = Ref<Component>(HandlerAbove<PointerDownHandler>(p.hit));
      s.click = Ref<Component>(HandlerAbove<PointerClickHandler>(p.hit));
      s.drag = Ref<Component>(HandlerAbove<DragHandler>(p.hit));
      Component* selectable = HandlerAbove<SelectHandler>(p.hit);
      // The selected object is the one that carries the select handler, not the one hit. A press
      // with no such handler above it clears the selection.
      SetSelectedObject(selectable ? &selectable->Object() : nullptr);
      Send<PointerDownHandler>(s.down.Get(), [&](PointerDownHandler& h) { h.OnPointerDown(p); }, "down");
      continue;
    }
    auto it = pointers_.find(touch.fingerId);
    // A finger whose Began was not seen here has no state and is ignored.
    if (it == pointers_.end()) continue;
    PointerState& s = it->second;
    p.pressPosition = s.press;
    p.delta = touch.position - s.last;
    s.last = touch.position;
    if (touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
      Hover(s, HandlerAbove<PointerEnterHandler>(p.hit), p);
      // Measured from the press, not the last position, so slow movement adds up: with a threshold
      // of 10 and steps of 4 along a line, the distances are 4, 8 and 12, and the third step
      // begins the drag.
      if (s.drag && !s.dragging && glm::length(touch.position - s.press) >= dragThreshold_) {
        s.dragging = true;
        p.dragging = true;
        Send<BeginDragHandler>(s.drag.Get(), [&](BeginDragHandler& h) { h.OnBeginDrag(p); }, "begin drag");
      }
      p.dragging = s.dragging;
      // The first drag follows begin drag in the same pass and carries only that step's delta, 4
      // in the example above, not the full 12. A finger that has not moved sends none.
      if (s.dragging && p.delta != glm::vec2(0.0f)) {
        Send<DragHandler>(s.drag.Get(), [&](DragHandler& h) { h.OnDrag(p); }, "drag");
      }
    }
    if (touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled) continue;
    // Copied and erased before the up, end drag and click calls, so those handlers find the
    // pointer already released.
    PointerState done = s;
    pointers_.erase(it);
    p.dragging = done.dragging;
    // Up goes to the object that was pressed, even when the finger is lifted elsewhere.
    Send<PointerUpHandler>(HandlerAbove<PointerUpHandler>(done.pressed.Get()),
                           [&](PointerUpHandler& h) { h.OnPointerUp(p); }, "up");
    if (done.dragging) {
      Send<EndDragHandler>(done.drag.Get(), [&](EndDragHandler& h) { h.OnEndDrag(p); }, "end drag");
    } else if (touch.phase == TouchPhase::Ended && done.click &&
               HandlerAbove<PointerClickHandler>(p.hit) == done.click.Get()) {
      Send<PointerClickHandler>(done.click.Get(), [&](PointerClickHandler& h) { h.OnPointerClick(p); }, "click");
    }
    // A finger lifted leaves; the mouse stays where it is.
    if (!touch.fromMouse) Hover(done, nullptr, p);
  }
}

}  // namespace eng
