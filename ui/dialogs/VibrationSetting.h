#pragma once
// The player's vibration switch: stored under "VibrationToggle" (default on)
// and applied to the vibration service.
class VibrationSetting {
 public:
  static constexpr const char* kKey = "VibrationToggle";
  static bool IsOn();
  // Stores and saves the switch and applies it.
  static void Set(bool on);
  // The stored switch to the service (start-up).
  static void Apply();
};
