#pragma once
// The tests' local notifications: every call kept in order, the sends with
// their fields; nothing is ever shown.
#include <string>
#include <vector>

#include "engine/services/LocalNotifications.h"

namespace eng {

class LocalNotificationsFake : public LocalNotificationService {
 public:
  void Send(const LocalNotification& notification) override {
    calls_.push_back("send:" + std::to_string(notification.id));
    sent_.push_back(notification);
  }
  void Cancel(int id) override { calls_.push_back("cancel:" + std::to_string(id)); }
  void ClearShowing() override { calls_.push_back("clear"); }

  // "send:<id>", "cancel:<id>", "clear", in call order.
  const std::vector<std::string>& Calls() const { return calls_; }
  const std::vector<LocalNotification>& Sent() const { return sent_; }
  void Forget() {
    calls_.clear();
    sent_.clear();
  }

 private:
  std::vector<std::string> calls_;
  std::vector<LocalNotification> sent_;
};

}  // namespace eng
