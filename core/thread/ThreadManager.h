#pragma once
// Host of the content pipeline's and the resource loader's steps, a main-thread
// queue drained after every frame's updates, per-frame IUpdate callbacks and one
// optional worker task. MainThread may be called from any thread; off the main
// thread it only appends to the queue and never touches the scene.
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/singleton/Singleton.h"
#include "core/thread/ThreadInterfaces.h"
#include "engine/step/Step.h"

class ThreadManager : public Singleton<ThreadManager> {
 public:
  static bool IsMainThread();
  static void MainThread(eng::Step step);
  static void MainThread(std::function<void()> action);
  void DealyCall(float delayTime, std::function<void()> action);
  void AddUpdate(IUpdate* update);
  void RemoveUpdate(IUpdate* update);
  // Starts the action on a worker once per manager; later calls are ignored.
  void ChildThread(std::function<void()> action);

  // The after-update pass (also called directly by tests).
  void RunAfterFrame();
  static size_t Pending();

 protected:
  void OnSingletonCreated() override;
  void OnAfterUpdate() override { RunAfterFrame(); }

 private:
  static std::mutex& QueueLock();
  static std::deque<eng::Step>& Queue();
  static inline std::atomic<std::thread::id> mainThreadId_{};
  static inline std::atomic<bool> mainThreadKnown_{false};

  std::vector<IUpdate*> listUpdate_;
  std::shared_ptr<ITask> childThreadTask_;
};
