#pragma once
// A value between a minimum and a maximum (whole numbers if asked) set by a
// pointer going down on or dragging along its track, or by code. The fill's
// anchors span from the start to the value and the handle's anchors sit at it.
// A change notifies only when the value really changes (code listeners, then
// the template's "onValueChanged" calls, given the value as text);
// SetValueWithoutNotify changes it silently. A non-finite value counts as 0.
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiCallList.h"
#include "engine/ui/UiEventHandlers.h"

namespace eng {

class UiRect;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Component, public PointerDownHandler, public DragHandler, public SelectHandler {
 public:
  float MinValue() const { return min_; }
  float MaxValue() const { return max_; }
  void SetRange(float min, float max);
  bool WholeNumbers() const { return whole_; }
  void SetWholeNumbers(bool on);
  float Value() const { return value_; }
  void SetValue(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }
  // 0 at the minimum, 1 at the maximum (0 when both are the same).
  float NormalizedValue() const;
  void SetNormalizedValue(float n);
  SliderDirection Direction() const { return direction_; }
  void SetDirection(SliderDirection d);
  void SetFillRect(UiRect* fill);
  void SetHandleRect(UiRect* handle);
  bool Interactable() const;
  void SetInteractable(bool on) { interactable_ = on; }
  void AddOnValueChanged(std::function<void(float)> listener) { onChanged_.push_back(std::move(listener)); }
  UiCallList& ChangeCalls() { return changeCalls_; }

  void OnPointerDown(const UiPointer& p) override { Follow(p); }
  void OnDrag(const UiPointer& p) override { Follow(p); }
  void OnSelect() override {}
  void ReadFields(TemplateFields& fields) override;

 protected:
  void OnActivated() override { UpdateVisuals(); }

 private:
  void Set(float value, bool notify);
  float Clamped(float value) const;
  void Follow(const UiPointer& p);
  void UpdateVisuals();
  // What the pointer moves along: the handle's parent, else the fill's, else this.
  UiRect* Track() const;

  float min_ = 0, max_ = 1, value_ = 0;
  bool whole_ = false;
  bool interactable_ = true;
  SliderDirection direction_ = SliderDirection::LeftToRight;
  Ref<UiRect> fill_, handle_;
  std::vector<std::function<void(float)>> onChanged_;
  UiCallList changeCalls_;
};

}  // namespace eng
