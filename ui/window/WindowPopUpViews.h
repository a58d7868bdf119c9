#pragma once
// The player data's pop-ups, shown by the window manager.
#include "gameplay/ports/IPopUpViews.h"

class WindowPopUpViews : public IPopUpViews {
 public:
  void ShowPopUpView(const std::string& viewName, const std::vector<std::any>& params) override;
};
