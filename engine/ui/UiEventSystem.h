#pragma once
// Turns this frame's touches (SDL pointers and injected ones take the same road
// through Input) into interface events: down, up, click (down and up under the
// same handler, no drag begun), enter, exit, begin drag once the pointer moved
// past the threshold, drag, end drag, and scroll. A handler that throws is
// logged and dispatch goes on; a component destroyed in its own event gets no
// more. Main thread only.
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

  // A frame-begin hook reading Input's touches (install after Input), and the
  // gesture recogniser's interface picker. The start-up shell calls it.
  void Install();
  void Process(const std::vector<Touch>& touches);

  // Injection: the pointer goes to the window's input sink like an SDL event.
  static void InjectPointer(const PointerEvent& event);
  // A wheel or two-finger scroll at a screen point.
  void InjectScroll(const glm::vec2& screen, const glm::vec2& delta);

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
  float dragThreshold_ = kDefaultDragThreshold;
  bool installed_ = false;
};

}  // namespace eng
