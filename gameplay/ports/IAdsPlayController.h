#pragma once
// The single advert entry point, as the board and the screens use it. The
// application's advert controller implements it; with none registered no advert shows.
#include <functional>

#include "core/config/CommonEnum.h"
#include "engine/base/ServiceRegistry.h"

class IAdsPlayController {
 public:
  using Action = std::function<void()>;
  virtual ~IAdsPlayController() = default;
  // Decides whether an interstitial plays at place; completeHandler (may be empty)
  // runs whether or not one was shown.
  virtual void StartPlayInterstitial(INTERSTITIAL_PLACE place, Action completeHandler) = 0;
  // completeHandler runs only when the reward is earned; immediateHiddenHandler when the
  // advert closes without one; startAction just before it shows; finishAction at the
  // reward, before completeHandler. Any may be empty.
  virtual void StartPlayRewarded(REWARDED_PLACE place, Action completeHandler, Action immediateHiddenHandler,
                                 Action startAction, Action finishAction) = 0;
  void StartPlayRewarded(REWARDED_PLACE place, Action completeHandler) {
    StartPlayRewarded(place, std::move(completeHandler), {}, {}, {});
  }
  // The bottom banner.
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void DestroyBanner() = 0;
  // The advert SDK's banner-loaded notice, for layouts that make room for the banner.
  // The returned token unsubscribes.
  virtual int SubscribeBannerLoaded(Action handler) = 0;
  virtual void UnsubscribeBannerLoaded(int token) = 0;
  // An advert is on screen, so the top screen and pop-up take no pointer input.
  // Controllers that show nothing never have one up.
  virtual bool AdvertOnScreen() const { return false; }
};

// For fakes that watch interstitials only: rewarded and banner calls do nothing.
class InterstitialOnlyAdsPlayController : public IAdsPlayController {
 public:
  using IAdsPlayController::StartPlayRewarded;
  void StartPlayRewarded(REWARDED_PLACE, Action, Action, Action, Action) override {}
  void ShowBanner() override {}
  void HideBanner() override {}
  void DestroyBanner() override {}
  int SubscribeBannerLoaded(Action) override { return 0; }
  void UnsubscribeBannerLoaded(int) override {}
};

// Shows nothing. An interstitial completes on the next frame, as a declined advert
// would; a rewarded one starts at once and is earned on the next frame, so flows
// behind rewards stay playable; no banner ever loads.
template <>
struct eng::NullService<IAdsPlayController> {
  static IAdsPlayController& Get();
};
