#pragma once
// Runs an action after a delay of game time, or of real time that keeps going
// while the game is paused by a zero time scale.
#include <functional>

#include "core/singleton/Singleton.h"
#include "engine/step/Step.h"

class DelayInvokeUtils : public Singleton<DelayInvokeUtils> {
 public:
  eng::StepHandle DelayInvoke(std::function<void()> action, float delaySeconds, bool isRealTime);
};
