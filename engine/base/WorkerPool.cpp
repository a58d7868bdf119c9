/*
 * Tasks wait in one queue under mutex_; a worker in Loop takes the oldest, runs it unlocked, then
 * counts itself out. wake_ signals new work or the stop, idle_ signals that nothing is queued or
 * running.
 */
#include "engine/base/WorkerPool.h"

#include "engine/base/Log.h"

namespace eng {

WorkerPool& WorkerPool::Shared() {
  // hardware_concurrency may give 0 when unknown, which makes 2 threads; 16 makes 8.
  static WorkerPool pool(std::max(2u, std::thread::hardware_concurrency() / 2));
  return pool;
}

WorkerPool::WorkerPool(unsigned threads) {
  for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { Loop(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
}

void WorkerPool::Run(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
  }
  wake_.notify_one();
}

void WorkerPool::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
}

void WorkerPool::Loop() {
  for (;;) {
    std::function<void()> work;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // Queued work is finished before a worker leaves, so the destructor waits for it.
      if (stopping_ && queue_.empty()) return;
      work = std::move(queue_.front());
      queue_.pop_front();
      // Counted under the same lock as the pop, or WaitIdle could return while this task has yet
      // to run.
      ++running_;
    }
    try {
      work();
    } catch (const std::exception& e) {
      GetLogger("WorkerPool")->error("worker task threw: {}", e.what());
    }
    {
      std::lock_guard lock(mutex_);
      --running_;
      if (queue_.empty() && running_ == 0) idle_.notify_all();
    }
  }
}

}  // namespace eng
