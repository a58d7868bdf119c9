/*
 * Runs queued work one item at a time on a single thread. Run appends under mutex_ and wakes Loop,
 * which takes items from the front; WaitIdle sleeps until the queue is empty and busy_ is false.
 */
#include "engine/base/BackgroundWriter.h"

#include <exception>

#include "engine/base/FrameHooks.h"
#include "engine/base/Log.h"

namespace eng {

BackgroundWriter& BackgroundWriter::Shared() {
  static BackgroundWriter* writer = new BackgroundWriter();  // runs to the end of the process
  return *writer;
}

// thread_ is the last member declared, so the mutex, conditions and queue exist before Loop starts
// to use them.
BackgroundWriter::BackgroundWriter() : thread_([this] { Loop(); }) {}

BackgroundWriter::~BackgroundWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void BackgroundWriter::Run(std::function<void()> work) {
  if (!work) return;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
  }
  wake_.notify_one();
}

void BackgroundWriter::WaitIdle() {
  // Work that waited for its own thread would never return, as busy_ stays true while it runs.
  if (IsCurrent()) return;
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void BackgroundWriter::Loop() {
  for (;;) {
    std::function<void()> work;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // Stopping ends the loop once the queue is empty, so the destructor's join waits for work
      // already queued.
      if (queue_.empty()) return;
      work = std::move(queue_.front());
      queue_.pop_front();
      busy_ = true;
    }
    try {
      // Runs without the lock, so the work may itself call Run.
      work();
    } catch (const std::exception& e) {
      static Logger log = GetLogger("BackgroundWriter");
      log->error("a background write failed: {}", e.what());
    }
    {
      std::lock_guard lock(mutex_);
      busy_ = false;
      if (queue_.empty()) idle_.notify_all();
    }
  }
}

void BackgroundWriter::InstallFakeClockSettle() {
  FrameHooks::Get().AddBeforeFrame([] { Shared().WaitIdle(); });
}

}  // namespace eng
