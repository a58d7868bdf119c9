#pragma once
// What interface components implement to receive pointer and selection events.
// Each pointer event goes to the nearest active, enabled component at or above
// the element under the pointer that implements its interface; selection
// events go to the nearest one at or above the selected object.
#include <glm/glm.hpp>

#include "engine/scene/SceneObject.h"

namespace eng {

struct UiPointer {
  int pointerId = 0;
  glm::vec2 position{0.0f};       // screen pixels, origin bottom left
  glm::vec2 pressPosition{0.0f};
  glm::vec2 delta{0.0f};          // since the last event of this pointer
  glm::vec2 scrollDelta{0.0f};
  bool dragging = false;
  SceneObject* hit = nullptr;     // the element under the pointer, may be null
};

class PointerDownHandler { public: virtual ~PointerDownHandler() = default; virtual void OnPointerDown(const UiPointer& p) = 0; };
class PointerUpHandler { public: virtual ~PointerUpHandler() = default; virtual void OnPointerUp(const UiPointer& p) = 0; };
class PointerClickHandler { public: virtual ~PointerClickHandler() = default; virtual void OnPointerClick(const UiPointer& p) = 0; };
class PointerEnterHandler { public: virtual ~PointerEnterHandler() = default; virtual void OnPointerEnter(const UiPointer& p) = 0; };
class PointerExitHandler { public: virtual ~PointerExitHandler() = default; virtual void OnPointerExit(const UiPointer& p) = 0; };
class BeginDragHandler { public: virtual ~BeginDragHandler() = default; virtual void OnBeginDrag(const UiPointer& p) = 0; };
class DragHandler { public: virtual ~DragHandler() = default; virtual void OnDrag(const UiPointer& p) = 0; };
class EndDragHandler { public: virtual ~EndDragHandler() = default; virtual void OnEndDrag(const UiPointer& p) = 0; };
class ScrollHandler { public: virtual ~ScrollHandler() = default; virtual void OnScroll(const UiPointer& p) = 0; };

// Selection: a pointer down selects the nearest select handler above what it hit
// (nothing there: the selection is cleared); the selected one hears update-select
// every frame and submit and cancel (Return, Escape, or code).
class SelectHandler { public: virtual ~SelectHandler() = default; virtual void OnSelect() = 0; };
class DeselectHandler { public: virtual ~DeselectHandler() = default; virtual void OnDeselect() = 0; };
class UpdateSelectedHandler { public: virtual ~UpdateSelectedHandler() = default; virtual void OnUpdateSelected() = 0; };
class SubmitHandler { public: virtual ~SubmitHandler() = default; virtual void OnSubmit() = 0; };
class CancelHandler { public: virtual ~CancelHandler() = default; virtual void OnCancel() = 0; };

}  // namespace eng
