/*
 * Pointer clicks and submits both end in Press, which checks interactability once and then runs
 * the code listeners before the template's calls.
 */
#include "engine/ui/Button.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateFields.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiListeners.h"

namespace eng {

PIXOLET_REGISTER_COMPONENT(Button, "UI.Button")

bool Button::Interactable() const { return interactable_ && (!HasObject() || GroupsInteractable(Object())); }

size_t Button::AddOnClick(std::function<void()> listener) {
  onClick_.push_back(std::move(listener));
  return onClick_.size() - 1;
}

void Button::OnPointerClick(const UiPointer&) { Press(); }
void Button::OnSubmit() { Press(); }

void Button::Press() {
  if (!Interactable()) return;
  // A listener may drop the last other reference to this button; this one keeps the members valid
  // for the check and the call below.
  const auto hold = shared_from_this();
  RunListeners(*this, "click", onClick_);
  if (!IsDestroyed()) clickCalls_.Invoke("", this);
}

void Button::ReadFields(TemplateFields& f) {
  f.Read("interactable", interactable_);
  clickCalls_.Read(f, "onClick");
}

}  // namespace eng
