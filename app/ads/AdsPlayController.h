#pragma once
// The single entry point for adverts: interstitials behind the remote gates
// (install age, launch age, finished pictures, spacing, a per-placement draw),
// rewarded adverts that pay only when earned, one bottom banner; screen input
// is off while an advert is on screen. Every step goes to the analytics sinks
// and the logger events. Main thread only.
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/config/CommonEnum.h"
#include "engine/base/Log.h"
#include "engine/services/AdMediation.h"
#include "gameplay/ports/IAdsPlayController.h"

class AdsPlayController : public IAdsPlayController {
 public:
  // A uniform draw in [0, 1).
  using Draw = std::function<double()>;

  static AdsPlayController& Instance();
  AdsPlayController();
  ~AdsPlayController() override;
  AdsPlayController(const AdsPlayController&) = delete;
  AdsPlayController& operator=(const AdsPlayController&) = delete;

  // Once the advert SDK is initialised: the banner notice, both loaders, the
  // tracker's advert-SDK events, the loaders' slots. Later calls do nothing.
  void Init();

  using IAdsPlayController::StartPlayRewarded;
  void StartPlayInterstitial(INTERSTITIAL_PLACE placetype, Action completeHandler) override;
  void StartPlayRewarded(REWARDED_PLACE placetype, Action completeHandler, Action immediateHiddenHandler,
                         Action startAction, Action finishAction) override;
  void ShowBanner() override;
  void HideBanner() override;
  void DestroyBanner() override;
  int SubscribeBannerLoaded(Action handler) override;
  void UnsubscribeBannerLoaded(int token) override;

  // Pointer input of the top screen (distance 5) and the top pop-up (-1).
  static void SetInputEnabled(bool enabled);
  // An advert is on screen: the top screen and pop-up take no pointer input.
  bool AdvertOnScreen() const override { return interstitialPending_ || rewardedPending_; }
  // The interstitial gate; a refusal queues its notice for a later frame.
  bool ShouldPlay(INTERSTITIAL_PLACE placetype);

  static std::string GetReason(INTERSTITIAL_PLACE place) { return EnumName(place); }
  static std::string GetReason(REWARDED_PLACE place) { return EnumName(place); }
  // The placement's chance from the switches in force ("Play_" twins in store-review mode).
  static double Probability(INTERSTITIAL_PLACE place) { return Probability(place, StoreReviewMode()); }
  static double Probability(INTERSTITIAL_PLACE place, bool storeReviewMode);
  static bool StoreReviewMode();
  // "pass" + p: p in the shortest general form, a point for decimals whatever the locale.
  static std::string PassText(double probability);

  void SetRandom(Draw draw) { draw_ = std::move(draw); }

  // The loaders' notices, as Init wires them.
  void InterstitialDidFinishHandler(const std::string& adUnitId, const eng::AdInfo& info);
  void InterstitialDidHiddenHandler(const std::string& adUnitId, const eng::AdInfo& info);
  void InterstitialDidFailedHandler(const std::string& adUnitId, int errorCode);
  void InterstitialDidLoadedFailHandler(const std::string& adUnitId, const eng::AdError& error);
  void RewardedDisplayedHandler(const std::string& adUnitId, const eng::AdInfo& info);
  void RewardedDidFinishHandler(const std::string& adUnitId, const eng::AdReward& reward);
  void RewardedDidHiddenHandler(const std::string& adUnitId, const eng::AdInfo& info);
  void RewardedDidFailedHandler(const std::string& adUnitId, int errorCode);
  void RewardedDidLoadedFailHandler(const std::string& adUnitId, const eng::AdError& error);
  void OnBannerAdLoadedEvent(const std::string& adUnitId);

  INTERSTITIAL_PLACE playType = INTERSTITIAL_PLACE::BeginPainting;
  REWARDED_PLACE rewardPlayType = REWARDED_PLACE::UnlockPicture;
  // Wall-clock seconds since 1970 at the start of the spacing between interstitials.
  double lastPlayTime = 0;
  bool isInterstitialDisplayed = false;
  bool isRewardedReceivedReward = false;
  bool isBannerCreate = false;

  static constexpr const char* kSdkVersion = "2.9.11.0";
  static constexpr const char* kSkipResult = "skip, SkipAdBoolean";
  static constexpr const char* kNotAvailableText = "The video is not available.\nPlease try again later.";

 private:
  // Runs a handler once and forgets it; what it throws is logged.
  void RunOnce(Action& handler, const char* what);
  // Whether the tester's skip applies: only in debug mode, logged once otherwise.
  bool SkipAds();
  void QueueNotPlay(std::string eventReason, std::string result, std::string reason);
  double Draw01();

  eng::Logger log_;
  Draw draw_;
  bool initialized_ = false;
  bool interstitialPending_ = false;
  bool rewardedPending_ = false;
  // Each request keeps its own handlers; each runs at most once.
  Action completeAction_;
  Action rewardedCompleteAction_;
  Action immediateHiddenAction_;
  Action finishAction_;
  std::shared_ptr<eng::AdMediationService> sdk_;
  int bannerSubscription_ = 0;
  std::vector<std::pair<int, Action>> bannerLoadedHandlers_;
  int nextBannerToken_ = 1;
  bool warnedFirstLaunch_ = false;
  bool warnedSkip_ = false;
};
