/*
 * Decides whether an advert may be shown, shows it through the helper loaders and carries the
 * caller's handlers until the advert ends. Init must run first, as it wires the loaders' slots to
 * the handler methods here. A Start call stores the placement and handlers, sets a pending flag
 * and calls Show; the notices that follow log the outcome, run the stored handlers through RunOnce
 * and clear the flag on hide or display failure. The two pending flags keep interstitials and
 * rewarded adverts from overlapping, and lastPlayTime, which both kinds move, spaces the
 * interstitials. The banner has its own SDK subscription and create, show, hide and destroy calls.
 */
#include "app/ads/AdsPlayController.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <random>

#include "app/ads/IAdSdkEventTracker.h"
#include "app/ads/InterstitialAdHelper.h"
#include "app/ads/RewardedAdHelper.h"
#include "app/analytics/DotEvent.h"
#include "app/analytics/MZoLogger.h"
#include "core/analytics/EventLogger.h"
#include "core/config/Global.h"
#include "core/config/ReleaseModeTool.h"
#include "core/debug/DebugOptions.h"
#include "core/thread/MainThreadDispatcher.h"
#include "engine/base/Clock.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/PointerRaycaster.h"
#include "gameplay/data/DataManager.h"
#include "sdk/ports/ISetupMode.h"
#include "ui/window/WindowManagerV2.h"

namespace {

constexpr const char* kNotPlayEvent = "AdVideoNotPlay";
// Goes out both as the event reason and, after "false, ", in the result text, so a change here
// alters both records.
constexpr const char* kIntervalReason = "inverval";

double NowSeconds() { return eng::Clock::Get().UtcSeconds(); }

// "FistLaunchTime": a whole number of seconds as decimal text.
bool ReadFirstLaunch(long long& out) {
  const std::string text = eng::KeyValueStore::Get().GetString(DataManager::kFistLaunchTime);
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // The whole text must be digits: "1700000000.5" stops parsing at the point and is refused,
  // although out has been written by then. Use out only when this returns true.
  return ec == std::errc() && ptr == end;
}

}  // namespace

AdsPlayController& AdsPlayController::Instance() {
  static std::mutex lock;
  std::lock_guard guard(lock);
  // Created on first use and never deleted, so the destructor does not run for this instance at
  // exit.
  static auto* instance = new AdsPlayController();
  return *instance;
}

// Starting the clock here makes the first interstitial wait a full Interstitial_Play_Interval
// after construction.
AdsPlayController::AdsPlayController() : log_(eng::GetLogger("AdsPlayController")) { lastPlayTime = NowSeconds(); }

AdsPlayController::~AdsPlayController() {
  if (sdk_ && bannerSubscription_ != 0) sdk_->Unsubscribe(bannerSubscription_);
}

void AdsPlayController::Init() {
  if (initialized_) return;
  // Set before the work starts, so a call made from inside Init returns as well.
  initialized_ = true;
  sdk_ = eng::AdMediation::Shared();
  bannerSubscription_ = sdk_->Subscribe([this](const eng::AdNotice& notice) {
    if (notice.what == eng::AdNoticeKind::BannerLoaded) OnBannerAdLoadedEvent(notice.adUnitId);
  });
  InterstitialAdHelper::Instance().InitializeInterstitialAds();
  RewardedAdHelper::Instance().InitializeRewardedAds();

  auto& tracker = eng::ServiceRegistry::Get<IAdSdkEventTracker>();
  tracker.SetAdInternalEventEnable(true);
  tracker.ConfigSDKVersion(kSdkVersion);
  tracker.TrackAdSDKLaunchEvent();

  // The slots are filled after both initialise calls because AdLoader::Initialize empties the
  // displayed and reward slots; filled earlier, those handlers would be lost.
  auto& rewarded = RewardedAdHelper::Instance().Slots();
  rewarded.receivedReward = [this](const std::string& u, const eng::AdReward& r) { RewardedDidFinishHandler(u, r); };
  rewarded.failed = [this](const std::string& u, int code) { RewardedDidFailedHandler(u, code); };
  rewarded.hidden = [this](const std::string& u, const eng::AdInfo& i) { RewardedDidHiddenHandler(u, i); };
  rewarded.displayed = [this](const std::string& u, const eng::AdInfo& i) { RewardedDisplayedHandler(u, i); };
  rewarded.loadFailed = [this](const std::string& u, const eng::AdError& e) { RewardedDidLoadedFailHandler(u, e); };

  auto& interstitial = InterstitialAdHelper::Instance().Slots();
  interstitial.displayed = [this](const std::string& u, const eng::AdInfo& i) { InterstitialDidFinishHandler(u, i); };
  interstitial.hidden = [this](const std::string& u, const eng::AdInfo& i) { InterstitialDidHiddenHandler(u, i); };
  interstitial.failed = [this](const std::string& u, int code) { InterstitialDidFailedHandler(u, code); };
  interstitial.loadFailed = [this](const std::string& u, const eng::AdError& e) {
    InterstitialDidLoadedFailHandler(u, e);
  };
}

