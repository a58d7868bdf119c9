/*
 * Removes the action from the queue before calling it, so it may queue others for later frames.
 */
#include "core/thread/ThreadMgr.h"

void ThreadMgr::OnUpdate() {
  if (ActionsQueue.empty()) return;
  auto action = std::move(ActionsQueue.front());
  ActionsQueue.pop_front();
  if (action) action();
}
