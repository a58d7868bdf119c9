#include "engine/services/LocalNotifications.h"

#include "engine/services/LocalNotificationsStandIn.h"

namespace eng {
namespace {

std::shared_ptr<LocalNotificationService>& Current() {
  static auto* service =
      new std::shared_ptr<LocalNotificationService>(std::make_shared<LocalNotificationsStandIn>());
  return *service;
}

}  // namespace

LocalNotificationService& LocalNotifications::Service() { return *Current(); }

void LocalNotifications::SetService(std::shared_ptr<LocalNotificationService> service) {
  // The old service loses this owner here, so a reference taken earlier from Service() must not be
  // kept across the swap.
  Current() = service ? std::move(service) : std::make_shared<LocalNotificationsStandIn>();
}

}  // namespace eng