void AdsPlayController::SetInputEnabled(bool enabled) {
  for (int distance : {WindowManagerV2::NormalWindowDistance, WindowManagerV2::PopUpWindowDistance}) {
    // Looks up the top views anew on each call, so enabling acts on whatever is on top then, which
    // need not be the view that was disabled.
    WindowViewInfoPtr top = WindowManagerV2::GetTopView(distance);
    eng::SceneObject* view = top ? top->View.Get() : nullptr;
    if (!view) continue;
    if (auto* raycaster = view->GetComponent<eng::PointerRaycaster>()) raycaster->SetEnabled(enabled);
  }
}

bool AdsPlayController::StoreReviewMode() { return ReleaseModeTool::IsReleaseMode(); }

double AdsPlayController::Probability(INTERSTITIAL_PLACE place, bool review) {
  const auto& c = Global::RemoteConfig();
  switch (place) {
    case INTERSTITIAL_PLACE::BeginPainting:
      return review ? c.Play_Interstitial_Radio_BeginPainting : c.Interstitial_Radio_BeginPainting;
    case INTERSTITIAL_PLACE::FinishBeads:
      return review ? c.Play_Interstitial_Radio_FinishBeads : c.Interstitial_Radio_FinishBeads;
    case INTERSTITIAL_PLACE::FinishIron:
      return review ? c.Play_Interstitial_Radio_FinishIron : c.Interstitial_Radio_FinishIron;
    case INTERSTITIAL_PLACE::InPaintingInterval:
    case INTERSTITIAL_PLACE::InPaintingIntervalForCustom:
      return review ? c.Play_Interstitial_Radio_InPaintingInterval : c.Interstitial_Radio_InPaintingInterval;
    case INTERSTITIAL_PLACE::InPaintingIntervalForBigImage:
      return review ? c.Play_Interstitial_Radio_InPaintingIntervalForBigImage
                    : c.Interstitial_Radio_InPaintingIntervalForBigImage;
    case INTERSTITIAL_PLACE::Clickcategory:
      return review ? c.Play_Interstitial_Radio_ClickCategory : c.Interstitial_Radio_ClickCategory;
    case INTERSTITIAL_PLACE::FinishPainting:
      return review ? c.Play_Interstitial_Radio_FinishPainting : c.Interstitial_Radio_FinishPainting;
  }
  // Reached only by a value without a case; at 1.0 a draw from [0, 1) lets it through.
  return 1.0;
}

// 0.25 gives "pass0.25" and 1.0 gives "pass1". On failure the bare "pass" still has the four
// characters ShouldPlay cuts off.
std::string AdsPlayController::PassText(double probability) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, probability);
  if (ec != std::errc()) return "pass";
  return "pass" + std::string(buffer, end);
}

