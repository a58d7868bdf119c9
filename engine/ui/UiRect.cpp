/*
 * Computes an element's rect from its anchors, pivot, position and size delta, and moves the
 * object to match. The setters change only the inputs and the version; rect_ and localPivot_ keep
 * the last result until Place or SetRootRect runs. ReadFields loads the same inputs from a
 * template.
 */
#include "engine/ui/UiRect.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateFields.h"
#include "engine/scene/Transform.h"

namespace eng {

PIXOLET_REGISTER_COMPONENT(UiRect, "UI.Rect")

namespace {
// Setting the value it already has is no change: layouts set every frame they run.
void Assign(glm::vec2& field, const glm::vec2& value, uint64_t& version) {
  // Cleaned before the comparison, because NaN never equals itself and would count as a change
  // each time.
  const glm::vec2 v = FiniteOr0(value);
  if (field == v) return;
  field = v;
  ++version;
}
}  // namespace

void UiRect::SetAnchorMin(const glm::vec2& a) { Assign(anchorMin_, a, version_); }
void UiRect::SetAnchorMax(const glm::vec2& a) { Assign(anchorMax_, a, version_); }
void UiRect::SetAnchors(const glm::vec2& min, const glm::vec2& max) {
  Assign(anchorMin_, min, version_);
  Assign(anchorMax_, max, version_);
}
void UiRect::SetPivot(const glm::vec2& p) { Assign(pivot_, p, version_); }
void UiRect::SetAnchoredPosition(const glm::vec2& p) { Assign(anchoredPosition_, p, version_); }
void UiRect::SetSizeDelta(const glm::vec2& s) { Assign(sizeDelta_, s, version_); }

// Sets the results directly instead of through Place, as there is no parent rect to measure from.
// The object's transform is not touched.
void UiRect::SetRootRect(const glm::vec2& size) {
  SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
  SetPivot(glm::vec2(0.5f));
  SetAnchoredPosition(glm::vec2(0.0f));
  SetSizeDelta(size);
  parentSize_ = glm::vec2(0.0f);
  rect_.size = FiniteOr0(size);
  rect_.min = -rect_.size * 0.5f;
  localPivot_ = glm::vec2(0.0f);
}

// The inverse of OffsetMin and OffsetMax. Offsets 10 and -10 with pivot 0.5 give a size delta of
// -20 and a position of 10 - 20 * 0.5 = 0. The current pivot is used, so setting another pivot
// later shifts the offsets.
void UiRect::SetOffsets(const glm::vec2& offsetMin, const glm::vec2& offsetMax) {
  const glm::vec2 lo = FiniteOr0(offsetMin), hi = FiniteOr0(offsetMax);
  Assign(sizeDelta_, hi - lo, version_);
  Assign(anchoredPosition_, lo + (hi - lo) * pivot_, version_);
}

// On one axis, a parent from -100 with size 200, anchors 0 and 1, delta -20 and pivot 0.5 give
// size 180, the pivot at 0 and a rect from -90. The version doesn't grow, since no input changes.
void UiRect::Place(const RectBox& parentRect) {
  parentSize_ = parentRect.size;
  const glm::vec2 anchorLo = parentRect.min + anchorMin_ * parentRect.size;
  const glm::vec2 anchorHi = parentRect.min + anchorMax_ * parentRect.size;
  const glm::vec2 size = FiniteOr0(anchorHi - anchorLo + sizeDelta_);
  localPivot_ = FiniteOr0(anchorLo + (anchorHi - anchorLo) * pivot_ + anchoredPosition_);
  rect_.min = -pivot_ * size;
  rect_.size = size;
  if (HasObject()) {
    Transform& t = GetTransform();
    const glm::vec3 p = t.LocalPosition();
    // The position is written only when it differs, and z is kept as it was.
    if (p.x != localPivot_.x || p.y != localPivot_.y) t.SetLocalPosition({localPivot_.x, localPivot_.y, p.z});
  }
}

// Repeats the arithmetic of Place, so a change to one belongs in the other. The box is offset by
// the pivot's position because it is in the parent's space.
RectBox UiRect::BoxIn(const RectBox& parentRect) const {
  const glm::vec2 anchorLo = parentRect.min + anchorMin_ * parentRect.size;
  const glm::vec2 anchorHi = parentRect.min + anchorMax_ * parentRect.size;
  const glm::vec2 size = FiniteOr0(anchorHi - anchorLo + sizeDelta_);
  const glm::vec2 pivot = FiniteOr0(anchorLo + (anchorHi - anchorLo) * pivot_ + anchoredPosition_);
  return {pivot - pivot_ * size, size};
}

std::array<glm::vec3, 4> UiRect::WorldCorners() const {
  const glm::vec2 lo = rect_.min, hi = rect_.Max();
  const Transform& t = GetTransform();
  return {t.TransformPoint({lo.x, lo.y, 0}), t.TransformPoint({lo.x, hi.y, 0}), t.TransformPoint({hi.x, hi.y, 0}),
          t.TransformPoint({hi.x, lo.y, 0})};
}

glm::vec2 UiRect::WorldToLocal(const glm::vec3& world) const {
  return glm::vec2(GetTransform().InverseTransformPoint(world));
}

void UiRect::ReadFields(TemplateFields& f) {
  f.Read("anchorMin", anchorMin_);
  f.Read("anchorMax", anchorMax_);
  f.Read("pivot", pivot_);
  f.Read("anchoredPosition", anchoredPosition_);
  f.Read("sizeDelta", sizeDelta_);
  // Taken after the fields above are read, so if only one offset is given the other follows from
  // them.
  glm::vec2 offsetMin = OffsetMin(), offsetMax = OffsetMax();
  const bool hasMin = f.Read("offsetMin", offsetMin), hasMax = f.Read("offsetMax", offsetMax);
  if (hasMin || hasMax) SetOffsets(offsetMin, offsetMax);
  // The reads above write the fields directly, past Assign, so the cleaning and the version step
  // are done here.
  anchorMin_ = FiniteOr0(anchorMin_);
  anchorMax_ = FiniteOr0(anchorMax_);
  pivot_ = FiniteOr0(pivot_);
  anchoredPosition_ = FiniteOr0(anchoredPosition_);
  sizeDelta_ = FiniteOr0(sizeDelta_);
  Touch();
}

}  // namespace eng
