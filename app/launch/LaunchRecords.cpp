/*
 * Reads and writes the launch marks and times through LocalSetting. Nothing here saves the store,
 * so Splash::RecordLaunch reads both marks, changes them and then saves.
 */
#include "app/launch/LaunchRecords.h"

#include <string>

#include "core/settings/LocalSetting.h"
#include "gameplay/data/DataManager.h"

bool LaunchRecords::IsFirstLaunch() { return LocalSetting::GetInt(kPlayerFirstLaunch, 0) == 0; }

// Also true on the very first launch, so the caller has to rule that case out.
bool LaunchRecords::IsSecondLaunchUnmarked() { return LocalSetting::GetInt(kPlayerSecondLaunch, 0) == 0; }

void LaunchRecords::MarkFirstLaunchDone() { LocalSetting::SetInt(kPlayerFirstLaunch, 1); }

void LaunchRecords::MarkLaterLaunch() { LocalSetting::SetInt(kPlayerSecondLaunch, 1); }

void LaunchRecords::WriteFirstLaunchTime(int64_t localWallSeconds) {
  // SevenDayNotification::GetInstallDays counts from this value, so overwriting it would start the
  // week of reminders again.
  if (LocalSetting::GetString(DataManager::kFistLaunchTime).empty()) {
    LocalSetting::SetString(DataManager::kFistLaunchTime, std::to_string(localWallSeconds));
  }
}

void LaunchRecords::WriteLastLaunchTime(int64_t localWallSeconds) {
  LocalSetting::SetFloat(DataManager::kLastLaunchTime, static_cast<float>(localWallSeconds));
}
