/*
 * Counts down in real time and reports to two handler lists. The step raises the tick handlers
 * with the seconds left, lowers the count and waits; past zero it raises the finish handlers. The
 * mutex guards the lists and the token counter, but not the count or the step handle.
 */
#include "core/widgets/CountDownUtil.h"

#include <algorithm>

uint64_t CountDownUtil::AddOnCountDown(CountDownHandler handler) {
  std::lock_guard lock(handlersLock_);
  // Both lists draw on one counter, so a token is unique across them and removes nothing from the
  // wrong list.
  onCountDown_.emplace_back(nextToken_, std::move(handler));
  return nextToken_++;
}

void CountDownUtil::RemoveOnCountDown(uint64_t token) {
  std::lock_guard lock(handlersLock_);
  std::erase_if(onCountDown_, [token](const auto& h) { return h.first == token; });
}

uint64_t CountDownUtil::AddOnCountDownFinish(FinishHandler handler) {
  std::lock_guard lock(handlersLock_);
  onFinish_.emplace_back(nextToken_, std::move(handler));
  return nextToken_++;
}

void CountDownUtil::RemoveOnCountDownFinish(uint64_t token) {
  std::lock_guard lock(handlersLock_);
  std::erase_if(onFinish_, [token](const auto& h) { return h.first == token; });
}

void CountDownUtil::StartCountDown(int64_t seconds) {
  StopCountDown();
  if (seconds < 0) return;
  lastSecond = seconds;
  countdownStep = StartStep(CountDown());
}

void CountDownUtil::StopCountDown() {
  if (countdownStep.IsValid()) StopStep(countdownStep);
  countdownStep = {};
}

// The lists are copied under the lock, so a handler may add or remove handlers.
void CountDownUtil::RaiseCountDown(int64_t seconds) {
  std::vector<std::pair<uint64_t, CountDownHandler>> handlers;
  {
    std::lock_guard lock(handlersLock_);
    // No lock is held during the calls, so a handler removed meanwhile may still be called this
    // round.
    handlers = onCountDown_;
  }
  for (const auto& [token, handler] : handlers) {
    if (handler) handler(seconds);
  }
}

bool CountDownUtil::RaiseFinish() {
  std::vector<std::pair<uint64_t, FinishHandler>> handlers;
  {
    std::lock_guard lock(handlersLock_);
    handlers = onFinish_;
  }
  // With no one to tell, the count stays at -1 instead of going idle.
  if (handlers.empty()) return false;
  // Goes idle before the calls, so a countdown started by a handler keeps its value.
  lastSecond = -2;
  for (const auto& [token, handler] : handlers) {
    if (handler) handler();
  }
  return true;
}

eng::Step CountDownUtil::CountDown() {
  while (lastSecond >= 0) {
    RaiseCountDown(lastSecond);
    // During the wait the count is already the next value to report: 10 set then is reported as
    // 10, but set inside a tick handler it is lowered to 9 first.
    --lastSecond;
    co_await eng::WaitRealSeconds(1.0);
  }
  // Setting the remaining time to -2 during a wait ends the countdown without the finish call.
  if (lastSecond == -2) co_return;
  RaiseFinish();
}
