#pragma once
// When each phase of a start ended, in milliseconds from the process's own
// clock origin (set while the binary starts, before main), up to the first
// frame the window showed; the game logs the list once that frame is drawn.
#include <string>
#include <utility>
#include <vector>

namespace eng {

class StartupTimeline {
 public:
  // Records the end of a phase now; a phase already recorded keeps its first time.
  static void Mark(const std::string& phase);
  // The first frame shown (a window's first swap, or a headless run's first
  // frame): marks "first frame" and logs every phase once.
  static void FrameShown();
  static bool FirstFrameShown();
  static double MillisecondsSinceStart();
  // Each phase with the milliseconds it ended at, in the order they ended.
  static std::vector<std::pair<std::string, double>> Phases();
  // "audio 31.2 ms, video 92.0 ms, ..." (each phase's end, not its length).
  static std::string Describe();
  // Tests: forget every mark (the origin stays).
  static void ResetForTests();

  static constexpr const char* kFirstFrame = "first frame";
};

}  // namespace eng
