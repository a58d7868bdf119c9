/*
 * Connects the controls on one object to a handler looked up by name on a view controller.
 * OnCreated registers the callbacks; a click or change then goes through Invoke or InvokeToggle,
 * which search for the controller at that moment, so the object may be moved under another view
 * after creation.
 */
#include "ui/window/ViewCallback.h"

#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateFields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "ui/widgets/ClickScaleAnim.h"
#include "ui/widgets/PointerTrigger.h"
#include "ui/window/WindowViewController.h"

void ViewCallback::ReadFields(eng::TemplateFields& f) {
  f.Read("handler", handler);
  f.Read("arg", arg);
}

void ViewCallback::OnCreated() {
  // The controls keep only a weak reference: their callbacks do not extend this component's life,
  // and a click after its destruction does nothing.
  std::weak_ptr<eng::Component> self = weak_from_this();
  if (auto* button = Object().GetComponent<eng::Button>()) {
    button->AddOnClick([self] {
      if (auto live = self.lock(); live && !live->IsDestroyed()) static_cast<ViewCallback*>(live.get())->Invoke();
    });
  }
  // Each kind of control found is wired on its own; finding a button does not end the search.
  if (auto* trigger = Object().GetComponent<PointerTrigger>()) {
    trigger->AddEntry(PointerTriggerType::PointerClick, [self](const eng::UiPointer&) {
      if (auto live = self.lock(); live && !live->IsDestroyed()) static_cast<ViewCallback*>(live.get())->Invoke();
    });
  }
  if (auto* anim = Object().GetComponent<ClickScaleAnim>()) {
    anim->AddClick([self] {
      if (auto live = self.lock(); live && !live->IsDestroyed()) static_cast<ViewCallback*>(live.get())->Invoke();
    });
  }
  if (auto* toggle = Object().GetComponent<eng::Toggle>()) {
    toggle->AddOnValueChanged([self](bool on) {
      if (auto live = self.lock(); live && !live->IsDestroyed()) static_cast<ViewCallback*>(live.get())->InvokeToggle(on);
    });
  }
}

WindowViewController* ViewCallback::Target() const {
  // The walk starts at the object itself, so a controller on the same node wins over one further
  // up.
  for (eng::Transform* t = &Object().GetTransform(); t; t = t->Parent()) {
    if (auto* controller = t->Object().GetComponent<WindowViewController>()) return controller;
  }
  return nullptr;
}

void ViewCallback::Invoke() {
  WindowViewController* target = Target();
  if (!target || !target->InvokeHandler(handler, arg)) ReportUnknown();
}

void ViewCallback::InvokeToggle(bool isOn) {
  WindowViewController* target = Target();
  if (!target || !target->InvokeToggleHandler(handler, isOn)) ReportUnknown();
}

void ViewCallback::ReportUnknown() {
  if (reported_) return;
  reported_ = true;
  WindowViewController::ViewLog()->error("{}: no view handler \"{}\" above it", Object().Name(), handler);
}
