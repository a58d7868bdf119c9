#pragma once
// Start-up of the main content pack until the full start-up manager exists:
// runs the "mainshell" updater (which only unpacks built-in content, never
// downloads) and reports how it ended. A pack that cannot be prepared is fatal;
// a headless run then quits with a non-zero code.
#include <string>

class MainPackStartup {
 public:
  static constexpr int kFailExitCode = 3;

  // Once per process; later calls do nothing.
  static void Begin();
  static bool Completed() { return completed_; }
  static bool Failed() { return failed_; }
  // Forgets the subscriptions and the outcome (tests).
  static void Reset();

 private:
  static void OnComplete(const std::string& gameName);
  static void OnFail();
  static inline bool begun_ = false;
  static inline bool completed_ = false;
  static inline bool failed_ = false;
};
