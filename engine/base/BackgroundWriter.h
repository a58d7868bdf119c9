#pragma once
// One worker thread that runs writes in the order given, off the main thread:
// building what is written, enciphering, committing the settings store. Work
// must not touch scene objects; results go back through MainThread::Post. The
// store waits for it before it opens, closes or saves on pause and quit, so
// those still commit everything handed to it.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace eng {

class BackgroundWriter {
 public:
  static BackgroundWriter& Shared();

  BackgroundWriter();
  ~BackgroundWriter();
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  void Run(std::function<void()> work);
  // Blocks until everything handed over so far has run (not from the writer).
  void WaitIdle();
  bool IsCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }

  // Fake-clock runs: each frame first waits for the writer, so what it posts
  // back lands on repeatable frames. The start-up shell installs it once.
  static void InstallFakeClockSettle();

 private:
  void Loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> queue_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace eng
