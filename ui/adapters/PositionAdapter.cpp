/*
 * Shifts an element once, at start, along y, using a target rect's place measured in the element's
 * own space; without a target it stays where it is.
 */
#include "ui/adapters/PositionAdapter.h"

#include "engine/scene/TemplateFields.h"
#include "ui/adapters/AdaptorHelper.h"
#include "ui/adapters/IOSAdaptorHelper.h"

void PositionAdapter::ReadFields(eng::TemplateFields& f) {
  f.Read("dir", dir);
  f.ComponentRef("distanceToRect", distanceToRect);
  f.Read("distance", distance);
}

void PositionAdapter::OnStart() {
  eng::UiRect* target = distanceToRect.Get();
  if (!target) return;
  const float a = GetTransform().InverseTransformPoint(target->GetTransform().Position()).y;
  float b = 1.0f;
  if (Object().GetComponent<AdaptorHelper>() || Object().GetComponent<IOSAdaptorHelper>()) {
    const float s = AdaptorHelper::GetAdaptionScale();
    if (s > 0) b = 1.0f / s;
  }
  // Half the target's height leads from its middle to its edge. With dir -1, a at 80, height 100,
  // distance 10 and b at 1, d is -20 and the element rises by 20.
  const float d = distance + target->SizeDelta().y * 0.5f - a;
  if (d == 0) return;
  // The layout places interface elements from their anchored position.
  const float move = static_cast<float>(dir) * d * b;
  if (auto* rect = Object().GetComponent<eng::UiRect>()) {
    rect->SetAnchoredPosition(rect->AnchoredPosition() + glm::vec2(0.0f, move));
  } else {
    GetTransform().SetLocalPosition(GetTransform().LocalPosition() + glm::vec3(0.0f, move, 0.0f));
  }
}
