#pragma once
// Hands an element's drags on to a scroll area (DragScorll, a node whose first
// drag-handling component takes them); without one they are dropped.
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiEventHandlers.h"

class DragScrollRect : public eng::Component,
                       public eng::BeginDragHandler,
                       public eng::EndDragHandler,
                       public eng::DragHandler {
 public:
  eng::Ref<eng::SceneObject> DragScorll;

  void OnBeginDrag(const eng::UiPointer& p) override;
  void OnEndDrag(const eng::UiPointer& p) override;
  void OnDrag(const eng::UiPointer& p) override;

  // "DragScorll": a node of the template.
  void ReadFields(eng::TemplateFields& fields) override;

 private:
  template <class Handler>
  Handler* Target() const;
};
