#pragma once
// Runs tasks on the worker pool, at once or after a delay of game time. The owner
// calls Update on the main thread to release delayed tasks that are due.
#include <memory>
#include <shared_mutex>
#include <vector>

#include "core/thread/ThreadTask.h"

class ThreadRuner : public IThread, public IUpdate, public std::enable_shared_from_this<ThreadRuner> {
 public:
  static std::shared_ptr<ThreadRuner> Create();

  std::shared_ptr<ITask> Task(ITask::Action action) override;
  std::shared_ptr<ITask> Task(ITask::Function function) override;
  void Update() override;

  size_t WaitingCount() const;

  // Hands a task to the worker pool. Only thread tasks run there: anything else
  // is logged as "type '<name>' not supported!" and dropped.
  static void QueueToWorker(std::shared_ptr<ITask> task);

 private:
  friend class ThreadTask;
  ThreadRuner() = default;
  void Add(const std::shared_ptr<ThreadTask>& task);
  void Remove(const ThreadTask* task);
  static void RunOnWorker(const std::shared_ptr<ITask>& handed);

  mutable std::shared_mutex taskRunnerLocker_;
  std::vector<std::shared_ptr<ThreadTask>> taskRunner_;
};
