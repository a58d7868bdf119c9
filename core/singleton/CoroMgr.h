#pragma once
// The shared host of timed work for screens and gameplay objects. Steps started
// here outlive the screen that started them; the starter stops them on close.
#include <functional>

#include "core/singleton/Singleton.h"
#include "engine/step/Step.h"

class CoroMgr : public Singleton<CoroMgr> {
 public:
  eng::StepHandle StartCoro(eng::Step step, const void* owner = nullptr);
  void StopCoro(eng::StepHandle handle);
  // Waits t seconds of game time, then calls back (never within this call).
  eng::StepHandle Wait(float t, std::function<void()> callback);
  // Waits t seconds of game time, then runs the step here and waits for it.
  eng::StepHandle Wait(float t, eng::Step step);
};
