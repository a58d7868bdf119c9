#pragma once
// The vibration service: short and strong buzzes for touches that land, plus a
// few named patterns and a buzz of a given length. The game reaches it through
// Vibration::Service(); the stand-in (no motor on a desktop) is used by default
// and tests put in a fake.
#include <memory>

namespace eng {

enum class VibrationPattern { Pop, Nope, Peek };

class VibrationService {
 public:
  virtual ~VibrationService() = default;
  // The player's switch: off, every request is ignored.
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool IsEnabled() const = 0;
  virtual void VibrateShort() = 0;
  virtual void VibrateStrong() = 0;
  virtual void Vibrate(int milliseconds) = 0;
  virtual void VibratePattern(VibrationPattern pattern) = 0;
};

class Vibration {
 public:
  static VibrationService& Service();
  // Null: back to the stand-in.
  static void SetService(std::shared_ptr<VibrationService> service);
};

}  // namespace eng
