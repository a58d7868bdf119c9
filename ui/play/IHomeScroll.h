#pragma once
// What the finish screen asks of the home screen on the way back: scroll to
// the finished picture's cell. The home screen's controller implements it
// beside WindowViewController; the finish screen finds it on the open view.
#include <string>

#include "engine/step/Step.h"

class IHomeScroll {
 public:
  virtual ~IHomeScroll() = default;
  // Gallery pictures by metaId, daily pictures by their slot id.
  virtual eng::Step ScrollToItem(std::string metaId) = 0;
  virtual eng::Step ScrollToCustomItem(std::string customId) = 0;
};
