#pragma once
// Template wiring: when the button on its object is clicked (a standard
// button, a pointer trigger's click or a press animation's click), or the
// toggle on its object changes, calls the handler of that name on the nearest view
// controller above it (with the text argument, or the toggle's value). An
// unknown handler is logged once.
#include <string>

#include "engine/scene/Component.h"

class WindowViewController;

class ViewCallback : public eng::Component {
 public:
  std::string handler;
  std::string arg;

  // The controller it calls: on its object or the nearest above.
  WindowViewController* Target() const;
  void Invoke();
  void InvokeToggle(bool isOn);

  // "handler", "arg".
  void ReadFields(eng::TemplateFields& fields) override;

 protected:
  void OnCreated() override;

 private:
  void ReportUnknown();
  bool reported_ = false;
};
