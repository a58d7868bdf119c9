#pragma once
// Hands follow-up work of outside callbacks to the main thread. Two queues: the
// immediate one drains every frame; the delayed one holds its entries until the
// launch screen sets DelayLaunch (never cleared). An entry queued while its
// queue drains runs in the same drain, behind the entries already there.
#include <deque>
#include <functional>
#include <mutex>

#include "core/singleton/Singleton.h"
#include "engine/step/Step.h"

class MainThreadDispatcher : public Singleton<MainThreadDispatcher> {
 public:
  bool DelayLaunch = false;

  // Safe from any thread; never creates the dispatcher.
  static void Enqueue(std::function<void()> action, bool isDelay);
  static void Enqueue(eng::Step step, bool isDelay);

  // The per-frame drain (also called directly by tests).
  void DrainQueues();
  static size_t PendingImmediate();
  static size_t PendingDelayed();
  // Drops every queued entry (tests).
  static void ClearQueues();

 protected:
  void OnUpdate() override { DrainQueues(); }

 private:
  struct Queue {
    std::mutex lock;
    std::deque<eng::Step> entries;
  };
  static Queue& Immediate();
  static Queue& Delayed();
  void DrainQueue(Queue& queue, bool delayed);
};
