#pragma once
// The launch records in the settings store: which launch this is ("PlayerFirstLaunch",
// "PlayerSecondLaunch") and when the game was first and last launched
// ("FistLaunchTime" once, as decimal local wall-clock seconds; "LastLaunchTime"
// every launch, as a float of the same count).
#include <cstdint>

class LaunchRecords {
 public:
  static constexpr const char* kPlayerFirstLaunch = "PlayerFirstLaunch";
  static constexpr const char* kPlayerSecondLaunch = "PlayerSecondLaunch";

  // True when "PlayerFirstLaunch" is absent or 0.
  static bool IsFirstLaunch();
  // True when "PlayerSecondLaunch" is absent or 0 (meaningful on a later launch).
  static bool IsSecondLaunchUnmarked();
  static void MarkFirstLaunchDone();
  static void MarkLaterLaunch();
  // "FistLaunchTime" only when it is empty or absent.
  static void WriteFirstLaunchTime(int64_t localWallSeconds);
  static void WriteLastLaunchTime(int64_t localWallSeconds);
};
