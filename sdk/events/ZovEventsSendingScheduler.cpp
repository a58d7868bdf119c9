/*
 * Has the three handlers submit their records in turn, spaced apart, once at activation and then
 * repeatedly, and passes pause and resume on to them. Configure has to run before Activate, since
 * a null handler is silently skipped; the handlers are not owned and must outlive this component.
 */
#include "sdk/events/ZovEventsSendingScheduler.h"

#include "sdk/events/ZovEventHandlers.h"

namespace ZovEventSystem {

void ZovEventsSendingScheduler::Configure(ZovMonetizationEventHandler* monetization, ZovBehaviorEventHandler* behavior,
                                          ZovAdSDKInternalEventHandler* adSdk) {
  monetization_ = monetization;
  behavior_ = behavior;
  adSdk_ = adSdk;
  statusListener_.Attach(this);
}

void ZovEventsSendingScheduler::Activate() {
  StartStep(SendByTypePass(kPassSpacing));
  StartStep(Periodic());
}

eng::Step ZovEventsSendingScheduler::SendByTypePass(double spacing) {
  if (monetization_) monetization_->SubmitRecords();
  co_await eng::WaitRealSeconds(spacing);
  if (behavior_) behavior_->SubmitRecords();
  co_await eng::WaitRealSeconds(spacing);
  if (adSdk_) adSdk_->SubmitRecords();
}

eng::Step ZovEventsSendingScheduler::Periodic() {
  for (;;) {
    co_await eng::WaitRealSeconds(Zov_Events_Send_Interval);
    // Waits for the whole pass, so a cycle lasts the interval plus two spacings and passes of this
    // loop do not overlap.
    co_await SendByTypePass(kPassSpacing);
  }
}

void ZovEventsSendingScheduler::AppEnterBackground() {
  mEnterBackgroundBefore = true;
  if (monetization_) monetization_->AppEnterBackground();
  if (behavior_) behavior_->AppEnterBackground();
  if (adSdk_) adSdk_->AppEnterBackground();
}

void ZovEventsSendingScheduler::AppEnterForeground() {
  // A return to the front with no background before it records no session launch.
  if (!mEnterBackgroundBefore) return;
  mEnterBackgroundBefore = false;
  if (monetization_) monetization_->TrackAppSessionLaunchEvent();
}

void ZovEventsSendingScheduler::OnPause(bool paused) {
  if (paused) {
    statusListener_.onBack();
  } else {
    statusListener_.onFront();
  }
}

}  // namespace ZovEventSystem
