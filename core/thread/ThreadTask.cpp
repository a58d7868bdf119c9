/*
 * Holds the body, delay and callbacks of one task and leaves the scheduling to its runner. The
 * runner is referenced weakly, so a task does not keep it alive.
 */
#include "core/thread/ThreadTask.h"

#include "core/thread/ThreadRuner.h"

ThreadTask::ThreadTask(std::shared_ptr<ThreadRuner> runner, Action task) : runner_(runner), task_(std::move(task)) {}

ThreadTask::ThreadTask(std::shared_ptr<ThreadRuner> runner, Function task)
    : runner_(runner), taskWithResult_(std::move(task)), returnResult_(true) {}

ThreadTask& ThreadTask::Delay(float seconds) {
  delayTime_ = seconds;
  return *this;
}

ThreadTask& ThreadTask::OnComplete(Action action) {
  complete_ = std::move(action);
  return *this;
}

ThreadTask& ThreadTask::OnComplete(ResultAction action) {
  completeWithResult_ = std::move(action);
  return *this;
}

ThreadTask& ThreadTask::OnError(ErrorAction action) {
  error_ = std::move(action);
  return *this;
}

std::shared_ptr<ITaskHandler> ThreadTask::Start() {
  // Requires that a shared_ptr already owns the task, as it does when ThreadRuner::Task makes it.
  auto self = shared_from_this();
  // With the runner gone nothing is scheduled, yet the caller still gets a handler.
  if (auto runner = runner_.lock()) runner->Add(self);
  return self;
}

void ThreadTask::Cancel() {
  if (auto runner = runner_.lock()) runner->Remove(this);
}
