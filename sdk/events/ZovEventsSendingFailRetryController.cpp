/*
 * Turns the run of send results into a yes or no for the next send; the state is static and has no
 * lock, so calls belong on one thread.
 */
#include "sdk/events/ZovEventsSendingFailRetryController.h"

#include <iterator>

#include "engine/base/Clock.h"

namespace ZovEventSystem {

double ZovEventsSendingFailRetryController::mCurrentRetryInterval() {
  constexpr size_t count = std::size(mRetryIntervals);
  // The index goes on counting past the table, so it is clamped: after 7 failures the last entry,
  // 180, applies.
  return mRetryIntervals[mCurrentRetryIntervalIndex < count ? mCurrentRetryIntervalIndex : count - 1];
}

bool ZovEventsSendingFailRetryController::CanSendEvents() {
  const double interval = mCurrentRetryInterval();
  if (interval <= 0) return true;
  return eng::Clock::Get().UnscaledTime() - mLastFailTime >= interval;
}

void ZovEventsSendingFailRetryController::EventsSendingComplete(bool success) {
  if (success) {
    mCurrentRetryIntervalIndex = 0;
    return;
  }
  mLastFailTime = eng::Clock::Get().UnscaledTime();
  ++mCurrentRetryIntervalIndex;
}

void ZovEventsSendingFailRetryController::Reset() {
  mCurrentRetryIntervalIndex = 0;
  mLastFailTime = 0;
}

}  // namespace ZovEventSystem
