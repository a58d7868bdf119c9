#pragma once
// What the play loop and the tools ask of the screens: is a view open near the
// top, open the finish screen, the play screen's advert mask and selected
// palette entry, the home screen's category. The window manager implements it.
#include <any>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/base/ServiceRegistry.h"

class IPlayViews {
 public:
  virtual ~IPlayViews() = default;
  // A view of that name is open at that window distance (5: screens, -1: pop-ups).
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

// No screen is open; an opened view is only logged.
template <>
struct eng::NullService<IPlayViews> {
  static IPlayViews& Get();
};
