#pragma once
// The play loop's view of the screens, answered by the window manager: a view
// is open when it is on the stack of that distance; an opened view is a screen
// shown at the normal distance; the category is the home screen's. The play
// screen's own parts (advert mask, palette entry) answer none until it exists.
#include "gameplay/ports/IPlayViews.h"

class WindowPlayViews : public IPlayViews {
 public:
  bool IsViewOpen(const std::string& viewName, int distance) override;
  void OpenView(const std::string& viewName, const std::vector<std::any>& params) override;
  void ShowAdMask(std::function<void()> onTap) override {}
  void HideAdMask() override {}
  std::optional<glm::vec2> SelectedColorTogglePoint() override { return std::nullopt; }
  // The home screen's chosen category while it is open.
  std::optional<std::string> SelectedCategory() override;
};
