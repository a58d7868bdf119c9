#pragma once
// The developer option --ui-demo: a screen built from the interface kit (a
// button, a list of rows in a masked viewport) with the "金币不足!" dialog over
// the list on the pop-up window, drawn for two frames. --screenshot OUT.png
// writes the frame (not when headless); --layout-dump OUT.json writes every
// drawn element's path, screen rect and colour, so a check can read the
// screenshot's colours inside them. Headless runs lay out on a 540 x 960 screen,
// the window's default, so both dumps agree.
#include <string>

class UiDemo {
 public:
  static void DefineOptions();
  static bool Requested();
  // Runs after the video start; the process's exit code.
  static int Run(const std::string& screenshotPath, const std::string& layoutDumpPath);
};
