/*
 * Turns each vibration request into a short text in one list, which tests read back whole or by
 * count.
 */
#pragma once
// The tests' vibration service: keeps every request in order, no pacing.
#include <string>
#include <vector>

#include "engine/services/Vibration.h"

namespace eng {

class VibrationFake : public VibrationService {
 public:
  // Only stored and reported back: requests are recorded in either state.
  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  bool IsEnabled() const override { return enabled_; }
  void VibrateShort() override { calls_.push_back("short"); }
  void VibrateStrong() override { calls_.push_back("strong"); }
  // Zero and negative lengths are recorded as well, such as "ms:0".
  void Vibrate(int milliseconds) override { calls_.push_back("ms:" + std::to_string(milliseconds)); }
  void VibratePattern(VibrationPattern pattern) override;

  const std::vector<std::string>& Calls() const { return calls_; }
  int Count(const std::string& call) const;
  // Leaves the switch as it is.
  void Clear() { calls_.clear(); }

 private:
  bool enabled_ = true;
  std::vector<std::string> calls_;
};

}  // namespace eng
