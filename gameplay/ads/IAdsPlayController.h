#pragma once
// The single advert entry point, as the board uses it. The application's advert
// controller implements it; until then NextFrameAdsPlayController stands in.
#include <functional>

#include "core/config/CommonEnum.h"

class IAdsPlayController {
 public:
  virtual ~IAdsPlayController() = default;
  // Decides whether an interstitial plays at place; completeHandler (may be empty)
  // runs whether or not one was shown.
  virtual void StartPlayInterstitial(INTERSTITIAL_PLACE place, std::function<void()> completeHandler) = 0;
};

// Shows nothing; each completion runs on the next frame, as a declined advert would.
class NextFrameAdsPlayController : public IAdsPlayController {
 public:
  void StartPlayInterstitial(INTERSTITIAL_PLACE place, std::function<void()> completeHandler) override;
};
