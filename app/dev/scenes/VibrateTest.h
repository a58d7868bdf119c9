#pragma once
// Test scene: a slider picks a whole number of milliseconds (shown in a label);
// buttons vibrate that long or play the pop, nope and peek patterns.
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace eng {
class UiText;
}

class VibrateTest : public eng::Component {
 public:
  static constexpr int kStartMilliseconds = 100;
  static void Open();

  int milliseconds = kStartMilliseconds;
  eng::Ref<eng::UiText> label;

  void OnSlider(float value);
  void OnVibrate();
  void OnPop();
  void OnNope();
  void OnPeek();
};
