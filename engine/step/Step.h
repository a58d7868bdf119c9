#pragma once
// Resumable steps: C++20 coroutines hosted by a component.
//
//   eng::Step Blink(Lamp* lamp) { co_await eng::WaitSeconds(0.5); lamp->Toggle(); }
//   lamp->StartStep(Blink(lamp));
//
// Rules the game relies on:
// - A started step runs synchronously up to its first wait.
// - A wait never resumes within the call that started it: even a 0 s wait or
//   NextFrame() resumes on a later frame.
// - Stopping a step (by handle, by owner, or by destroying its host) ends it; a
//   step that stops itself finishes the current resume, then ends.
// - An exception thrown inside a step ends that step and is logged; other steps
//   keep running, and a parent step waiting on it does not resume: the parent
//   ends there too (and its own waiting parent with it), so nothing after the
//   failed co_await ever runs.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace eng {

class Component;

struct StepHandle {
  uint64_t id = 0;
  bool IsValid() const { return id != 0; }
  bool operator==(const StepHandle&) const = default;
};

// Anything a step can wait on that reports when it is done, and how far it is.
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  virtual bool IsDone() const = 0;
  virtual float Progress() const { return IsDone() ? 1.0f : 0.0f; }
};

enum class WaitKind { None, Seconds, RealSeconds, NextFrame, EndOfFrame, Until, Child, Operation };

class Step {
 public:
  struct promise_type {
    uint64_t recordId = 0;
    WaitKind wait = WaitKind::None;
    double until = 0;
    int64_t sinceFrame = 0;
    std::function<bool()> condition;
    uint64_t childId = 0;
    std::shared_ptr<const AsyncOperation> operation;

    Step get_return_object() { return Step(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Step() = default;
  explicit Step(Handle h) : handle_(h) {}
  Step(Step&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Step& operator=(Step&& other) noexcept;
  Step(const Step&) = delete;
  Step& operator=(const Step&) = delete;
  ~Step();

  // Hands the coroutine to the scheduler.
  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }
  bool IsEmpty() const { return !handle_; }

  // co_await on a step starts it on the same host and waits until it ends.
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

// A wait that reads the promise of the step it suspends.
struct StepWait {
  WaitKind kind;
  double seconds = 0;
  std::function<bool()> condition;
  std::shared_ptr<const AsyncOperation> operation;

  bool await_ready() const noexcept { return false; }
  void await_suspend(Step::Handle h);
  void await_resume() const noexcept {}
};

StepWait WaitSeconds(double seconds);      // scaled game time
StepWait WaitRealSeconds(double seconds);  // unscaled, runs while the time scale is 0
StepWait NextFrame();
StepWait EndOfFrame();
StepWait WaitUntil(std::function<bool()> condition);
StepWait WaitWhile(std::function<bool()> condition);
StepWait WaitFor(std::shared_ptr<const AsyncOperation> operation);

class StepScheduler {
 public:
  static StepScheduler& Get();

  StepHandle Start(Component* host, Step step, const void* owner = nullptr);
  void Stop(StepHandle handle);
  void StopOwner(const void* owner);
  void StopHost(const Component* host);
  bool IsRunning(StepHandle handle) const;
  size_t Count() const;

  // Frame passes: after the update pass, and at the end of the frame.
  void FramePass();
  void EndOfFramePass();
  // Ends every step at once (tests, shutdown).
  void Clear();

 public:
  struct Record;

 private:
  friend class Step;
  friend struct Step::promise_type;
  friend struct StepWait;
  StepScheduler();
  ~StepScheduler();
  Record* Find(uint64_t id) const;
  uint64_t Launch(const Component* host, const void* owner, Step::Handle h, uint64_t parent);
  void Resume(Record& r);
  void Finish(Record& r);
  bool Ready(const Record& r, bool endOfFrame) const;
  void Sweep();
  void Pass(bool endOfFrame);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
