#pragma once
// Runs lists per interface event: listeners added in code and calls named in
// its template, for any of the pointer and selection events. Being a handler of
// every event, it also takes the drags and clicks of what lies above it.
//
//   {"type": "UI.EventTrigger", "fields": {"triggers": [
//     {"event": "PointerDown", "calls": [{"node": "", "component": "Game.Shop", "operation": "OnTouchDown"}]}]}}
#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/UiCallList.h"
#include "engine/ui/UiEventHandlers.h"

namespace eng {

enum class UiEventKind {
  PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag, Scroll,
  Select, Deselect, UpdateSelected, Submit, Cancel,
};
inline constexpr size_t kUiEventKinds = 14;
// "PointerDown", "UpdateSelected", ...: the names templates use.
const char* UiEventKindName(UiEventKind kind);
std::optional<UiEventKind> UiEventKindNamed(std::string_view name);

class EventTrigger : public Component,
                     public PointerEnterHandler, public PointerExitHandler, public PointerDownHandler,
                     public PointerUpHandler, public PointerClickHandler, public BeginDragHandler,
                     public DragHandler, public EndDragHandler, public ScrollHandler,
                     public SelectHandler, public DeselectHandler, public UpdateSelectedHandler,
                     public SubmitHandler, public CancelHandler {
 public:
  // The pointer is null for selection events.
  using Listener = std::function<void(const UiPointer*)>;
  void AddListener(UiEventKind kind, Listener listener);
  UiCallList& Calls(UiEventKind kind) { return entries_[static_cast<size_t>(kind)].calls; }

  void OnPointerEnter(const UiPointer& p) override { Run(UiEventKind::PointerEnter, &p); }
  void OnPointerExit(const UiPointer& p) override { Run(UiEventKind::PointerExit, &p); }
  void OnPointerDown(const UiPointer& p) override { Run(UiEventKind::PointerDown, &p); }
  void OnPointerUp(const UiPointer& p) override { Run(UiEventKind::PointerUp, &p); }
  void OnPointerClick(const UiPointer& p) override { Run(UiEventKind::PointerClick, &p); }
  void OnBeginDrag(const UiPointer& p) override { Run(UiEventKind::BeginDrag, &p); }
  void OnDrag(const UiPointer& p) override { Run(UiEventKind::Drag, &p); }
  void OnEndDrag(const UiPointer& p) override { Run(UiEventKind::EndDrag, &p); }
  void OnScroll(const UiPointer& p) override { Run(UiEventKind::Scroll, &p); }
  void OnSelect() override { Run(UiEventKind::Select, nullptr); }
  void OnDeselect() override { Run(UiEventKind::Deselect, nullptr); }
  void OnUpdateSelected() override { Run(UiEventKind::UpdateSelected, nullptr); }
  void OnSubmit() override { Run(UiEventKind::Submit, nullptr); }
  void OnCancel() override { Run(UiEventKind::Cancel, nullptr); }

  void ReadFields(TemplateFields& fields) override;

 protected:
  // Listeners, then calls (given ""), of one kind.
  void Run(UiEventKind kind, const UiPointer* p);

 private:
  struct Entry {
    std::vector<Listener> listeners;
    UiCallList calls;
  };
  std::array<Entry, kUiEventKinds> entries_;
};

}  // namespace eng
