/*
 * Rebuilds the set of reminders from the stored first launch time. UpdateSevenDaysNotification
 * cancels the old set, works out the day index, and passes a text and a target time for each day
 * left to NotificationMessage, which turns the target into a delay and queues the send. The early
 * returns come after the cancelling, so in those cases no reminder is scheduled anew.
 */
#include "app/launch/SevenDayNotification.h"

#include <charconv>
#include <vector>

#include "core/config/Global.h"
#include "core/settings/LocalSetting.h"
#include "core/thread/MainThreadDispatcher.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/services/LocalNotifications.h"
#include "gameplay/data/DataManager.h"

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("SevenDayNotification");
  return log;
}

}  // namespace

void SevenDayNotification::CleanNotification() {
  auto& service = eng::LocalNotifications::Service();
  for (int day = 0; day < kDays; ++day) service.Cancel(kFirstId + day);
  service.ClearShowing();
}

std::optional<int64_t> SevenDayNotification::GetInstallDays() {
  const std::string stored = LocalSetting::GetString(DataManager::kFistLaunchTime);
  int64_t first = 0;
  const char* end = stored.data() + stored.size();
  const auto [ptr, ec] = std::from_chars(stored.data(), end, first);
  // The number has to fill the whole string: "123x" parses as 123 but leaves ptr short of end and
  // is refused. A value too large for int64_t is refused through ec.
  if (stored.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  const auto now = static_cast<int64_t>(eng::Clock::Get().UtcSeconds());
  // Integer division drops the part day: 200000 seconds give 2.
  return (now - first) / 86400;
}

void SevenDayNotification::UpdateSevenDaysNotification() {
  CleanNotification();
  const std::optional<int64_t> installDays = GetInstallDays();
  if (!installDays) {
    Log()->error("\"{}\" is not a whole number of seconds; no reminders", DataManager::kFistLaunchTime);
    return;
  }
  const int64_t d0 = *installDays;
  if (d0 < 0 || d0 >= kDays) return;
  const std::vector<std::string>& texts = Global::RemoteConfig().m_notifyMessages;
  if (texts.empty()) {
    Log()->warn("the remote switches carry no reminder texts; no reminders");
    return;
  }
  const eng::Clock& clock = eng::Clock::Get();
  const eng::LocalDate today = clock.LocalNow();
  // With d0 = 5, k takes 0 and 1: id 105 is set for tomorrow and id 106 for the day after.
  for (int64_t k = 0; d0 + k < kDays; ++k) {
    eng::LocalDate target = today;
    target.day += static_cast<int>(k) + 1;  // carried over into the month by the conversion
    target.hour = kHour;
    target.minute = kMinute;
    target.second = 0;
    const int day = static_cast<int>(d0 + k);
    // The text follows the day index, not k, so an id keeps its text from launch to launch while
    // the list is unchanged. With 3 texts, day 5 takes entry 2.
    NotificationMessage(texts[static_cast<size_t>(day) % texts.size()], clock.LocalToUtcSeconds(target), day);
  }
}

void SevenDayNotification::NotificationMessage(const std::string& message, int64_t targetUtcSeconds, int day) {
  const int64_t nowMs = eng::Clock::Get().UtcMilliseconds();
  const int64_t delayMs = targetUtcSeconds * 1000 - nowMs;
  if (delayMs <= 0) return;
  eng::LocalNotification n;
  n.id = kFirstId + day;
  n.title = kTitle;
  n.message = message;
  n.delayMilliseconds = delayMs;
  // The notification is captured by copy, because n is gone by the time a queued call runs.
  MainThreadDispatcher::Enqueue([n] { eng::LocalNotifications::Service().Send(n); }, false);
}
