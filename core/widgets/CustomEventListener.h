#pragma once
// Forwards an interface element's pointer, selection, submit, drag and scroll
// events to plain callbacks, and adds a long press: a pointer held down for
// more than a second of real time fires onLongPress once.
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiEventHandlers.h"

class CustomEventListener : public eng::Component,
                            public eng::PointerDownHandler,
                            public eng::PointerUpHandler,
                            public eng::PointerClickHandler,
                            public eng::PointerEnterHandler,
                            public eng::PointerExitHandler,
                            public eng::BeginDragHandler,
                            public eng::DragHandler,
                            public eng::EndDragHandler,
                            public eng::ScrollHandler,
                            public eng::SelectHandler,
                            public eng::DeselectHandler,
                            public eng::UpdateSelectedHandler,
                            public eng::SubmitHandler {
 public:
  using GoDelegate = std::function<void(eng::SceneObject* go)>;
  using PointerDelegate = std::function<void(const eng::UiPointer& eventData)>;
  static constexpr double kLongPressSeconds = 1.0;

  GoDelegate onClick, onDown, onUp, onEnter, onExit, onSelect, onUpdateSelect, onSubmit, onScroll, onLongPress;
  // The element lost the selection (another was selected, or none).
  GoDelegate onDeselect;
  PointerDelegate onBeginDrag, onDrag, onEndDrag;
  bool isUp = true;
  // Real time of the current press.
  float time = 0;

  // The element's listener, added when missing.
  static CustomEventListener* Get(eng::SceneObject* object);

  void OnPointerClick(const eng::UiPointer& p) override { Call(onClick); }
  void OnPointerDown(const eng::UiPointer& p) override;
  void OnPointerUp(const eng::UiPointer& p) override;
  void OnPointerEnter(const eng::UiPointer& p) override { Call(onEnter); }
  void OnPointerExit(const eng::UiPointer& p) override { Call(onExit); }
  void OnBeginDrag(const eng::UiPointer& p) override { Call(onBeginDrag, p); }
  void OnDrag(const eng::UiPointer& p) override { Call(onDrag, p); }
  void OnEndDrag(const eng::UiPointer& p) override { Call(onEndDrag, p); }
  void OnScroll(const eng::UiPointer& p) override { Call(onScroll); }
  // Selection and submit of the element, from the event system's selection.
  void OnSelect() override { Call(onSelect); }
  void OnDeselect() override { Call(onDeselect); }
  void OnUpdateSelected() override { Call(onUpdateSelect); }
  void OnSubmit() override { Call(onSubmit); }

 protected:
  void OnUpdate() override;

 private:
  void Call(const GoDelegate& callback) {
    if (callback) callback(&Object());
  }
  static void Call(const PointerDelegate& callback, const eng::UiPointer& p) {
    if (callback) callback(p);
  }
};