double AdsPlayController::Draw01() {
  // A draw set through SetRandom replaces the generator, which makes the outcome of ShouldPlay
  // predictable.
  if (draw_) return draw_();
  static std::mt19937_64 random{std::random_device{}()};
  return std::uniform_real_distribution<double>(0.0, 1.0)(random);
}

void AdsPlayController::QueueNotPlay(std::string eventReason, std::string result, std::string reason) {
  // Logged a frame later, after the caller's completion handler ran.
  MainThreadDispatcher::Enqueue(
      [eventReason = std::move(eventReason), result = std::move(result), reason = std::move(reason)] {
        EventLogger::Instance().LogEvent(kNotPlayEvent, std::string("reason"), eventReason);
        MZoLogger::Instance().ShouldShowAds(result, "", reason);
      },
      false);
}

// Checks the gates in the order install age, launch age, finished pictures, spacing, and skips the
// rest after the first refusal. All four refusals are recorded with the same reason. The random
// draw comes last, so it is made only when every gate is open, and a lost draw is recorded with
// its probability instead.
bool AdsPlayController::ShouldPlay(INTERSTITIAL_PLACE placetype) {
  const auto& config = Global::RemoteConfig();
  const std::string reason = GetReason(placetype);
  const double now = NowSeconds();
  // The stored launch times are compared in whole seconds, so now is rounded down to match; the
  // spacing check further down keeps the fraction.
  const auto wholeNow = static_cast<long long>(std::floor(now));

  bool allowed = true;
  long long firstLaunch = 0;
  // Without a readable first launch the install age is unknown, so the gate stays closed. The
  // warning is logged once, as this runs on every request.
  if (!ReadFirstLaunch(firstLaunch)) {
    if (!warnedFirstLaunch_) {
      warnedFirstLaunch_ = true;
      log_->warn("\"{}\" is missing or not a whole number: no interstitial until it is", DataManager::kFistLaunchTime);
    }
    allowed = false;
  } else if (wholeNow - firstLaunch < config.Install_ad_Interval) {
    allowed = false;
  }
  if (allowed) {
    // A missing value reads as 0, which makes the launch age as large as the time since 1970 and
    // so normally passes this gate. A non-finite value is given the same age, because casting it
    // to an integer would be undefined.
    const float lastLaunch = eng::KeyValueStore::Get().GetFloat(DataManager::kLastLaunchTime, 0.0f);
    // The stored float steps by 128 s near today: it may lie ahead of now.
    long long launchAge = std::isfinite(lastLaunch) ? wholeNow - static_cast<long long>(lastLaunch) : wholeNow;
    // A launch at 1700000070 is stored as 1700000128; at 1700000080 the age would be -48 and
    // counts as 0 instead.
    if (launchAge < 0) launchAge = 0;
    if (launchAge < config.Launch_ad_Interval) allowed = false;
  }
  if (allowed) {
    const auto finished = static_cast<long long>(DataManager::Instance().DisplayedLevels().size());
    // Reaching the number is enough: with an interval of 3, two finished pictures refuse and three
    // pass.
    if (config.Level_ad_Interval > finished) allowed = false;
  }
  if (allowed && now - lastPlayTime < config.Interstitial_Play_Interval) allowed = false;
  if (!allowed) {
    QueueNotPlay(kIntervalReason, std::string("false, ") + kIntervalReason, reason);
    return false;
  }
  const double p = Probability(placetype);
  // The comparison is strict, so a probability of 0 never passes and 1 passes for every draw below
  // 1. With 0.3, a draw of 0.29 shows the advert and 0.3 does not.
  if (p > Draw01()) return true;
  const std::string pass = PassText(p);
  // For 0.25 the event reason is "pass0.25" and the result text "false, pass: 0.25".
  QueueNotPlay(pass, "false, pass: " + pass.substr(4), reason);
  return false;
}

