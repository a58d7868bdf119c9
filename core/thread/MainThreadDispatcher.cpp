#include "core/thread/MainThreadDispatcher.h"

#include "engine/base/Log.h"

namespace {

eng::Step RunOnce(std::function<void()> action) {
  if (action) action();
  co_await eng::NextFrame();
}

}  // namespace

MainThreadDispatcher::Queue& MainThreadDispatcher::Immediate() {
  static Queue* queue = new Queue();
  return *queue;
}

MainThreadDispatcher::Queue& MainThreadDispatcher::Delayed() {
  static Queue* queue = new Queue();
  return *queue;
}

void MainThreadDispatcher::Enqueue(std::function<void()> action, bool isDelay) {
  Enqueue(RunOnce(std::move(action)), isDelay);
}

void MainThreadDispatcher::Enqueue(eng::Step step, bool isDelay) {
  Queue& queue = isDelay ? Delayed() : Immediate();
  std::lock_guard guard(queue.lock);
  queue.entries.push_back(std::move(step));
}

void MainThreadDispatcher::DrainQueues() {
  DrainQueue(Immediate(), false);
  DrainQueue(Delayed(), true);
}

// The lock is held only to take the queued entries out, never while they run:
// another thread's Enqueue waits no longer than an append, and an entry that
// enqueues lands in the next batch of this same drain.
void MainThreadDispatcher::DrainQueue(Queue& queue, bool delayed) {
  while (!delayed || DelayLaunch) {
    std::deque<eng::Step> batch;
    {
      std::lock_guard guard(queue.lock);
      if (queue.entries.empty()) return;
      batch.swap(queue.entries);
    }
    for (auto& step : batch) {
      if (step.IsEmpty()) continue;
      try {
        StartStep(std::move(step));
      } catch (const std::exception& e) {
        static eng::Logger log = eng::GetLogger("MainThreadDispatcher");
        log->error("queued entry failed: {}", e.what());
      }
    }
  }
}

size_t MainThreadDispatcher::PendingImmediate() {
  std::lock_guard guard(Immediate().lock);
  return Immediate().entries.size();
}

size_t MainThreadDispatcher::PendingDelayed() {
  std::lock_guard guard(Delayed().lock);
  return Delayed().entries.size();
}

void MainThreadDispatcher::ClearQueues() {
  for (Queue* queue : {&Immediate(), &Delayed()}) {
    std::deque<eng::Step> dropped;
    std::lock_guard guard(queue->lock);
    dropped.swap(queue->entries);
  }
}
