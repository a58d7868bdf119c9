#pragma once
// Turns this frame's touches (SDL pointers and injected ones take the same road
// through Input) into interface events: down, up, click (down and up under the
// same handler, no drag begun), enter, exit, begin drag once the pointer moved
// past the threshold, drag, end drag, and scroll (the window's wheel too). It
// keeps one selected object: select and deselect, update-select every frame,
// submit (Return) and cancel (Escape). A handler that throws is logged and
// dispatch goes on; a component destroyed in its own event gets no more. Main
// thread only.
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/InputEvents.h"
#include "engine/input/Touch.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiEventHandlers.h"

namespace eng {

class UiEventSystem {
 public:
  static UiEventSystem& Get();
  static constexpr float kDefaultDragThreshold = 10.0f;

  // A frame-begin hook reading Input's touches, wheel and keys (install after
  // Input), and the gesture recogniser's interface picker. The start-up shell calls it.
  void Install();
  // One frame: the touches, then the wheel, the keys and update-select.
  void ProcessFrame(const std::vector<Touch>& touches, const std::vector<WheelEvent>& wheels,
                    const std::vector<KeyEvent>& keys);
  void Process(const std::vector<Touch>& touches);

  // Injection: the pointer goes to the window's input sink like an SDL event.
  static void InjectPointer(const PointerEvent& event);
  // A wheel or two-finger scroll at a screen point, dispatched at once.
  void InjectScroll(const glm::vec2& screen, const glm::vec2& delta);
  // A wheel turn through the window's input sink, seen next frame like SDL's.
  static void InjectWheel(const WheelEvent& event);

  // The selected object (null: none). Selecting sends deselect to the old one
  // first; selecting the selected one again does nothing.
  SceneObject* SelectedObject() const { return selected_.Get(); }
  void SetSelectedObject(SceneObject* object);
  // Submit and cancel to the selected object, as Return and Escape do.
  void Submit();
  void Cancel();

  float DragThreshold() const { return dragThreshold_; }
  void SetDragThreshold(float pixels) { dragThreshold_ = pixels < 0 ? 0 : pixels; }
  bool IsPointerOverInterface(const glm::vec2& screen) const;
  // The element a pointer went down on, while it is down.
  SceneObject* PressedObject(int pointerId) const;
  void Reset();

 private:
  UiEventSystem() = default;
  struct PointerState {
    Ref<Component> down, click, drag, hover;
    Ref<SceneObject> pressed;
    glm::vec2 press{0.0f}, last{0.0f};
    bool dragging = false;
  };
  void Hover(PointerState& s, Component* target, const UiPointer& p);

  std::unordered_map<int, PointerState> pointers_;
  Ref<SceneObject> selected_;
  float dragThreshold_ = kDefaultDragThreshold;
  bool installed_ = false;
};

}  // namespace eng
