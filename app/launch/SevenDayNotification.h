#pragma once
// The first week's reminders: one local notification per remaining day of the
// seven after installation, each at 19:30 local time on its day, with a text
// of the remote switches' m_notifyMessages; rebuilt whole on every launch
// whose login ended. Ids are 100 + day index (0 is the installation day).
#include <cstdint>
#include <optional>
#include <string>

class SevenDayNotification {
 public:
  static constexpr int kFirstId = 100;
  static constexpr int kDays = 7;
  static constexpr int kHour = 19;
  static constexpr int kMinute = 30;
  static constexpr const char* kTitle = "Pixolet";  // the app's product name

  // Cancels the set, then schedules the days left (none from day index 7 on,
  // none without texts, none when "FistLaunchTime" cannot be read).
  static void UpdateSevenDaysNotification();
  // Cancels ids 100 to 106 one by one, then clears what was shown.
  static void CleanNotification();
  // (UTC seconds now - "FistLaunchTime") / 86400, truncated; none when the key is unreadable.
  static std::optional<int64_t> GetInstallDays();
  // Sends id 100 + day on the immediate main-thread queue, to fire at targetUtcSeconds;
  // a target not later than now is skipped.
  static void NotificationMessage(const std::string& message, int64_t targetUtcSeconds, int day);
};
