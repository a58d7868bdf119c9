/*
 * Answers advert requests without showing one, by running the caller's handlers according to a
 * preset outcome. DefineOptions declares the launch option, ApplyOptions turns its value into the
 * outcome, and each rewarded request then reads that outcome. The start handler runs inside the
 * call, while the ending handlers are posted to the main thread.
 */
#include "app/ads/RewardedStandIn.h"

#include <any>
#include <vector>

#include "engine/app/LaunchOptions.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "gameplay/ports/IPopUpViews.h"

namespace {
eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("AdsPlayController");
  return log;
}
}  // namespace

// Leaves out untouched for unknown text, so a bad option keeps the outcome already set.
bool RewardedStandIn::ParseOutcome(const std::string& text, Outcome& out) {
  if (text == "earn") out = Outcome::Earn;
  else if (text == "close") out = Outcome::Close;
  else if (text == "unavailable") out = Outcome::Unavailable;
  else return false;
  return true;
}

void RewardedStandIn::DefineOptions() {
  eng::LaunchOptions::Get().Define("--rewarded", "earn|close|unavailable",
                                   "what every rewarded advert does: earned, closed early, or not available");
}

bool RewardedStandIn::ApplyOptions(std::string* error) {
  const auto value = eng::LaunchOptions::Get().Value("--rewarded");
  if (!value) return true;
  if (ParseOutcome(*value, outcome)) return true;
  if (error) *error = "--rewarded takes earn, close or unavailable, not \"" + *value + "\"";
  return false;
}

void RewardedStandIn::StartPlayInterstitial(INTERSTITIAL_PLACE place, Action completeHandler) {
  Log()->info("interstitial {} not shown (stand-in)", EnumName(place));
  if (completeHandler) eng::MainThread::Post(std::move(completeHandler));
}

void RewardedStandIn::StartPlayRewarded(REWARDED_PLACE place, Action completeHandler, Action immediateHiddenHandler,
                                        Action startAction, Action finishAction) {
  // Counted before the outcome is looked at, so unavailable requests count too.
  ++rewardedAsked;
  if (outcome == Outcome::Unavailable) {
    // As the real controller does when nothing has loaded: a message, no handler.
    Log()->info("rewarded {} not available (stand-in)", EnumName(place));
    eng::ServiceRegistry::Get<IPopUpViews>().ShowPopUpView("OKDialog", {std::string(kUnavailableText)});
    return;
  }
  Log()->info("rewarded {} starts (stand-in, {})", EnumName(place), outcome == Outcome::Earn ? "earned" : "closed");
  if (startAction) startAction();
  // The outcome is read now, not in the posted code, so changing it later does not alter an ending
  // already queued.
  if (outcome == Outcome::Earn) {
    eng::MainThread::Post([complete = std::move(completeHandler), finish = std::move(finishAction)] {
      // Finish runs before complete. The hidden handler is dropped here, as these two are when the
      // advert is closed early.
      if (finish) finish();
      if (complete) complete();
    });
  } else {
    eng::MainThread::Post([hidden = std::move(immediateHiddenHandler)] {
      if (hidden) hidden();
    });
  }
}
