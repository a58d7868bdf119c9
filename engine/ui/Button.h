#pragma once
// A control that reports clicks while interactable (and its groups allow).
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/UiEventHandlers.h"

namespace eng {

class Button : public Component, public PointerClickHandler {
 public:
  bool Interactable() const;
  void SetInteractable(bool on) { interactable_ = on; }
  // Returns the index of the listener.
  size_t AddOnClick(std::function<void()> listener);
  void RemoveAllListeners() { onClick_.clear(); }
  void OnPointerClick(const UiPointer& p) override;
  void ReadFields(TemplateFields& fields) override;

 private:
  bool interactable_ = true;
  std::vector<std::function<void()>> onClick_;
};

}  // namespace eng
