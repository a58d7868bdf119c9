#pragma once
// A countdown shown in a label: set the seconds left and it counts down in
// whole seconds against UTC time, as "MM:SS" under an hour and "HH:MM:SS"
// (hours may pass 24) otherwise, and calls its finish callback once.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace eng {
class UiText;
}

namespace Zov::Utils {

class CountDownLabel : public eng::Component {
 public:
  eng::Ref<eng::UiText> _cooldownLabel;
  std::function<void()> DoWhenCountFinish;

  void SetLastTimeInSeconds(int64_t seconds);
  bool Paused() const { return paused_; }
  void SetPaused(bool paused) { paused_ = paused; }
  // Seconds left (may be negative once over).
  double CoolDownRemainTime() const { return remain_; }
  // The label's text for seconds left.
  static std::string Format(double seconds);

  void ReadFields(eng::TemplateFields& fields) override;
  void OnStart() override { Refresh(); }
  void OnUpdate() override;

 private:
  void Refresh();
  double endTime_ = 0.0;
  double remain_ = 0.0;
  double lastTime_ = 0.0;
  bool countFinish_ = false;
  bool paused_ = false;
};

}  // namespace Zov::Utils
