/*
 * Each call becomes one step started on this singleton: a wait is wrapped in a small step that
 * sleeps first, then calls back or awaits the step it was given.
 */
#include "core/singleton/CoroMgr.h"

namespace {

eng::Step WaitThenCall(float t, std::function<void()> callback) {
  co_await eng::WaitSeconds(t);
  // An empty callback leaves a plain wait.
  if (callback) callback();
}

eng::Step WaitThenRun(float t, eng::Step step) {
  co_await eng::WaitSeconds(t);
  if (!step.IsEmpty()) co_await std::move(step);
}

}  // namespace

eng::StepHandle CoroMgr::StartCoro(eng::Step step, const void* owner) { return StartStep(std::move(step), owner); }
void CoroMgr::StopCoro(eng::StepHandle handle) { StopStep(handle); }
eng::StepHandle CoroMgr::Wait(float t, std::function<void()> callback) {
  return StartStep(WaitThenCall(t, std::move(callback)));
}
eng::StepHandle CoroMgr::Wait(float t, eng::Step step) { return StartStep(WaitThenRun(t, std::move(step))); }
