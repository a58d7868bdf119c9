/*
 * Walks a canvas tree from the top down. PlaceElement settles one object's own rect,
 * LayOutChildren passes that rect to the layout group and then to the active children, and
 * LayOutElement joins the two into a recursion.
 */
#include "engine/ui/UiLayout.h"

#include "engine/ui/FitToContent.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiRect.h"

namespace eng {

void LayOutChildren(SceneObject& object, const RectBox& rect) {
  // The group goes first, so whatever it sets on the children is in place when the loop below
  // reads it.
  if (LayoutGroup* group = object.GetComponent<LayoutGroup>(); group && group->Enabled()) group->Arrange(rect);
  for (size_t i = 0; i < object.ChildCount(); ++i) {
    SceneObject* child = object.Child(i);
    if (child->ActiveSelf()) LayOutElement(*child, rect);
  }
}

void LayOutElement(SceneObject& object, const RectBox& parentRect) {
  LayOutChildren(object, PlaceElement(object, parentRect));
}

RectBox PlaceElement(SceneObject& object, const RectBox& parentRect) {
  UiRect* rect = object.GetComponent<UiRect>();
  if (!rect) {
    // A plain node passes its parent's rect on, seen from where it stands.
    const glm::vec2 at(object.GetTransform().LocalPosition());
    return {parentRect.min - at, parentRect.size};
  }
  if (const FitToContent* fit = object.GetComponent<FitToContent>(); fit && fit->Enabled()) {
    const glm::vec2 want = PreferredSizeOf(*rect, parentRect.size.x);
    const glm::vec2 span = (rect->AnchorMax() - rect->AnchorMin()) * parentRect.size;
    glm::vec2 delta = rect->SizeDelta();
    // The size delta is what the anchors' span lacks: wanting 300 over a span of 200 gives 100,
    // which Place adds back.
    if (fit->FitsWidth()) delta.x = want.x - span.x;
    if (fit->FitsHeight()) delta.y = want.y - span.y;
    rect->SetSizeDelta(delta);
  }
  rect->Place(parentRect);
  return rect->Rect();
}

}  // namespace eng
