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

void UiGraphic::ReadFields(TemplateFields& f) {
  f.Read("color", color_);
  f.Read("raycastTarget", hitTarget_);
  Touch();
}

}  // namespace eng
