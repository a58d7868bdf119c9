#pragma once
// A text countdown in hours, minutes and seconds ("Ends in 01:01:01"), one tick
// per second of game time, with a callback once it has run out.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/step/Step.h"
#include "engine/ui/UiText.h"

class CountDownController : public eng::Component {
 public:
  using VoidDelegate = std::function<void()>;
  static constexpr const char* kDefaultTimeFormat = "Ends in {0}:{1}:{2}";

  VoidDelegate OnCountDownFinish;

  const std::string& TimeFormat() const { return _TimeFormat; }
  void SetTimeFormat(std::string format) { _TimeFormat = std::move(format); }

  // Runs only while the text element exists and is active.
  void StartCountDown(int64_t seconds);
  // The hours, minutes and seconds of seconds in TimeFormat, each at least two digits.
  void ShowTimeText(int64_t seconds);
  // Seconds left; -2 idle, -1 run out and not reported yet.
  int64_t LastSecond() const { return lastSecond; }

  // "TimeFormat".
  void ReadFields(eng::TemplateFields& fields) override;

 protected:
  void OnStart() override;
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  eng::Step CountDown();
  void Restart();
  void Stop();

  eng::Ref<eng::UiText> text;
  int64_t lastSecond = -2;
  std::string _TimeFormat = kDefaultTimeFormat;
  eng::StepHandle countdownStep;
};
