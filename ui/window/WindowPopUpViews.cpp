/*
 * Hands each pop-up request and its parameters to the window manager.
 */
#include "ui/window/WindowPopUpViews.h"

#include "ui/window/WindowManagerV2.h"

void WindowPopUpViews::ShowPopUpView(const std::string& viewName, const std::vector<std::any>& params) {
  WindowManagerV2::ShowPopUpView(viewName, params);
}
