/*
 * Taps, submits and code meet in Apply, which turns the group's other toggles off before it sets
 * its own state and tells the listeners. Toggles join a group through SetGroup or on activation
 * and leave it when destroyed. Turning a toggle off does not touch the group, so Apply calling
 * itself on the others goes no deeper.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateFields.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiListeners.h"

namespace eng {

PIXOLET_REGISTER_COMPONENT(Toggle, "UI.Toggle")
PIXOLET_REGISTER_COMPONENT(ToggleGroup, "UI.ToggleGroup")

bool Toggle::Interactable() const { return interactable_ && (!HasObject() || GroupsInteractable(Object())); }

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.Get()) old->Remove(this);
  group_ = Ref<ToggleGroup>(group);
  if (group) {
    group->Add(this);
    // The newcomer wins: the others go off silently, with no listener told.
    if (isOn_) group->TurnOthersOff(this);
  }
}

void Toggle::SetIsOn(bool on) { Apply(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Apply(on, false); }

void Toggle::Apply(bool on, bool notify) {
  if (on == isOn_) return;
  if (on) {
    // The loop runs over a copy of the members, since an off listener may add or remove some.
    if (ToggleGroup* g = group_.Get()) {
      // The old one's off comes first when it notifies.
      for (const auto& ref : std::vector<Ref<Toggle>>(g->toggles_)) {
        Toggle* other = ref.Get();
        if (other && other != this && other->isOn_) other->Apply(false, notify);
      }
    }
  }
  isOn_ = on;
  if (!notify) return;
  // A listener may destroy the toggle; the object must last for the IsDestroyed check.
  const auto hold = shared_from_this();
  RunListeners(*this, "value", onChanged_, on);
  if (!IsDestroyed()) changeCalls_.Invoke(on ? "true" : "false", this);
}

void Toggle::OnPointerClick(const UiPointer&) { Tap(); }
void Toggle::OnSubmit() { Tap(); }

void Toggle::Tap() {
  if (!Interactable()) return;
  ToggleGroup* g = group_.Get();
  // Otherwise a tap could leave the group with none on.
  if (isOn_ && g && !g->AllowSwitchOff()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnDestroyed() {
  if (ToggleGroup* g = group_.Get()) g->Remove(this);
}

void Toggle::ReadFields(TemplateFields& f) {
  f.Read("isOn", isOn_);
  f.Read("interactable", interactable_);
  f.ComponentRef("group", group_);  // joined when activated, once the reference is bound
  changeCalls_.Read(f, "onValueChanged");
}

void Toggle::OnActivated() {
  if (ToggleGroup* g = group_.Get()) g->Add(this);
}

void ToggleGroup::Add(Toggle* t) {
  // Activation can follow SetGroup or happen again, so a member already listed is not added twice.
  for (const auto& r : toggles_) {
    if (r.Get() == t) return;
  }
  toggles_.emplace_back(t);
}

void ToggleGroup::Remove(Toggle* t) {
  // Also drops references whose toggle is gone.
  std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.Get() == t; });
}

void ToggleGroup::TurnOthersOff(Toggle* keep) {
  for (const auto& ref : std::vector<Ref<Toggle>>(toggles_)) {
    if (Toggle* t = ref.Get(); t && t != keep) t->Apply(false, false);
  }
}

Toggle* ToggleGroup::ActiveToggle() const {
  for (const auto& r : toggles_) {
    if (Toggle* t = r.Get(); t && t->IsOn()) return t;
  }
  return nullptr;
}

void ToggleGroup::ReadFields(TemplateFields& f) { f.Read("allowSwitchOff", allowSwitchOff_); }

}  // namespace eng
