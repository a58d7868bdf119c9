/*
 * Posted work collects in a mutex-guarded queue, and Drain takes it out as a whole and runs it in
 * posting order on the calling thread.
 */
#include "engine/base/MainThread.h"

#include "engine/base/Log.h"

namespace eng {
namespace {

struct State {
  std::mutex mutex;
  std::vector<std::function<void()>> queue;
  // Until MarkCurrent runs, the thread that first reaches S() counts as the main one.
  std::thread::id mainId = std::this_thread::get_id();
};

State& S() {
  static State state;
  return state;
}

}  // namespace

void MainThread::MarkCurrent() { S().mainId = std::this_thread::get_id(); }
bool MainThread::IsCurrent() { return std::this_thread::get_id() == S().mainId; }
std::thread::id MainThread::Id() { return S().mainId; }

void MainThread::Post(std::function<void()> work) {
  std::lock_guard lock(S().mutex);
  S().queue.push_back(std::move(work));
}

void MainThread::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(S().mutex);
    // Swapping under the lock lets the work run unlocked, so it can call Post without deadlock.
    batch.swap(S().queue);
  }
  for (auto& work : batch) {
    try {
      work();
    } catch (const std::exception& e) {
      GetLogger("MainThread")->error("posted work threw: {}", e.what());
    }
  }
}

size_t MainThread::Pending() {
  std::lock_guard lock(S().mutex);
  return S().queue.size();
}

}  // namespace eng
