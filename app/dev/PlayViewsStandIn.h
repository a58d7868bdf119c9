#pragma once
// The screens while none exist: no view is open; opening "FinishView" logs its
// parameters and calls onFinishView (the developer driver ends a run there).
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "gameplay/ports/IPlayViews.h"

class PlayViewsStandIn : public IPlayViews {
 public:
  std::function<void(const std::vector<std::any>& params)> onFinishView;

  bool IsViewOpen(const std::string& viewName, int distance) override { return false; }
  void OpenView(const std::string& viewName, const std::vector<std::any>& params) override;
  void ShowAdMask(std::function<void()> onTap) override {}
  void HideAdMask() override {}
  std::optional<glm::vec2> SelectedColorTogglePoint() override { return std::nullopt; }
  std::optional<std::string> SelectedCategory() override { return std::nullopt; }

  // "[\"cat0112\", 10, false, false, 1]" for the log.
  static std::string DescribeParams(const std::vector<std::any>& params);
};
