#pragma once
// The advert controller until the real one lands: no advert is ever shown. A
// rewarded advert starts at once and, a frame later, is earned, closed early or
// reported unavailable, as --rewarded earn|close|unavailable (or a test) says;
// an interstitial completes on the next frame; no banner loads.
#include <string>

#include "gameplay/ports/IAdsPlayController.h"

class RewardedStandIn : public IAdsPlayController {
 public:
  enum class Outcome { Earn, Close, Unavailable };
  static constexpr const char* kUnavailableText = "The video is not available.\nPlease try again later.";

  Outcome outcome = Outcome::Earn;
  int rewardedAsked = 0;

  // "earn", "close", "unavailable"; false for anything else.
  static bool ParseOutcome(const std::string& text, Outcome& out);
  static void DefineOptions();
  // Reads --rewarded; false with a message when its value is unknown.
  bool ApplyOptions(std::string* error);

  using IAdsPlayController::StartPlayRewarded;
  void StartPlayInterstitial(INTERSTITIAL_PLACE place, Action completeHandler) override;
  void StartPlayRewarded(REWARDED_PLACE place, Action completeHandler, Action immediateHiddenHandler,
                         Action startAction, Action finishAction) override;
  void ShowBanner() override {}
  void HideBanner() override {}
  void DestroyBanner() override {}
  int SubscribeBannerLoaded(Action) override { return 0; }
  void UnsubscribeBannerLoaded(int) override {}
};
