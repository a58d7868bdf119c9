/*
 * Wraps the action in a step that waits on the chosen clock and then calls it; an empty action
 * still waits but calls nothing.
 */
#include "core/singleton/DelayInvokeUtils.h"

namespace {
eng::Step DelayThenCall(std::function<void()> action, float delaySeconds, bool isRealTime) {
  if (isRealTime) {
    co_await eng::WaitRealSeconds(delaySeconds);
  } else {
    co_await eng::WaitSeconds(delaySeconds);
  }
  if (action) action();
}
}  // namespace

eng::StepHandle DelayInvokeUtils::DelayInvoke(std::function<void()> action, float delaySeconds, bool isRealTime) {
  return StartStep(DelayThenCall(std::move(action), delaySeconds, isRealTime));
}
