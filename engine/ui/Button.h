#pragma once
// A control that reports clicks while interactable (and its groups allow): to
// the listeners added in code, then to the calls its template names ("onClick").
// Selected, it is pressed by submit too.
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/UiCallList.h"
#include "engine/ui/UiEventHandlers.h"

namespace eng {

class Button : public Component, public PointerClickHandler, public SelectHandler, public SubmitHandler {
 public:
  bool Interactable() const;
  void SetInteractable(bool on) { interactable_ = on; }
  // Returns the index of the listener.
  size_t AddOnClick(std::function<void()> listener);
  void RemoveAllListeners() { onClick_.clear(); }
  UiCallList& ClickCalls() { return clickCalls_; }
  void OnPointerClick(const UiPointer& p) override;
  void OnSelect() override {}
  void OnSubmit() override;
  void ReadFields(TemplateFields& fields) override;

 private:
  void Press();

  bool interactable_ = true;
  std::vector<std::function<void()>> onClick_;
  UiCallList clickCalls_;
};

}  // namespace eng
