/*
 * Brings work onto the main thread and runs it from the singleton. On the main thread a step
 * starts, or an action runs, within the call; from other threads it is appended to a locked queue,
 * which RunAfterFrame empties after the registered updates. The queue is static, so entries can be
 * added before the manager exists and wait there for a drain.
 */
#include "core/thread/ThreadManager.h"

#include <algorithm>

#include "core/thread/ThreadRuner.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/scene/ComponentRegistry.h"

namespace {

eng::Step RunOnce(std::function<void()> action) {
  if (action) action();
  // The co_await makes this function a coroutine; it follows the action so that the action does
  // not wait a frame first.
  co_await eng::NextFrame();
}

eng::Step DelayThenRun(float delayTime, std::function<void()> action) {
  co_await eng::WaitSeconds(delayTime);
  if (action) action();
}

}  // namespace

std::mutex& ThreadManager::QueueLock() {
  // Never freed, so a thread still running during process exit can use it; the queue below is kept
  // the same way.
  static std::mutex* lock = new std::mutex();
  return *lock;
}

std::deque<eng::Step>& ThreadManager::Queue() {
  static auto* queue = new std::deque<eng::Step>();
  return *queue;
}

void ThreadManager::OnSingletonCreated() {
  // The id is stored before the flag, so a thread that sees the flag set also reads a valid id.
  mainThreadId_ = std::this_thread::get_id();
  mainThreadKnown_ = true;
}

bool ThreadManager::IsMainThread() {
  if (!mainThreadKnown_) return eng::MainThread::IsCurrent();
  return std::this_thread::get_id() == mainThreadId_.load();
}

void ThreadManager::MainThread(eng::Step step) {
  if (step.IsEmpty()) return;
  if (IsMainThread()) {
    Instance().StartStep(std::move(step));
    return;
  }
  std::lock_guard guard(QueueLock());
  Queue().push_back(std::move(step));
}

void ThreadManager::MainThread(std::function<void()> action) {
  if (!action) return;
  if (IsMainThread()) {
    action();
    return;
  }
  MainThread(RunOnce(std::move(action)));
}

void ThreadManager::DealyCall(float delayTime, std::function<void()> action) {
  MainThread(DelayThenRun(delayTime, std::move(action)));
}

void ThreadManager::AddUpdate(IUpdate* update) {
  if (!update) return;
  if (std::find(listUpdate_.begin(), listUpdate_.end(), update) == listUpdate_.end()) listUpdate_.push_back(update);
}

void ThreadManager::RemoveUpdate(IUpdate* update) {
  listUpdate_.erase(std::remove(listUpdate_.begin(), listUpdate_.end(), update), listUpdate_.end());
}

void ThreadManager::ChildThread(std::function<void()> action) {
  if (!action || childThreadTask_) return;
  auto runner = ThreadRuner::Create();
  // No delay is set, so Start hands the task straight to the worker pool and the local runner is
  // not needed afterwards.
  childThreadTask_ = runner->Task(std::move(action));
  childThreadTask_->Start();
}

void ThreadManager::RunAfterFrame() {
  // Walks by index because an Update may add to the list and invalidate iterators; an entry added
  // that way is reached in this same pass.
  for (size_t i = 0; i < listUpdate_.size(); ++i) {
    if (listUpdate_[i]) listUpdate_[i]->Update();
  }
  for (;;) {
    eng::Step step;
    {
      // The lock covers only the taking of one entry, so other threads can append while a step
      // starts, and what they append runs in this drain.
      std::lock_guard guard(QueueLock());
      if (Queue().empty()) break;
      step = std::move(Queue().front());
      Queue().pop_front();
    }
    if (!step.IsEmpty()) StartStep(std::move(step));
  }
}

size_t ThreadManager::Pending() {
  std::lock_guard guard(QueueLock());
  return Queue().size();
}
