#pragma once
// The rate-us pop-up: confirming asks the store for its review and closes;
// cancelling closes. The callback runs when it closes.
#include <functional>

#include "ui/window/WindowViewController.h"

class RateView : public WindowViewController {
 public:
  void SetCallback(std::function<void()> action) { m_Callback = std::move(action); }
  void OnConfirmButtonClick();
  void OnCancelButtonClick() { Close(); }

  void ViewWillClose() override;
  bool InvokeHandler(const std::string& handler, const std::string& arg) override;

 private:
  std::function<void()> m_Callback;
};
