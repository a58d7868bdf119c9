#pragma once
// The main thread's identity and the queue through which other threads hand work
// to it. The frame loop drains the queue at the start of every frame.
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

class MainThread {
 public:
  // The thread that calls this first (the frame loop at start-up) is the main thread.
  static void MarkCurrent();
  static bool IsCurrent();
  static std::thread::id Id();

  // Safe from any thread; runs on the main thread during the next Drain.
  static void Post(std::function<void()> work);
  // Runs everything posted so far; entries posted while draining wait for the next drain.
  static void Drain();
  static size_t Pending();
};

}  // namespace eng
