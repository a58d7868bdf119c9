/*
 * Keeps a graphic's filled geometry: changes raise a version counter, and Filled refills when that
 * version, the rect or the tint differs from the last fill.
 */
#include "engine/ui/UiGraphic.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateFields.h"
#include "engine/ui/UiRect.h"

namespace eng {

void UiGraphic::SetColor(const glm::vec4& color) {
  if (color == color_) return;
  color_ = color;
  Touch();
}

UiRect* UiGraphic::Rect() const { return HasObject() ? Object().GetComponent<UiRect>() : nullptr; }

const UiGeometry& UiGraphic::Filled(const RectBox& rect, const glm::vec4& tint) {
  // version_ starts at 1 and filledVersion_ at 0, so the first call always fills.
  if (filledVersion_ != version_ || !(filledRect_ == rect) || filledTint_ != tint) {
    filled_.Clear();
    Fill(filled_, rect, tint);
    filledVersion_ = version_;
    filledRect_ = rect;
    filledTint_ = tint;
  }
  return filled_;
}

void UiGraphic::ReadFields(TemplateFields& f) {
  f.Read("color", color_);
  f.Read("raycastTarget", hitTarget_);
  Touch();
}

}  // namespace eng
