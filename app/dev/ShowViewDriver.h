#pragma once
// Developer look at one view: --show-view NAME shows a screen (the home, play,
// finish or shop screen) at the normal distance on the board scene once the
// catalogue is read; any other NAME as a pop-up over the sample screen
// "UiKitSample" (just the sample when NAME is the sample). --view-param TEXT is
// the view's parameter. Once the view has settled (its picture cells show their
// images and no tween runs, or 5 s), --screenshot OUT.png writes the frame and
// --layout-dump OUT.json the interface elements, and the run ends; with
// neither, the view stays on screen until the window closes. --show-advert
// asks for a rewarded advert over the settled view (in a window, the stand-in's
// card) and writes the outputs while it is up.
#include <string>

class ShowViewDriver {
 public:
  static constexpr const char* kSampleView = "UiKitSample";
  static constexpr int kRefusedExitCode = 2;
  // Frames drawn before the outputs are written (the kit's pop-in animations end by then).
  static constexpr int kSettleFrames = 60;
  static constexpr double kSettleSeconds = 5.0;
  static constexpr double kCatalogueWaitSeconds = 15.0;
  // Game seconds the rewarded loader may take to fill, and the card to come up.
  static constexpr double kAdvertWaitSeconds = 10.0;
  static constexpr const char* kScreens[] = {"MainMenuView", "GameView", "FinishView", "ShopView"};

  static bool IsScreen(const std::string& name);

  static void DefineOptions();
  static bool Requested();
  // After the core start-up: starts the run; false with a message when the options are wrong.
  static bool Begin(std::string* error);
};
