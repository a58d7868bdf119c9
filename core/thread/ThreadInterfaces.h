/*
 * Abstract contracts through which work is built and started without naming the concrete runner. A
 * thread makes tasks, the setters of a task return a task reference so calls can be chained, and
 * Start yields the handler used to cancel.
 */
#pragma once
// Interfaces of the worker task runner.
#include <any>
#include <exception>
#include <functional>
#include <memory>

class IUpdate {
 public:
  virtual ~IUpdate() = default;
  virtual void Update() = 0;
};

class ITaskHandler {
 public:
  virtual ~ITaskHandler() = default;
  virtual void Cancel() = 0;
};

class ITask {
 public:
  using Action = std::function<void()>;
  using Function = std::function<std::any()>;
  using ResultAction = std::function<void(std::any)>;
  using ErrorAction = std::function<void(const std::exception&)>;

  virtual ~ITask() = default;
  virtual ITask& Delay(float seconds) = 0;
  virtual ITask& OnComplete(Action action) = 0;
  // Overload choice follows the callable: one without parameters selects the Action form, one that
  // needs a std::any selects this form.
  virtual ITask& OnComplete(ResultAction action) = 0;
  virtual ITask& OnError(ErrorAction action) = 0;
  virtual std::shared_ptr<ITaskHandler> Start() = 0;
};

class IThread {
 public:
  virtual ~IThread() = default;
  virtual std::shared_ptr<ITask> Task(ITask::Action action) = 0;
  virtual std::shared_ptr<ITask> Task(ITask::Function function) = 0;
};
