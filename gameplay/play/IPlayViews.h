#pragma once
// What the play loop and the tools ask of the screens: is a view open near the
// top, open the finish screen, the play screen's advert mask and selected
// palette entry, the home screen's category. The window manager implements it;
// until the screens exist PlayViewsStandIn answers.
#include <any>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

class IPlayViews {
 public:
  virtual ~IPlayViews() = default;
  // The view is open within distance steps of the top of the stack.
  virtual bool IsViewOpen(const std::string& viewName, int distance) = 0;
  virtual void OpenView(const std::string& viewName, const std::vector<std::any>& params) = 0;
  // The play screen's advert mask; a tap on it calls onTap.
  virtual void ShowAdMask(std::function<void()> onTap) = 0;
  virtual void HideAdMask() = 0;
  // Screen point (pixels, bottom-left origin) of the play screen's selected palette entry.
  virtual std::optional<glm::vec2> SelectedColorTogglePoint() = 0;
  // The home screen's selected category while it is open.
  virtual std::optional<std::string> SelectedCategory() = 0;
};

// No screen is open; opening "FinishView" logs its parameters and calls
// onFinishView (the developer driver ends a run there).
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
