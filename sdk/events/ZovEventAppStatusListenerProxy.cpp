/*
 * Passes the app's front and back notices to a scheduler it holds only weakly, so it does not keep
 * the scheduler alive.
 */
#include "sdk/events/ZovEventAppStatusListenerProxy.h"

#include "sdk/events/ZovEventsSendingScheduler.h"

namespace ZovEventSystem {

void ZovEventAppStatusListenerProxy::Attach(ZovEventsSendingScheduler* scheduler) {
  // Passing null detaches, after which both notices do nothing.
  scheduler_ = scheduler ? scheduler->weak_from_this() : std::weak_ptr<eng::Component>();
}

ZovEventsSendingScheduler* ZovEventAppStatusListenerProxy::Attached() const {
  auto live = scheduler_.lock();
  // A component may be destroyed while something still holds it, so lock() alone does not prove it
  // usable.
  return live && !live->IsDestroyed() ? static_cast<ZovEventsSendingScheduler*>(live.get()) : nullptr;
}

void ZovEventAppStatusListenerProxy::onFront() {
  if (auto* scheduler = Attached()) scheduler->AppEnterForeground();
}

void ZovEventAppStatusListenerProxy::onBack() {
  if (auto* scheduler = Attached()) scheduler->AppEnterBackground();
}

}  // namespace ZovEventSystem
