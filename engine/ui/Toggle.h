#pragma once
// An on/off control. A change fires the listeners only when the value really
// changes; SetIsOnWithoutNotify changes it silently. In a group, turning one on
// turns the others off first (their off fires before its on), and a tap never
// switches the on toggle off: only code may. A change runs the code's listeners,
// then the template's "onValueChanged" calls (given "true" or "false").
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiCallList.h"
#include "engine/ui/UiEventHandlers.h"

namespace eng {

class ToggleGroup;

class Toggle : public Component, public PointerClickHandler, public SelectHandler, public SubmitHandler {
 public:
  bool IsOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  ToggleGroup* Group() const { return group_.Get(); }
  void SetGroup(ToggleGroup* group);
  bool Interactable() const;
  void SetInteractable(bool on) { interactable_ = on; }
  void AddOnValueChanged(std::function<void(bool)> listener) { onChanged_.push_back(std::move(listener)); }

  UiCallList& ChangeCalls() { return changeCalls_; }

  void OnPointerClick(const UiPointer& p) override;
  void OnSelect() override {}
  void OnSubmit() override;
  void ReadFields(TemplateFields& fields) override;

 protected:
  void OnActivated() override;
  void OnDestroyed() override;

 private:
  friend class ToggleGroup;
  void Apply(bool on, bool notify);
  void Tap();

  bool isOn_ = false;
  bool interactable_ = true;
  Ref<ToggleGroup> group_;
  std::vector<std::function<void(bool)>> onChanged_;
  UiCallList changeCalls_;
};

class ToggleGroup : public Component {
 public:
  // Off by default: one toggle of the group stays on once one is.
  bool AllowSwitchOff() const { return allowSwitchOff_; }
  void SetAllowSwitchOff(bool on) { allowSwitchOff_ = on; }
  Toggle* ActiveToggle() const;
  void ReadFields(TemplateFields& fields) override;

 private:
  friend class Toggle;
  void Add(Toggle* t);
  void Remove(Toggle* t);
  void TurnOthersOff(Toggle* keep);

  bool allowSwitchOff_ = false;
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace eng
