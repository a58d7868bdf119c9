/*
 * Drives one kind of advert through loading, showing and reloading by reacting to the SDK's
 * notices. Initialize subscribes and starts the first load; from then on OnNotice keeps the
 * failure counts and, after a show, hide or display failure, asks for the next advert before it
 * calls the matching slot. Failed loads go to OnLoadFailed, which keeps one delayed retry running
 * as a step on the host and ending in LoadAd. Handlers for the displayed and reward slots must be
 * set after Initialize, because it empties them.
 */
#include "app/ads/AdLoader.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "app/analytics/MZoLogger.h"
#include "engine/base/Clock.h"

AdLoader::AdLoader(eng::AdKind kind, eng::Component* host, std::string loggerName,
                   std::function<std::string()> unitIdSource, std::function<void()> countImpression)
    : kind_(kind),
      host_(host),
      log_(eng::GetLogger(loggerName)),
      unitIdSource_(std::move(unitIdSource)),
      countImpression_(std::move(countImpression)) {}

AdLoader::~AdLoader() {
  if (sdk_ && subscription_ != 0) sdk_->Unsubscribe(subscription_);
}

const std::string& AdLoader::DefaultAdUnitId() {
  if (defaultAdUnitId_.empty() && unitIdSource_) defaultAdUnitId_ = unitIdSource_();
  return defaultAdUnitId_;
}

void AdLoader::Initialize() {
  // A repeated call drops the earlier subscription first; otherwise each notice would be handled
  // twice.
  if (sdk_ && subscription_ != 0) sdk_->Unsubscribe(subscription_);
  sdk_ = eng::AdMediation::Shared();
  subscription_ = sdk_->Subscribe([this](const eng::AdNotice& notice) { OnNotice(notice); });
  retryAttemptDic_.clear();
  slots.displayed = nullptr;
  slots.receivedReward = nullptr;
  LoadAd();
}

void AdLoader::Load(const std::string& adUnitId) {
  if (adUnitId.empty()) {
    log_->error("Load adUnitId error");
    return;
  }
  eng::AdMediation::Service().LoadAd(kind_, adUnitId);
}

void AdLoader::Show(const std::string& adUnitId) {
  if (adUnitId.empty()) {
    log_->error("Show adUnitId error");
    return;
  }
  auto& sdk = eng::AdMediation::Service();
  if (sdk.IsAdReady(kind_, adUnitId)) sdk.ShowAd(kind_, adUnitId, "");
}

bool AdLoader::IsReady(const std::string& adUnitId) {
  if (adUnitId.empty()) {
    log_->error("IsReady adUnitId error");
    return false;
  }
  return eng::AdMediation::Service().IsAdReady(kind_, adUnitId);
}

int AdLoader::FailureCount(const std::string& adUnitId) const {
  auto it = retryAttemptDic_.find(adUnitId);
  return it == retryAttemptDic_.end() ? 0 : it->second;
}

double AdLoader::RetryIn() const {
  if (retryAt_ < 0) return -1;
  return retryAt_ - eng::Clock::Get().UnscaledTime();
}

void AdLoader::OnNotice(const eng::AdNotice& notice) {
  // The subscription is not limited to one kind, so notices of other kinds are dropped here.
  if (notice.kind != kind_) return;
  const std::string& unit = notice.adUnitId;
  using What = eng::AdNoticeKind;
  switch (notice.what) {
    case What::Loaded:
      // Ends the run of failures: the next failed load counts as the first again and waits 2 s.
      retryAttemptDic_[unit] = 0;
      break;
    case What::LoadFailed:
      OnLoadFailed(unit, notice.error);
      break;
    case What::Displayed: {
      Load(unit);
      if (countImpression_) countImpression_();
      const double revenue = notice.info.revenue;
      // A NaN or infinity added once would spoil a running total for good, and a negative amount
      // would lower it.
      if (std::isfinite(revenue) && revenue >= 0) {
        MZoLogger::Instance().AddValueTotal(revenue);
      } else {
        log_->warn("adUnitId:{} reported a revenue that is not a finite amount ({}); not added to the total", unit,
                   revenue);
      }
      if (slots.displayed) slots.displayed(unit, notice.info);
      break;
    }
    case What::DisplayFailed:
      Load(unit);
      if (slots.failed) slots.failed(unit, static_cast<int>(notice.error.code));
      break;
    case What::Hidden:
      Load(unit);
      if (slots.hidden) slots.hidden(unit, notice.info);
      break;
    case What::Clicked:
      if (slots.clicked) slots.clicked(unit, notice.info);
      break;
    case What::Reward:
      if (slots.receivedReward) slots.receivedReward(unit, notice.reward);
      break;
    case What::SdkInitialized:
    case What::BannerLoaded:
      break;
  }
}

void AdLoader::OnLoadFailed(const std::string& adUnitId, const eng::AdError& error) {
  const char* code = eng::AdErrorName(error.code);
  log_->error("adUnitId:{} load failed, errorCode:{}", adUnitId, code);
  int& count = retryAttemptDic_[adUnitId];
  // Stops at INT_MAX, since going past it would be signed overflow.
  if (count < INT_MAX) ++count;
  if (count > kManyFailures) {
    log_->error("adUnitId:{} load failed more than {} times, errorCode:{}", adUnitId, count, code);
  }
  // The wait doubles with each failure up to the eleventh's; later ones wait as long.
  const double delay = std::ldexp(1.0, std::min(count, kMaxBackOffExponent));
  // The first failure waits 2 s, the third 8 s, the eleventh and later ones 2048 s. Without a
  // living host no retry is scheduled, but the slot below is still called.
  if (host_ && !host_->IsDestroyed()) {
    // A newer failure replaces the waiting retry, so retryAt_ belongs to the one step that is
    // pending.
    if (retry_.IsValid()) host_->StopStep(retry_);
    retryAt_ = eng::Clock::Get().UnscaledTime() + delay;
    retry_ = host_->StartStep(RetryAfter(delay));
  }
  if (slots.loadFailed) slots.loadFailed(adUnitId, error);
}

eng::Step AdLoader::RetryAfter(double seconds) {
  co_await eng::WaitRealSeconds(seconds);
  // Cleared before LoadAd, so that a failure reported from within it does not find this running
  // step's handle and stop it.
  retry_ = {};
  retryAt_ = -1;
  LoadAd();
}