bool AdsPlayController::SkipAds() {
  // The option is read first, so the set-up mode is looked up, and the warning considered, only
  // when a skip was asked for.
  if (!DebugOptions::Current().SkipAdBoolean()) return false;
  if (eng::ServiceRegistry::Get<ISetupMode>().InDebugMode()) return true;
  if (!warnedSkip_) {
    warnedSkip_ = true;
    log_->warn("SkipAdBoolean is on but this is no debug build: adverts are not skipped");
  }
  return false;
}

void AdsPlayController::RunOnce(Action& handler, const char* what) {
  // Taken out and emptied before it runs: the handler may request another advert, which stores a
  // new handler in the same field, and clearing afterwards would wipe that one. It also means a
  // repeated notice finds nothing left to run.
  Action run = std::move(handler);
  handler = nullptr;
  if (!run) return;
  try {
    run();
  } catch (const std::exception& e) {
    log_->error("the {} handler threw: {}", what, e.what());
  } catch (...) {
    log_->error("the {} handler threw", what);
  }
}

// The completion handler runs on each path: at once when the advert is skipped or not shown,
// otherwise when the hidden or display-failed notice arrives. Callers can therefore continue their
// flow from it without knowing whether an advert appeared.
void AdsPlayController::StartPlayInterstitial(INTERSTITIAL_PLACE placetype, Action completeHandler) {
  const std::string reason = GetReason(placetype);
  if (SkipAds()) {
    MZoLogger::Instance().ShouldShowAds(kSkipResult, "", reason);
    RunOnce(completeHandler, "interstitial completion");
    return;
  }
  if (interstitialPending_ || rewardedPending_) {
    // One advert at a time: the one on screen keeps its handlers.
    log_->info("interstitial at {} not shown: an advert is on screen", reason);
    RunOnce(completeHandler, "interstitial completion");
    return;
  }
  auto& loader = InterstitialAdHelper::Instance();
  // The gate is asked before readiness, so a refusal is queued, and a draw may be used up, even
  // when no advert is loaded.
  if (ShouldPlay(placetype) && loader.IsReady()) {
    MZoLogger::Instance().ShouldShowAds("true", "", reason);
    SetInputEnabled(false);
    // Placement, handler and pending flag are stored before Show, so that a notice raised from
    // within it already finds them.
    playType = placetype;
    completeAction_ = std::move(completeHandler);
    interstitialPending_ = true;
    DotEvent::StartIntVideo(reason);
    DotEvent::StartWatchVideo(reason, false);
    isInterstitialDisplayed = false;
    loader.Show();
    // The spacing restarts here, when the advert appears and when it closes, so it counts from the
    // latest of these. After a display failure the time set here stands.
    lastPlayTime = NowSeconds();
    return;
  }
  // Asked independently of the gate: when the gate refused and nothing is loaded, both the refusal
  // and the missing advert are recorded.
  if (!loader.IsReady()) {
    DotEvent::IntVideoNotReady();
    MZoLogger::Instance().ShouldShowAds("false, IntVideoNotReady ", "", reason);
  }
  RunOnce(completeHandler, "interstitial completion");
}

// Wired to the displayed notice, so the finish events are logged when the advert appears, not when
// it closes. The placement comes from playType, stored by the request.
void AdsPlayController::InterstitialDidFinishHandler(const std::string&, const eng::AdInfo& info) {
  const std::string reason = GetReason(playType);
  MZoLogger::Instance().ImpInterstitial(info.revenue, reason, info.placement);
  isInterstitialDisplayed = true;
  lastPlayTime = NowSeconds();
  DotEvent::FinishIntVideo(reason);
  DotEvent::FinishWatchVideo(reason, false);
}

void AdsPlayController::InterstitialDidHiddenHandler(const std::string&, const eng::AdInfo& info) {
  // Completes also when no displayed notice came first, so no flow waits forever.
  interstitialPending_ = false;
  // The pending flag is already down, so the completion handler may request the next advert.
  RunOnce(completeAction_, "interstitial completion");
  SetInputEnabled(true);
  lastPlayTime = NowSeconds();
  MZoLogger::Instance().CompleteInterstitial(info.revenue, GetReason(playType), info.placement);
}

