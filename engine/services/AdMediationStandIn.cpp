/*
 * Simulates mediation with a small state machine per advert kind and unit: Idle, Loading, Ready,
 * Showing, then back to Idle or Loading. LoadAd, CreateBanner and ShowAd only set deadlines;
 * Update compares them with the clock, so nothing finishes unless it is called regularly. At most
 * one advert is on screen, held in showing_, and it ends through EndShow whether its time ran out
 * or CloseNow was called. Listeners learn of the outcomes through Raise.
 */
#include "engine/services/AdMediationStandIn.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"

namespace eng {
namespace {

Logger& Log() {
  static Logger log = GetLogger("AdMediation");
  return log;
}

double Now() { return Clock::Get().UnscaledTime(); }

// Infinity and NaN take the fallback instead of a bound. For loadSeconds, -1 becomes 0 but
// infinity becomes 2.
double Clamped(double value, double low, double high, double fallback) {
  if (!std::isfinite(value)) return fallback;
  return std::clamp(value, low, high);
}

}  // namespace

// settings_ is declared before random_ in the class, so its seed is set by the time it is read
// here.
AdMediationStandIn::AdMediationStandIn() : random_(settings_.seed) {}

AdMediationStandIn::~AdMediationStandIn() = default;

void AdMediationStandIn::Configure(const AdStandInSettings& settings) {
  settings_.fillRate = Clamped(settings.fillRate, 0.0, 1.0, 1.0);
  settings_.loadSeconds = Clamped(settings.loadSeconds, 0.0, 86400.0, 2.0);
  settings_.showSeconds = Clamped(settings.showSeconds, 0.0, 86400.0, 5.0);
  settings_.revenue = Clamped(settings.revenue, 0.0, 1000.0, 0.01);
  settings_.seed = settings.seed;
  settings_.rewarded = settings.rewarded;
  // Reseeding restarts the fill draws, so the same seed gives the same sequence again. Deadlines
  // already set stay as they are, but a load in progress is judged by the new fill rate.
  random_.seed(settings_.seed);
}

void AdMediationStandIn::SetSdkKey(const std::string& key) {
  record_.Write("setSdkKey", nlohmann::ordered_json::array({StandInRecord::Secret(key)}));
}

void AdMediationStandIn::InitializeSdk() {
  record_.Write("initializeSdk", nlohmann::ordered_json::array());
  // A repeated call is recorded but raises no second notice.
  if (initialized_) return;
  // Ready at once; the notice comes on a later frame, as the SDK's does.
  initialized_ = true;
  Raise({AdNoticeKind::SdkInitialized, AdKind::Interstitial, "", {}, {}, {}});
}

AdInfo AdMediationStandIn::InfoOf(const std::string& adUnitId, const std::string& placement) const {
  return {adUnitId, placement, settings_.revenue, "stand-in"};
}

void AdMediationStandIn::LoadAd(AdKind kind, const std::string& adUnitId) {
  record_.Write("load", nlohmann::ordered_json::array({AdKindName(kind), adUnitId}));
  Unit& unit = units_[{kind, adUnitId}];
  // The unit stays Idle here, so the same load can be asked for again once the SDK is initialised.
  if (!initialized_) {
    Raise({AdNoticeKind::LoadFailed, kind, adUnitId, {}, {AdErrorCode::NotInitialized, "the SDK is not initialised"}, {}});
    return;
  }
  // Loading or ready already: the answer to the earlier load stands.
  if (unit.state == UnitState::Loading || unit.state == UnitState::Ready) return;
  // The state stays Showing, so Update ignores this deadline until EndShow turns the unit to
  // Loading. With a 2 s load and an advert on screen from 10 to 15, a load asked for at 11 is due
  // at 13 and finishes on the first Update after the advert ends.
  if (unit.state == UnitState::Showing) {
    // The next advert is fetched while this one is on screen.
    unit.doneAt = Now() + settings_.loadSeconds;
    return;
  }
  unit.state = UnitState::Loading;
  unit.doneAt = Now() + settings_.loadSeconds;
}

bool AdMediationStandIn::IsAdReady(AdKind kind, const std::string& adUnitId) const {
  auto it = units_.find({kind, adUnitId});
  return it != units_.end() && it->second.state == UnitState::Ready;
}

void AdMediationStandIn::ShowAd(AdKind kind, const std::string& adUnitId, const std::string& placement) {
  record_.Write("show", nlohmann::ordered_json::array({AdKindName(kind), adUnitId, placement}));
  auto it = units_.find({kind, adUnitId});
  // Checked before readiness, so showing the unit that is already on screen reports AlreadyShowing
  // and not AdNotReady.
  if (showing_) {
    Raise({AdNoticeKind::DisplayFailed, kind, adUnitId, {}, {AdErrorCode::AlreadyShowing, "an advert is on screen"}, {}});
    return;
  }
  if (it == units_.end() || it->second.state != UnitState::Ready) {
    Raise({AdNoticeKind::DisplayFailed, kind, adUnitId, {}, {AdErrorCode::AdNotReady, "the advert is not ready"}, {}});
    return;
  }
  it->second.state = UnitState::Showing;
  it->second.doneAt = -1;  // no load until one is asked for
  showing_ = std::make_unique<Showing>(Showing{kind, adUnitId, placement, Now() + settings_.showSeconds});
  Log()->info("{} advert {} on screen for {} s", AdKindName(kind), adUnitId, settings_.showSeconds);
  if (drawCards_) {
    // Both callbacks capture this, which holds because the card is owned by this object. The click
    // handler tests showing_ since it reads the unit and placement from there.
    card_ = std::make_unique<AdCard>(
        AdKindName(kind), placement,
        [this] {
          if (!showing_) return;
          record_.Write("click", nlohmann::ordered_json::array({AdKindName(showing_->kind), showing_->adUnitId}));
          Raise({AdNoticeKind::Clicked, showing_->kind, showing_->adUnitId,
                 InfoOf(showing_->adUnitId, showing_->placement), {}, {}});
        },
        [this] { CloseNow(); });
    card_->SetSecondsLeft(static_cast<int>(std::ceil(settings_.showSeconds)));
  }
  Raise({AdNoticeKind::Displayed, kind, adUnitId, InfoOf(adUnitId, placement), {}, {}});
}

// Does nothing with no advert on screen. A close at or after endAt, before Update has noticed,
// still counts as a full run.
void AdMediationStandIn::CloseNow() {
  if (showing_) EndShow(Now() >= showing_->endAt);
}

void AdMediationStandIn::EndShow(bool earned) {
  // Copied before the reset, which frees the original; the record and the notices below need its
  // fields. Callers must make sure showing_ is set.
  const Showing ended = *showing_;
  showing_.reset();
  card_.reset();
  // doneAt tells the cases apart: ShowAd set it to -1, and only a LoadAd during the show makes it
  // a real time again.
  Unit& unit = units_[{ended.kind, ended.adUnitId}];
  // A load asked for while on screen goes on; otherwise the unit waits for one.
  if (unit.doneAt >= 0) {
    unit.state = UnitState::Loading;
  } else {
    unit.state = UnitState::Idle;
  }
  const AdInfo info = InfoOf(ended.adUnitId, ended.placement);
  record_.Write("closed", nlohmann::ordered_json::array({AdKindName(ended.kind), ended.adUnitId, earned}));
  // Applied after the record is written, so a "closed" line can say true for a full run that pays
  // no reward under this outcome.
  if (ended.kind == AdKind::Rewarded && settings_.rewarded == RewardedOutcome::Close) earned = false;
  if (ended.kind == AdKind::Rewarded && earned) {
    Raise({AdNoticeKind::Reward, ended.kind, ended.adUnitId, info, {}, {"coins", 1}});
  }
  Raise({AdNoticeKind::Hidden, ended.kind, ended.adUnitId, info, {}, {}});
}

void AdMediationStandIn::FinishLoad(const Key& key, Unit& unit) {
  std::uniform_real_distribution<double> draw(0.0, 1.0);
  // At a rate of 1 no number is drawn and the generator does not advance. Draws lie in [0, 1), so
  // a rate of 0 never fills; at 0.25 a draw of 0.1 fills and 0.25 does not.
  bool filled = settings_.fillRate >= 1.0 || draw(random_) < settings_.fillRate;
  if (key.first == AdKind::Rewarded && settings_.rewarded == RewardedOutcome::Unavailable) filled = false;
  // An unfilled banner goes back to Idle without a LoadFailed notice; another CreateBanner can
  // then try again.
  if (key.first == AdKind::Banner) {
    unit.state = filled ? UnitState::Ready : UnitState::Idle;
    if (filled) Raise({AdNoticeKind::BannerLoaded, AdKind::Banner, key.second, InfoOf(key.second, ""), {}, {}});
    return;
  }
  if (filled) {
    unit.state = UnitState::Ready;
    Raise({AdNoticeKind::Loaded, key.first, key.second, InfoOf(key.second, ""), {}, {}});
  } else {
    unit.state = UnitState::Idle;
    Raise({AdNoticeKind::LoadFailed, key.first, key.second, {}, {AdErrorCode::NoFill, "no fill"}, {}});
  }
}

void AdMediationStandIn::Update() {
  const double now = Now();
  // FinishLoad changes the unit but never adds or removes map entries, so the iteration stays
  // valid.
  for (auto& [key, unit] : units_) {
    if (unit.state == UnitState::Loading && now >= unit.doneAt) FinishLoad(key, unit);
  }
  if (!showing_) return;
  // Rounded up, so 4.2 s left reads as 5 and the countdown goes blank only once the time is used
  // up.
  if (card_) card_->SetSecondsLeft(static_cast<int>(std::ceil(std::max(0.0, showing_->endAt - now))));
  if (now >= showing_->endAt) EndShow(true);
}

void AdMediationStandIn::CreateBanner(const std::string& adUnitId, BannerPosition position) {
  record_.Write("createBanner",
                nlohmann::ordered_json::array({adUnitId, position == BannerPosition::BottomCenter ? "bottom" : "top"}));
  if (!initialized_) {
    Log()->warn("banner {} created before the SDK was initialised", adUnitId);
  }
  Unit& unit = units_[{AdKind::Banner, adUnitId}];
  // Creating a banner that is loading or ready does not restart its load.
  if (unit.state != UnitState::Idle) return;
  unit.state = UnitState::Loading;
  unit.doneAt = Now() + settings_.loadSeconds;
}

void AdMediationStandIn::ShowBanner(const std::string& adUnitId) {
  record_.Write("showBanner", nlohmann::ordered_json::array({adUnitId}));
  bannersVisible_[adUnitId] = true;
}

void AdMediationStandIn::HideBanner(const std::string& adUnitId) {
  record_.Write("hideBanner", nlohmann::ordered_json::array({adUnitId}));
  bannersVisible_[adUnitId] = false;
}

void AdMediationStandIn::DestroyBanner(const std::string& adUnitId) {
  record_.Write("destroyBanner", nlohmann::ordered_json::array({adUnitId}));
  bannersVisible_.erase(adUnitId);
  // Dropping the unit also cancels a load in progress, as Update no longer finds it. A later
  // CreateBanner starts again from Idle.
  units_.erase({AdKind::Banner, adUnitId});
}

}  // namespace eng
