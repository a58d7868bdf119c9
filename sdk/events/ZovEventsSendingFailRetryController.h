#pragma once
// The back-off shared by the three event queues: after 1, 2, 3 and 4 or more
// consecutive failed sends (of any queue), sending waits 15, 30, 60 and 180
// seconds of unscaled game time after the last failure; a success frees it.
#include <cstddef>

namespace ZovEventSystem {

class ZovEventsSendingFailRetryController {
 public:
  static bool CanSendEvents();
  static void EventsSendingComplete(bool success);
  static double mCurrentRetryInterval();
  // Back to no failures (tests, a fresh run).
  static void Reset();

 private:
  static constexpr double mRetryIntervals[] = {0, 15, 30, 60, 180};
  static inline size_t mCurrentRetryIntervalIndex = 0;
  static inline double mLastFailTime = 0;
};

}  // namespace ZovEventSystem
