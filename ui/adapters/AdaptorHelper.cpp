/*
 * Compares the screen's shape with the design's and corrects one element for the difference.
 * OnCreated takes the element's original scale and size, divides by GetAdaptionScale and writes
 * back the one that Type selects. ReadFields has to run before that for template values to count.
 */
#include "ui/adapters/AdaptorHelper.h"

#include <cmath>

#include "engine/render/RenderSystem.h"
#include "engine/scene/TemplateFields.h"
#include "ui/window/WindowManagerV2.h"

// Fits the design height to the screen height and measures the width that results. A 1080 by 1920
// design on a 1170 by 2532 screen gives 887 units, so about 0.82.
float AdaptorHelper::GetAdaptionScale() {
  const glm::vec2 design = WindowManagerV2::GetDesignResolution();
  const glm::vec2 screen(eng::RenderSystem::Get().ScreenSize());
  // Written as negated comparisons so that NaN also falls back to 1, meaning no correction.
  if (!(design.x > 0) || !(design.y > 0) || !(screen.y > 0)) return 1.0f;
  return std::round(design.y / screen.y * screen.x) / design.x;
}

bool ReadAdaptorType(eng::TemplateFields& f, const char* name, AdaptorType& type) {
  const eng::json::Json* raw = f.Raw(name);
  if (!raw) return false;
  if (raw->is_number_integer()) {
    const int v = raw->get<int>();
    // Checked before the cast; on any failure type keeps its earlier value, which lets callers
    // ignore the result and keep their default.
    if (v < 0 || v > 2) return false;
    type = static_cast<AdaptorType>(v);
    return true;
  }
  if (!raw->is_string()) return false;
  const std::string text = raw->get<std::string>();
  if (text == "Scale") type = AdaptorType::Scale;
  else if (text == "Size") type = AdaptorType::Size;
  else if (text == "KeepSizeScale") type = AdaptorType::KeepSizeScale;
  else return false;
  return true;
}

void AdaptorHelper::ReadFields(eng::TemplateFields& f) {
  ReadAdaptorType(f, "Type", Type);
  f.Read("OnlyX", OnlyX);
  f.Read("OnlyY", OnlyY);
}

void AdaptorHelper::OnCreated() {
  rect = eng::Ref<eng::UiRect>(Object().GetComponent<eng::UiRect>());
  eng::Transform& t = GetTransform();
  oriVector = t.LocalScale();
  oriSize = rect ? rect->SizeDelta() : glm::vec2(0.0f);
  const float s = GetAdaptionScale();
  // A screen width of 0 gives a scale of 0, which must not become a divisor.
  if (!(s > 0)) return;
  glm::vec3 scale = oriVector;
  glm::vec2 size = oriSize;
  // OnlyY wins when both flags are set.
  if (OnlyY) {
    scale.y /= s;
    size.y /= s;
  } else if (OnlyX) {
    scale.x /= s;
    size.x /= s;
  } else {
    scale /= s;
    size /= s;
  }
  if (Type == AdaptorType::Scale) t.SetLocalScale(scale);
  if (Type == AdaptorType::Size && rect) rect->SetSizeDelta(size);
}
