#pragma once
// Says on stdout when a start has reached home: once "MainMenuView" is the top
// view of the normal window and no launch screen is left, it prints
// "startup home=MainMenuView frame=<n>" (n: the frame it was first seen on).
// Given a screenshot or a layout dump file, it writes them a few frames later
// and quits (0, or 1 when one could not be written); --quit-at-home quits
// with 0 as soon as home is seen.
#include <cstdint>
#include <string>

class StartupReport {
 public:
  static constexpr int kCaptureFrames = 10;
  static constexpr const char* kQuitOption = "--quit-at-home";

  static void DefineOptions();

  // Watches every frame from now on, on the step host of the screens.
  static void Watch(const std::string& screenshot = "", const std::string& layoutDump = "");
  // The top view of the normal window when no launch screen stands, else "".
  static std::string HomeShown();
  // The frame home was first seen on; negative before.
  static int64_t Frame();
};
