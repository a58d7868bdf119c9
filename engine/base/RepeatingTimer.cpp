#include "engine/base/RepeatingTimer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Clock.h"

namespace eng {

void RepeatingTimer::Start(int intervalMs, TickHandler onTick) {
  running_ = true;
  intervalMs_ = std::max(1, intervalMs);
  startedAt_ = Clock::Get().UnscaledTime();
  delivered_ = 0;
  ++generation_;
  onTick_ = std::move(onTick);
}

void RepeatingTimer::Stop() {
  running_ = false;
  ++generation_;
}

int RepeatingTimer::Poll() {
  if (!running_) return 0;
  const double elapsedMs = (Clock::Get().UnscaledTime() - startedAt_) * 1000.0;
  // A hair of slack: 0.505 s at 5 ms is 101 whole intervals, not 100.999...
  const auto due = static_cast<int64_t>(std::floor(elapsedMs / intervalMs_ + 1e-9));
  int64_t pending = std::min(due - delivered_, kMaxTicksPerPoll);
  if (due - delivered_ > kMaxTicksPerPoll) delivered_ = due - kMaxTicksPerPoll;  // drop the backlog beyond the cap
  int ran = 0;
  const uint64_t generation = generation_;
  // A copy: a handler may restart the timer with another handler.
  const TickHandler handler = onTick_;
  while (pending-- > 0 && running_ && generation == generation_) {
    ++delivered_;
    ++ran;
    if (handler) handler();
  }
  return ran;
}

}  // namespace eng
