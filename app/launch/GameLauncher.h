#pragma once
// The first scene's one component, kept across scenes. When created it picks the
// design resolution and screen class from the screen's shape, hands the
// "UICamera" camera (when the scene has one) and the design resolution to the
// window manager and creates the normal window. When it starts: 60 frames a
// second, the tween capacity, then the start-up manager, "ShowAppLoading", the
// analytics sinks and the logger events. Pause and focus changes go out on the
// bus as "OnApplicationPause" and "OnApplicationFocus".
#include "engine/scene/Component.h"

class GameLauncher : public eng::Component {
 public:
  static constexpr int kTargetFrameRate = 60;
  static constexpr int kTweenCapacity = 1000;
  static constexpr int kSequenceCapacity = 50;

 protected:
  void OnCreated() override;
  void OnStart() override;
  void OnPause(bool paused) override;
  void OnFocus(bool focused) override;
};
