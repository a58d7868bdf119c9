/*
 * Answers the play loop from the window manager's stacks and the home screen, keeping no state
 * here.
 */
#include "ui/window/WindowPlayViews.h"

#include "ui/home/MainMenuView.h"
#include "ui/window/WindowManagerV2.h"

bool WindowPlayViews::IsViewOpen(const std::string& viewName, int distance) {
  return WindowManagerV2::GetView(viewName, distance) != nullptr;
}

void WindowPlayViews::OpenView(const std::string& viewName, const std::vector<std::any>& params) {
  WindowManagerV2::ShowView(viewName, params);
}

std::optional<std::string> WindowPlayViews::SelectedCategory() {
  const MainMenuView* home = MainMenuView::Find();
  // A missing home screen and an empty category both give nullopt.
  if (!home || home->selectedCategory.empty()) return std::nullopt;
  return home->selectedCategory;
}
