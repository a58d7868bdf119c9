#pragma once
// A repeating millisecond timer driven by the frame loop: its owner polls it
// once a frame on the main thread, and each poll runs one tick per whole
// interval passed since the timer started (a slow frame runs several). No
// thread; unscaled clock time, so a paused game keeps ticking as a real timer would.
#include <cstdint>
#include <functional>

namespace eng {

class RepeatingTimer {
 public:
  using TickHandler = std::function<void()>;

  // (Re)starts from now; an interval below 1 ms counts as 1 ms.
  void Start(int intervalMs, TickHandler onTick);
  // No further ticks, also within a poll that is delivering several.
  void Stop();
  bool Running() const { return running_; }
  int IntervalMs() const { return intervalMs_; }

  // Runs the ticks due; returns how many ran.
  int Poll();

  // Ticks one poll may run: a frame stalled for minutes must not spin the loop.
  static constexpr int64_t kMaxTicksPerPoll = 10000;

 private:
  bool running_ = false;
  int intervalMs_ = 1;
  double startedAt_ = 0.0;
  int64_t delivered_ = 0;
  uint64_t generation_ = 0;
  TickHandler onTick_;
};

}  // namespace eng
