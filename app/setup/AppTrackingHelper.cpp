/*
 * Passes permission questions to the platform's prompt service and keeps the actions that wait for
 * an answer. RequestAppTracking stores its action before it calls the service, because the answer
 * may arrive inside that call and only stored actions run. One function-local list serves the
 * whole process, and its mutex is held for each change and while the list is copied for a run.
 */
#include "app/setup/AppTrackingHelper.h"

#include "engine/base/Log.h"

PIXOLET_REGISTER_COMPONENT(AppTrackingHelper, "AppTrackingHelper")

eng::AppTrackingStatus AppTrackingHelper::TrackingStatus() const { return eng::TrackingPrompt::Service().Status(); }

void AppTrackingHelper::RequestAppTracking(Action action) {
  static eng::Logger log = eng::GetLogger("AppTrackingHelper");
  log->info("[IDFA] RequestAppTracking");
  AddRequestStatusCallback(std::move(action));
  eng::TrackingPrompt::Service().Request([](eng::AppTrackingStatus) { RunRequestStatusCallbacks(); });
}

AppTrackingHelper::Callbacks& AppTrackingHelper::RequestStatusCallback() {
  static Callbacks callbacks;
  return callbacks;
}

uint64_t AppTrackingHelper::AddRequestStatusCallback(Action action) {
  auto& callbacks = RequestStatusCallback();
  std::lock_guard guard(callbacks.lock);
  // Tokens start at 1 and go on counting after a clear, so an old token can't remove a newer
  // action.
  callbacks.actions.emplace_back(++callbacks.lastToken, std::move(action));
  return callbacks.lastToken;
}

void AppTrackingHelper::RemoveRequestStatusCallback(uint64_t token) {
  auto& callbacks = RequestStatusCallback();
  std::lock_guard guard(callbacks.lock);
  std::erase_if(callbacks.actions, [token](const auto& entry) { return entry.first == token; });
}

void AppTrackingHelper::ClearRequestStatusCallbacks() {
  auto& callbacks = RequestStatusCallback();
  std::lock_guard guard(callbacks.lock);
  callbacks.actions.clear();
}

void AppTrackingHelper::RunRequestStatusCallbacks() {
  // A copy, run outside the lock: an action may add or remove one.
  std::vector<std::pair<uint64_t, Action>> current;
  {
    auto& callbacks = RequestStatusCallback();
    std::lock_guard guard(callbacks.lock);
    current = callbacks.actions;
  }
  for (const auto& [token, action] : current) {
    // Calling an empty std::function throws, so empty entries are skipped.
    if (action) action();
  }
}
