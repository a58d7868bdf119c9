/*
 * Pointer and code both end in Set, which limits the value, stops if it is unchanged, and updates
 * the visuals before it tells the listeners. A press or drag first becomes a fraction of the
 * track's length. Fill and handle are placed through their anchors alone. Loading from a template
 * bypasses Set, so it notifies nobody and the visuals wait for OnActivated.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateFields.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectBox.h"
#include "engine/ui/ScreenToRect.h"
#include "engine/ui/UiListeners.h"
#include "engine/ui/UiRect.h"

namespace eng {

PIXOLET_REGISTER_COMPONENT(Slider, "UI.Slider")

namespace {

bool Horizontal(SliderDirection d) { return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft; }
bool Reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }

}  // namespace

bool Slider::Interactable() const { return interactable_ && (!HasObject() || GroupsInteractable(Object())); }

void Slider::SetRange(float min, float max) {
  min_ = FiniteOr0(min);
  max_ = FiniteOr0(max);
  Set(value_, true);
  // Needed even if the value stayed, as its place in the range may differ: 5 sits at 0.5 in 0 to
  // 10 but at 0.25 in 0 to 20.
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
  whole_ = on;
  // Setting the same range again rounds the present value, and notifies if that changes it.
  SetRange(min_, max_);
}

float Slider::Clamped(float value) const {
  // A range given backwards is allowed, but std::clamp needs the smaller bound first.
  float v = std::clamp(FiniteOr0(value), std::min(min_, max_), std::max(min_, max_));
  if (whole_) v = std::round(v);
  return v;
}

float Slider::NormalizedValue() const {
  if (max_ == min_) return 0.0f;
  return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
  const float t = std::clamp(FiniteOr0(n), 0.0f, 1.0f);
  SetValue(min_ + (max_ - min_) * t);
}

void Slider::SetDirection(SliderDirection d) {
  direction_ = d;
  UpdateVisuals();
}

void Slider::SetFillRect(UiRect* fill) {
  fill_ = Ref<UiRect>(fill);
  UpdateVisuals();
}

void Slider::SetHandleRect(UiRect* handle) {
  handle_ = Ref<UiRect>(handle);
  UpdateVisuals();
}

void Slider::Set(float value, bool notify) {
  const float v = Clamped(value);
  // Compared after rounding: with whole numbers, a drag from 3.1 to 3.4 stays at 3 and fires
  // nothing.
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  if (!notify) return;
  // A listener may destroy the slider, and the object must last for the IsDestroyed check. The
  // template's calls get v even if a listener has set another value meanwhile.
  const auto hold = shared_from_this();
  RunListeners(*this, "value", onChanged_, v);
  if (!IsDestroyed()) changeCalls_.Invoke(fmt::format("{}", v), this);
}

UiRect* Slider::Track() const {
  for (UiRect* part : {handle_.Get(), fill_.Get()}) {
    if (!part) continue;
    if (SceneObject* parent = part->Object().Parent()) {
      if (UiRect* r = parent->GetComponent<UiRect>()) return r;
    }
  }
  return HasObject() ? Object().GetComponent<UiRect>() : nullptr;
}

void Slider::Follow(const UiPointer& p) {
  if (!Interactable()) return;
  UiRect* track = Track();
  glm::vec2 local;
  if (!track || !ScreenToRectLocal(*track, p.position, local)) return;
  const RectBox box = track->Rect();
  const int axis = Horizontal(direction_) ? 0 : 1;
  // A track without length would divide by zero.
  if (!(box.size[axis] > 0)) return;
  float t = std::clamp((local[axis] - box.min[axis]) / box.size[axis], 0.0f, 1.0f);
  // From right to left, a point at 0.2 of the track stands for 0.8.
  if (Reversed(direction_)) t = 1.0f - t;
  SetNormalizedValue(t);
}

void Slider::UpdateVisuals() {
  const float n = NormalizedValue();
  const int axis = Horizontal(direction_) ? 0 : 1;
  // A reversed fill grows from the far end: at 0.3 it spans 0.7 to 1.
  const float lo = Reversed(direction_) ? 1.0f - n : 0.0f;
  const float hi = Reversed(direction_) ? 1.0f : n;
  if (UiRect* fill = fill_.Get()) {
    glm::vec2 amin(0.0f), amax(1.0f);
    amin[axis] = lo;
    amax[axis] = hi;
    fill->SetAnchors(amin, amax);
  }
  if (UiRect* handle = handle_.Get()) {
    const float at = Reversed(direction_) ? 1.0f - n : n;
    glm::vec2 amin(0.0f), amax(1.0f);
    // Both anchors meet on the slider's axis, pinning the handle to one point there, and span the
    // parent across it.
    amin[axis] = amax[axis] = at;
    handle->SetAnchors(amin, amax);
  }
}

void Slider::ReadFields(TemplateFields& f) {
  f.Read("minValue", min_);
  f.Read("maxValue", max_);
  f.Read("wholeNumbers", whole_);
  f.Read("interactable", interactable_);
  std::string direction;
  if (f.Read("direction", direction)) {
    direction_ = direction == "RightToLeft"   ? SliderDirection::RightToLeft
                 : direction == "BottomToTop" ? SliderDirection::BottomToTop
                 : direction == "TopToBottom" ? SliderDirection::TopToBottom
                                              : SliderDirection::LeftToRight;
  }
  min_ = FiniteOr0(min_);
  max_ = FiniteOr0(max_);
  float value = value_;
  f.Read("value", value);
  // Comes after the range and wholeNumbers are read; the default range would cut a value of 5 to
  // 1.
  value_ = Clamped(value);
  f.ComponentRef("fillRect", fill_);
  f.ComponentRef("handleRect", handle_);
  changeCalls_.Read(f, "onValueChanged");
}

}  // namespace eng
