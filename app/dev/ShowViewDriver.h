#pragma once
// Developer look at one view: --show-view NAME shows the sample screen
// "UiKitSample" at the normal distance and NAME as a pop-up over it (just the
// sample when NAME is the sample), --view-param TEXT is the view's parameter.
// Once the view has settled, --screenshot OUT.png writes the frame and
// --layout-dump OUT.json the interface elements, and the run ends; with
// neither, the view stays on screen until the window closes.
#include <string>

class ShowViewDriver {
 public:
  static constexpr const char* kSampleView = "UiKitSample";
  static constexpr int kRefusedExitCode = 2;
  // Frames drawn before the outputs are written (the kit's pop-in animations end by then).
  static constexpr int kSettleFrames = 60;

  static void DefineOptions();
  static bool Requested();
  // After the core start-up: starts the run; false with a message when the options are wrong.
  static bool Begin(std::string* error);
};
