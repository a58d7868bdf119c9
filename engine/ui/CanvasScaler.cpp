/*
 * Turns a screen size into pixels per canvas unit by blending the width and height ratios to the
 * reference; ReadFields goes through the setters, so template values get the same range checks.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateFields.h"

namespace eng {

PIXOLET_REGISTER_COMPONENT(CanvasScaler, "UI.CanvasScaler")

void CanvasScaler::SetReferenceResolution(const glm::vec2& r) {
  // A zero or broken reference would divide by zero; keep the last good one.
  if (std::isfinite(r.x) && std::isfinite(r.y) && r.x > 0 && r.y > 0) reference_ = r;
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
  match_ = std::isfinite(match) ? std::clamp(match, 0.0f, 1.0f) : 0.0f;
}

float CanvasScaler::ScaleFor(const glm::vec2& screen) const {
  if (!(screen.x > 0 && screen.y > 0)) return 1.0f;
  const float byWidth = std::log2(screen.x / reference_.x);
  const float byHeight = std::log2(screen.y / reference_.y);
  // At match 0.5, a 1242 by 1104 screen on the default 1242 by 2208 reference gives logs 0 and -1,
  // so the scale is 2^-0.5, about 0.71.
  return std::exp2(byWidth + (byHeight - byWidth) * match_);
}

void CanvasScaler::ReadFields(TemplateFields& f) {
  glm::vec2 reference = reference_;
  float match = match_;
  f.Read("referenceResolution", reference);
  f.Read("matchWidthOrHeight", match);
  SetReferenceResolution(reference);
  SetMatchWidthOrHeight(match);
}

}  // namespace eng
