#pragma once
// What the player data asks of the screens: a pop-up dialog by name with its
// parameters ("OKDialog" with its message). The window manager implements it.
#include <any>
#include <string>
#include <vector>

#include "engine/base/ServiceRegistry.h"

class IPopUpViews {
 public:
  virtual ~IPopUpViews() = default;
  virtual void ShowPopUpView(const std::string& viewName, const std::vector<std::any>& params) = 0;
};

// No screens: a pop-up is only logged.
template <>
struct eng::NullService<IPopUpViews> {
  static IPopUpViews& Get();
};
