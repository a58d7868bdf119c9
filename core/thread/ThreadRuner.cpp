/*
 * Carries a task from Start to the worker pool and its outcome back to the main thread. Undelayed
 * tasks go to the pool at once, while delayed ones sit in a waiting list until Update finds them
 * due. RunOnWorker then executes the body on a pool thread and passes the callbacks to
 * ThreadManager. Cancelling only takes a task off the waiting list, so one already handed to the
 * pool is not stopped.
 */
#include "core/thread/ThreadRuner.h"

#include <algorithm>
#include <stdexcept>
#include <typeindex>
#include <typeinfo>

#include "core/thread/ThreadManager.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/WorkerPool.h"
#include "engine/scene/ComponentRegistry.h"

namespace {
eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("ThreadRuner");
  return log;
}
}  // namespace

// The constructor is private, which rules out std::make_shared here.
std::shared_ptr<ThreadRuner> ThreadRuner::Create() { return std::shared_ptr<ThreadRuner>(new ThreadRuner()); }

std::shared_ptr<ITask> ThreadRuner::Task(ITask::Action action) {
  return std::make_shared<ThreadTask>(shared_from_this(), std::move(action));
}

std::shared_ptr<ITask> ThreadRuner::Task(ITask::Function function) {
  return std::make_shared<ThreadTask>(shared_from_this(), std::move(function));
}

void ThreadRuner::Add(const std::shared_ptr<ThreadTask>& task) {
  // The delay counts from this moment, not from when the task was made.
  task->startTime_ = eng::Clock::Get().Time();
  if (task->delayTime_ > 0) {
    std::unique_lock guard(taskRunnerLocker_);
    taskRunner_.push_back(task);
  } else {
    QueueToWorker(task);
  }
}

void ThreadRuner::Remove(const ThreadTask* task) {
  std::unique_lock guard(taskRunnerLocker_);
  taskRunner_.erase(std::remove_if(taskRunner_.begin(), taskRunner_.end(),
                                   [task](const auto& waiting) { return waiting.get() == task; }),
                    taskRunner_.end());
}

void ThreadRuner::Update() {
  double now = eng::Clock::Get().Time();
  std::vector<size_t> due;
  {
    std::shared_lock guard(taskRunnerLocker_);
    for (size_t i = 0; i < taskRunner_.size(); ++i) {
      const auto& task = taskRunner_[i];
      // A task started at 10 with a delay of 2 is due from 12; the margin also accepts a clock
      // reading a hair below, such as 11.9999995.
      if (now + 1e-6 >= task->startTime_ + task->delayTime_) {
        QueueToWorker(task);
        due.push_back(i);
      }
    }
  }
  if (due.empty()) return;
  std::unique_lock guard(taskRunnerLocker_);
  // Erases from the highest index down, because each erase shifts what follows: with 1 and 3 due,
  // removing 3 first leaves index 1 pointing at the same task.
  for (auto it = due.rbegin(); it != due.rend(); ++it) {
    if (*it < taskRunner_.size()) taskRunner_.erase(taskRunner_.begin() + static_cast<long>(*it));
  }
}

size_t ThreadRuner::WaitingCount() const {
  std::shared_lock guard(taskRunnerLocker_);
  return taskRunner_.size();
}

void ThreadRuner::QueueToWorker(std::shared_ptr<ITask> task) {
  // The lambda shares ownership, so the task outlives its starter's handles until it has run.
  eng::WorkerPool::Shared().Run([task = std::move(task)] { RunOnWorker(task); });
}

void ThreadRuner::RunOnWorker(const std::shared_ptr<ITask>& handed) {
  auto task = std::dynamic_pointer_cast<ThreadTask>(handed);
  if (!task) {
    // A null task fails the cast too, and must not be dereferenced for its type name.
    const std::string name = handed ? eng::ComponentRegistry::NameOf(std::type_index(typeid(*handed))) : "null";
    Log()->error("type '{}' not supported!", name);
    return;
  }
  try {
    try {
      std::any result;
      if (task->ReturnResult()) {
        // An empty body counts as finished: the completion callbacks still go out, here with an
        // empty std::any.
        if (task->TaskWithResult()) result = task->TaskWithResult()();
      } else if (task->Task()) {
        task->Task()();
      }
      if (task->Complete()) ThreadManager::MainThread(task->Complete());
      if (task->CompleteWithResult()) {
        auto callback = task->CompleteWithResult();
        // Callback and result are copied into the lambda, which runs later and no longer depends
        // on the task.
        ThreadManager::MainThread([callback, result] { callback(result); });
      }
    } catch (const std::exception& e) {
      if (task->error_) {
        auto callback = task->error_;
        // The caught exception does not outlive this block, so its message is kept in a new
        // runtime_error; the callback therefore does not see the original type.
        auto error = std::make_shared<std::runtime_error>(e.what());
        ThreadManager::MainThread([callback, error] { callback(*error); });
      }
    } catch (...) {
      if (task->error_) {
        auto callback = task->error_;
        ThreadManager::MainThread([callback] { callback(std::runtime_error("unknown error")); });
      }
    }
  } catch (const std::exception& e) {
    Log()->error("worker task failed: {}", e.what());
  }
}
