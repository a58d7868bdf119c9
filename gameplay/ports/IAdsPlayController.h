#pragma once
// The single advert entry point, as the board uses it. The application's advert
// controller implements it; with none registered no advert shows.
#include <functional>

#include "core/config/CommonEnum.h"
#include "engine/base/ServiceRegistry.h"

class IAdsPlayController {
 public:
  virtual ~IAdsPlayController() = default;
  // Decides whether an interstitial plays at place; completeHandler (may be empty)
  // runs whether or not one was shown.
  virtual void StartPlayInterstitial(INTERSTITIAL_PLACE place, std::function<void()> completeHandler) = 0;
};

// Shows nothing; each completion runs on the next frame, as a declined advert would.
template <>
struct eng::NullService<IAdsPlayController> {
  static IAdsPlayController& Get();
};
