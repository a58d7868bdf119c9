#include "engine/ui/Button.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateFields.h"
#include "engine/ui/CanvasGroup.h"

namespace eng {

PIXOLET_REGISTER_COMPONENT(Button, "UI.Button")

bool Button::Interactable() const { return interactable_ && (!HasObject() || GroupsInteractable(Object())); }

size_t Button::AddOnClick(std::function<void()> listener) {
  onClick_.push_back(std::move(listener));
  return onClick_.size() - 1;
}

void Button::OnPointerClick(const UiPointer&) {
  if (!Interactable()) return;
  // A listener may add listeners or destroy this button.
  const auto listeners = onClick_;
  auto self = shared_from_this();
  for (const auto& l : listeners) {
    if (IsDestroyed()) return;
    if (l) l();
  }
}

void Button::ReadFields(TemplateFields& f) { f.Read("interactable", interactable_); }

}  // namespace eng
