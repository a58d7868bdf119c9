#pragma once
// A small pool of worker threads. Work runs off the main thread and must not
// touch scene objects; results go back through MainThread::Post.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

class WorkerPool {
 public:
  static WorkerPool& Shared();

  explicit WorkerPool(unsigned threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void Run(std::function<void()> work);
  // Blocks until the queue is empty and no work is running (tests, shutdown).
  void WaitIdle();

 private:
  void Loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> queue_;
  std::vector<std::thread> threads_;
  unsigned running_ = 0;
  bool stopping_ = false;
};

}  // namespace eng