void AdsPlayController::InterstitialDidFailedHandler(const std::string&, int errorCode) {
  log_->warn("InterstitialDidFailedHandler : errorCode : {}", errorCode);
  EventLogger::Instance().LogEvent("InterstitialDidFailed", std::string("reason"), std::to_string(errorCode));
  interstitialPending_ = false;
  // A display failure completes the request as a hide does; otherwise the caller's flow would
  // stall.
  RunOnce(completeAction_, "interstitial completion");
  SetInputEnabled(true);
}

void AdsPlayController::InterstitialDidLoadedFailHandler(const std::string&, const eng::AdError& error) {
  // Loads run in the background, apart from any request, so the placement logged is that of the
  // last interstitial shown, or BeginPainting before the first. Pending flags and handlers stay
  // untouched.
  MZoLogger::Instance().ShouldShowAds("", std::string("fail ") + eng::AdErrorName(error.code) + ", " + error.message,
                                      GetReason(playType));
}

void AdsPlayController::StartPlayRewarded(REWARDED_PLACE placetype, Action completeHandler,
                                          Action immediateHiddenHandler, Action startAction, Action finishAction) {
  const std::string reason = GetReason(placetype);
  if (SkipAds()) {
    MZoLogger::Instance().ShouldShowAds(kSkipResult, "", reason);
    // A skipped advert counts as earned: the completion handler runs, while the start, finish and
    // early-close handlers do not.
    RunOnce(completeHandler, "rewarded completion");
    return;
  }
  auto& loader = RewardedAdHelper::Instance();
  // An advert already on screen is treated like one that is not loaded: the pop-up appears and
  // none of the four handlers runs.
  if (!interstitialPending_ && !rewardedPending_ && loader.IsReady()) {
    MZoLogger::Instance().ShouldShowAds("true", "", reason);
    SetInputEnabled(false);
    rewardPlayType = placetype;
    rewardedCompleteAction_ = std::move(completeHandler);
    immediateHiddenAction_ = std::move(immediateHiddenHandler);
    finishAction_ = std::move(finishAction);
    rewardedPending_ = true;
    // Runs after the pending flag is set, so a request made from the start handler is turned away
    // instead of replacing the handlers just stored.
    RunOnce(startAction, "rewarded start");
    DotEvent::StartWatchVideo(reason, true);
    DotEvent::StarRewardVideo(reason);
    // Reset before Show, because the hidden handler reads it to tell an earned advert from one
    // closed early.
    isRewardedReceivedReward = false;
    loader.Show();
    return;
  }
  MZoLogger::Instance().ShouldShowAds("false, RewardVideoNotReady ", "", reason);
  DotEvent::RewardVideoNotReady();
  WindowManagerV2::ShowPopUpView("OKDialog", ViewParams{std::string(kNotAvailableText)});
}

void AdsPlayController::RewardedDisplayedHandler(const std::string&, const eng::AdInfo& info) {
  MZoLogger::Instance().ImpVideo(info.revenue, GetReason(rewardPlayType), info.placement);
}

void AdsPlayController::RewardedDidFinishHandler(const std::string&, const eng::AdReward&) {
  // The flag falls on hide or display failure, so a reward counts only between Show and either of
  // those.
  if (!rewardedPending_) {
    log_->warn("a reward arrived with no rewarded advert on screen: nothing granted");
    return;
  }
  const std::string reason = GetReason(rewardPlayType);
  // The finish handler runs before the completion handler. Both are emptied as they run, so a
  // second reward notice for the same advert does not pay twice.
  RunOnce(finishAction_, "rewarded finish");
  DotEvent::FinishWatchVideo(reason, true);
  DotEvent::FinishRewardVideo(reason);
  isRewardedReceivedReward = true;
  RunOnce(rewardedCompleteAction_, "rewarded completion");
  SetInputEnabled(true);
}

