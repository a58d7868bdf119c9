#pragma once
// What local notifications do on a desktop: the schedule is kept across runs in
// <data folder>/services/notifications-schedule.json, as a phone's notification
// centre keeps it; each call is recorded in notifications.jsonl; a notification
// whose time has come is logged and leaves the schedule. Main thread only.
#include <cstdint>
#include <map>
#include <string>

#include "engine/services/LocalNotifications.h"
#include "engine/services/StandInRecord.h"

namespace eng {

class LocalNotificationsStandIn : public LocalNotificationService {
 public:
  static constexpr const char* kRecordFile = "notifications.jsonl";
  static constexpr const char* kScheduleFile = "notifications-schedule.json";

  struct Scheduled {
    std::string title;
    std::string message;
    int64_t dueUtcSeconds = 0;
  };

  void Send(const LocalNotification& notification) override;
  void Cancel(int id) override;
  void ClearShowing() override;
  // Logs and drops the notifications that are due.
  void Update() override;

  // The schedule, by id (read from its file on first use).
  const std::map<int, Scheduled>& Schedule();

 private:
  void Load();
  void Save();
  std::string SchedulePath() const;

  StandInRecord record_{kRecordFile};
  std::map<int, Scheduled> schedule_;
  std::string loadedFrom_;
  bool loaded_ = false;
};

}  // namespace eng
