#pragma once
// What vibrates on a desktop: nothing, but every request is counted and logged,
// the switch is honoured and short buzzes are paced the way a motor is (one
// within the pacing interval of real time; the rest are dropped).
#include <string>

#include "engine/services/Vibration.h"

namespace eng {

class VibrationStandIn : public VibrationService {
 public:
  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  bool IsEnabled() const override { return enabled_; }
  void VibrateShort() override;
  void VibrateStrong() override;
  void Vibrate(int milliseconds) override;
  void VibratePattern(VibrationPattern pattern) override;

  void SetShortInterval(double seconds) { shortInterval_ = seconds; }
  double ShortInterval() const { return shortInterval_; }

  int Requested() const { return requested_; }
  int Performed() const { return performed_; }
  const std::string& LastKind() const { return lastKind_; }

 private:
  bool Perform(const std::string& kind);

  bool enabled_ = true;
  double shortInterval_ = 0.05;
  double lastShortAt_ = -1;
  int requested_ = 0;
  int performed_ = 0;
  std::string lastKind_;
};

}  // namespace eng
