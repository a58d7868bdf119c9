/*
 * Passes requests through Perform, which counts them and logs those made while the switch is on;
 * short ones are paced first.
 */
#include "engine/services/VibrationStandIn.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"

namespace eng {
namespace {

Logger& Log() {
  static Logger log = GetLogger("Vibration");
  return log;
}

const char* PatternName(VibrationPattern pattern) {
  switch (pattern) {
    case VibrationPattern::Pop: return "pop";
    case VibrationPattern::Nope: return "nope";
    case VibrationPattern::Peek: return "peek";
  }
  return "pattern";
}

}  // namespace

bool VibrationStandIn::Perform(const std::string& kind) {
  ++requested_;
  if (!enabled_) return false;
  ++performed_;
  lastKind_ = kind;
  Log()->info("vibrate {}", kind);
  return true;
}

void VibrationStandIn::VibrateShort() {
  const double now = Clock::Get().UnscaledTime();
  // With a 0.05 s interval and a buzz at 1.00, a request at 1.03 is dropped and one at 1.06
  // performed. Drops don't extend the interval, and a negative lastShortAt_ means none yet.
  if (enabled_ && lastShortAt_ >= 0 && now - lastShortAt_ < shortInterval_) {
    ++requested_;  // a motor still buzzing cannot start again
    return;
  }
  if (Perform("short")) lastShortAt_ = now;
}

void VibrationStandIn::VibrateStrong() { Perform("strong"); }

void VibrationStandIn::Vibrate(int milliseconds) {
  // Not even counted as requested.
  if (milliseconds <= 0) return;
  Perform(std::to_string(milliseconds) + " ms");
}

void VibrationStandIn::VibratePattern(VibrationPattern pattern) { Perform(PatternName(pattern)); }

}  // namespace eng
