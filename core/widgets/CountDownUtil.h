#pragma once
// A countdown that tells its handlers every second of real time how many
// seconds are left, and once more when it has run out. Handlers may be added
// and removed from any thread; they are called on the main thread.
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/step/Step.h"

class CountDownUtil : public eng::Component {
 public:
  using CountDownHandler = std::function<void(int64_t secondsLeft)>;
  using FinishHandler = std::function<void()>;

  // Tokens for the removal.
  uint64_t AddOnCountDown(CountDownHandler handler);
  void RemoveOnCountDown(uint64_t token);
  uint64_t AddOnCountDownFinish(FinishHandler handler);
  void RemoveOnCountDownFinish(uint64_t token);

  // 0 or more: counts down from there; negative: only stops.
  void StartCountDown(int64_t seconds);
  // Stops; the seconds left are kept.
  void StopCountDown();
  int64_t GetRemainTime() const { return lastSecond; }
  // A running countdown goes on from the new value.
  void SetRemainTime(int64_t seconds) { lastSecond = seconds; }

 private:
  eng::Step CountDown();
  void RaiseCountDown(int64_t seconds);
  bool RaiseFinish();

  int64_t lastSecond = -2;
  eng::StepHandle countdownStep;
  std::mutex handlersLock_;
  uint64_t nextToken_ = 1;
  std::vector<std::pair<uint64_t, CountDownHandler>> onCountDown_;
  std::vector<std::pair<uint64_t, FinishHandler>> onFinish_;
};
