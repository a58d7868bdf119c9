#pragma once
// One piece of work for a worker thread, configured by chained setters. Its body
// must not touch scene objects; its callbacks run on the main thread.
#include <memory>

#include "core/thread/ThreadInterfaces.h"

class ThreadRuner;

class ThreadTask : public ITask, public ITaskHandler, public std::enable_shared_from_this<ThreadTask> {
 public:
  ThreadTask(std::shared_ptr<ThreadRuner> runner, Action task);
  ThreadTask(std::shared_ptr<ThreadRuner> runner, Function task);

  ThreadTask& Delay(float seconds) override;
  ThreadTask& OnComplete(Action action) override;
  ThreadTask& OnComplete(ResultAction action) override;
  ThreadTask& OnError(ErrorAction action) override;
  std::shared_ptr<ITaskHandler> Start() override;
  void Cancel() override;

  float DelayTime() const { return delayTime_; }
  double StartTime() const { return startTime_; }
  // Which body runs: TaskWithResult (its result goes to CompleteWithResult) or Task.
  bool ReturnResult() const { return returnResult_; }
  const Action& Task() const { return task_; }
  const Function& TaskWithResult() const { return taskWithResult_; }
  const Action& Complete() const { return complete_; }
  const ResultAction& CompleteWithResult() const { return completeWithResult_; }
  const ErrorAction& Error() const { return error_; }

 private:
  friend class ThreadRuner;
  std::weak_ptr<ThreadRuner> runner_;
  Action task_;
  Function taskWithResult_;
  bool returnResult_ = false;
  Action complete_;
  ResultAction completeWithResult_;
  ErrorAction error_;
  float delayTime_ = 0;
  double startTime_ = 0;
};