void AdsPlayController::RewardedDidHiddenHandler(const std::string&, const eng::AdInfo& info) {
  if (isRewardedReceivedReward) {
    // A rewarded advert watched to the end also restarts the interstitial spacing.
    lastPlayTime = NowSeconds();
  } else {
    // The pending flag is still up while this handler runs, so it cannot start an advert whose
    // handlers the lines below would then erase.
    RunOnce(immediateHiddenAction_, "rewarded closed early");
  }
  rewardedPending_ = false;
  rewardedCompleteAction_ = nullptr;
  immediateHiddenAction_ = nullptr;
  finishAction_ = nullptr;
  SetInputEnabled(true);
  MZoLogger::Instance().CompleteVideo(info.revenue, GetReason(rewardPlayType), info.placement);
}

void AdsPlayController::RewardedDidFailedHandler(const std::string&, int errorCode) {
  log_->warn("RewardedDidFailedHandler : errorCode : {}", errorCode);
  EventLogger::Instance().LogEvent("RewardedDidFailed", std::string("reason"), std::to_string(errorCode));
  rewardedPending_ = false;
  // Unlike a failed interstitial, this drops the stored handlers without running them, so nothing
  // is granted.
  rewardedCompleteAction_ = nullptr;
  immediateHiddenAction_ = nullptr;
  finishAction_ = nullptr;
  SetInputEnabled(true);
}

void AdsPlayController::RewardedDidLoadedFailHandler(const std::string&, const eng::AdError& error) {
  MZoLogger::Instance().ShouldShowAds("", std::string("fail ") + eng::AdErrorName(error.code) + ", " + error.message,
                                      GetReason(rewardPlayType));
}

void AdsPlayController::ShowBanner() {
  if (!Global::IsBottomBannerValid()) return;
  const std::string& unit = Global::BottomBannerAdUnitId();
  auto& sdk = eng::AdMediation::Service();
  // The banner is created on the first show and reused after HideBanner; only DestroyBanner resets
  // the flag, so the next show creates it again.
  if (!isBannerCreate) {
    sdk.CreateBanner(unit, eng::BannerPosition::BottomCenter);
    isBannerCreate = true;
  }
  sdk.ShowBanner(unit);
}

void AdsPlayController::HideBanner() {
  if (!Global::IsBottomBannerValid()) return;
  eng::AdMediation::Service().HideBanner(Global::BottomBannerAdUnitId());
}

void AdsPlayController::DestroyBanner() {
  if (!Global::IsBottomBannerValid()) return;
  eng::AdMediation::Service().DestroyBanner(Global::BottomBannerAdUnitId());
  isBannerCreate = false;
}

int AdsPlayController::SubscribeBannerLoaded(Action handler) {
  // Tokens count up from 1 and are not reused after an unsubscribe, so an old token cannot remove
  // a newer handler.
  const int token = nextBannerToken_++;
  bannerLoadedHandlers_.emplace_back(token, std::move(handler));
  return token;
}

void AdsPlayController::UnsubscribeBannerLoaded(int token) {
  for (auto it = bannerLoadedHandlers_.begin(); it != bannerLoadedHandlers_.end(); ++it) {
    if (it->first == token) {
      bannerLoadedHandlers_.erase(it);
      return;
    }
  }
}

void AdsPlayController::OnBannerAdLoadedEvent(const std::string&) {
  // Only the first load counts.
  if (sdk_ && bannerSubscription_ != 0) sdk_->Unsubscribe(bannerSubscription_);
  bannerSubscription_ = 0;
  Global::SetIsBannerLoaded(true);
  // Works on a copy, so handlers may subscribe or unsubscribe while the loop runs; one removed
  // meanwhile is still called this time. Each pair is copied again because RunOnce empties what it
  // is given.
  const auto handlers = bannerLoadedHandlers_;
  for (auto [token, handler] : handlers) RunOnce(handler, "banner loaded");
}
