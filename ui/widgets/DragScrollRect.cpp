/*
 * Sends begin, move and end of a drag to a live component on the referenced node, looked up anew
 * for each event by its own handler interface.
 */
#include "ui/widgets/DragScrollRect.h"

#include "engine/scene/TemplateFields.h"

void DragScrollRect::ReadFields(eng::TemplateFields& f) { f.NodeRef("DragScorll", DragScorll); }

template <class Handler>
Handler* DragScrollRect::Target() const {
  eng::SceneObject* area = DragScorll.Get();
  if (!area) return nullptr;
  for (const auto& c : area->Components()) {
    // Without skipping itself, a reference to its own node would make the call recurse without
    // end.
    if (c.get() == this || c->IsDestroyed()) continue;
    if (auto* handler = dynamic_cast<Handler*>(c.get())) return handler;
  }
  return nullptr;
}

void DragScrollRect::OnBeginDrag(const eng::UiPointer& p) {
  if (auto* target = Target<eng::BeginDragHandler>()) target->OnBeginDrag(p);
}

void DragScrollRect::OnEndDrag(const eng::UiPointer& p) {
  if (auto* target = Target<eng::EndDragHandler>()) target->OnEndDrag(p);
}

void DragScrollRect::OnDrag(const eng::UiPointer& p) {
  if (auto* target = Target<eng::DragHandler>()) target->OnDrag(p);
}
