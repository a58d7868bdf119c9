#pragma once
// The first scene of a normal start: the "UICanvas" canvas that the launch
// screen stands on (over every window, so it covers home until it goes) and the
// launcher's object. Nothing here is made for the developer runs.
class FirstScene {
 public:
  static constexpr const char* kLauncherName = "GameLauncher";
  // Above the normal and background windows; the pop-up window stays on top.
  static constexpr int kCanvasSortingOrder = 30000;

  // The launch components by their template names (the launch screen's template names Splash).
  static void RegisterComponents();
  // Makes the canvas, then the launcher (which starts on the next frame).
  static void Load();
};
