/*
 * Three handlers share one base that joins a sender, a send controller and a trigger count. A
 * Track call builds a record of its kind and gives it to the handler's queue, and the controller
 * later passes batches to the sender. The common data is reached through a callback, because the
 * tracker constructs its handlers before InitZovEvent has filled that data. SubmitRecords and
 * AppEnterBackground start no record of their own; they act on what the controller already holds.
 */
#pragma once
// The three event kinds, each with its queue, sender and trigger count:
// monetization (1, "/in-app-liquidate"), behaviour (4, "/in-app-behavior",
// trimmed) and advert-SDK internal (6, "/in-app-ad"). The handlers build the
// records; the queue stamps, keeps and sends them.
#include <string>

#include "sdk/events/ZovEventEnums.h"
#include "sdk/events/ZovEventSender.h"
#include "sdk/events/ZovEventsSendController.h"

namespace ZovEventSystem {

class ZovEventHandlerBase {
 public:
  ZovEventHandlerBase(const char* modelName, ZovEventSender sender, int triggerCount,
                      ZovEventsSendController::CommonDataSource commonData);
  virtual ~ZovEventHandlerBase() = default;

  // The tracker forwards a count only when it is above zero, so a zero from a configuration leaves
  // the earlier interval in force.
  void ConfigSendingInterval(int count);
  int TriggerCount() const { return triggerCount_; }
  void AppEnterBackground() { controller_.HandleAppEnterBackground(); }
  void SubmitRecords() { controller_.SendCurrentEvents(false); }
  ZovEventsSendController& Controller() { return controller_; }
  const ZovEventSender& Sender() const { return sender_; }

 protected:
  // Members are constructed in this order and destroyed in reverse, so the sender exists before
  // the controller and outlives it. Keep the order when adding fields.
  ZovEventSender sender_;
  ZovEventsSendController controller_;
  int triggerCount_;
};

class ZovMonetizationEventHandler : public ZovEventHandlerBase {
 public:
  explicit ZovMonetizationEventHandler(ZovEventsSendController::CommonDataSource commonData);
  // The tracker calls this only when no initial time was stored, and before the session launch
  // event, so a first run queues both in that order.
  void TrackAppFirstLaunchEvent();
  void TrackAppSessionLaunchEvent();
  void TrackAdEvent(ZovMonetizationEventEnum adEvent, ZovEventAdPlatformEnum ad_platform, const std::string& placement_key,
                    const std::string& placement_id, const std::string& scenario, bool receivedReward);
};

class ZovBehaviorEventHandler : public ZovEventHandlerBase {
 public:
  explicit ZovBehaviorEventHandler(ZovEventsSendController::CommonDataSource commonData);
  // With a once-only key, queued once per installation ("Zov_Behavior" + key).
  void TrackBehaviorEvent(ZovBehaviorEventModel model, const std::string& log_only_once_key);
};

class ZovAdSDKInternalEventHandler : public ZovEventHandlerBase {
 public:
  explicit ZovAdSDKInternalEventHandler(ZovEventsSendController::CommonDataSource commonData);
  void TrackAdSDKLaunchEvent(const std::string& ad_config);
  void TrackAdEvent(ZovEventAdSDKInternalEventEnum adEvent, ZovAdFormatNameEnum ad_format, ZovEventAdPlatformEnum ad_platform,
                    const std::string& placement_key, const std::string& placement_id, int placement_order,
                    bool receivedReward, const std::string& msg);
  // The two counts are neighbouring ints, first the one over all platforms and then the one within
  // the platform; swapped arguments would still compile.
  void TrackAdFillEvent(ZovAdFormatNameEnum ad_format, ZovEventAdPlatformEnum ad_platform, const std::string& placement_key,
                        const std::string& placement_id, int placement_order, int fillCountSinceLaunch,
                        int fillCountInPlatformSinceLaunch);
  void TrackMediationEvent(ZovEventAdSDKInternalEventEnum adEvent, ZovAdFormatNameEnum ad_format);
  void TrackAdSDKAdStatus(bool isReady, ZovAdFormatNameEnum ad_format, const std::string& place,
                          const std::string& top_ready_placement_id);
  void TrackTryPlay(ZovAdFormatNameEnum ad_format, const std::string& place, const std::string& result);
  void TrackScan(ZovAdFormatNameEnum ad_format, const std::string& request_ids);

  double mGameTimeWhenSDKLaunched = 0;

 private:
  int64_t SinceLaunchMs() const;
  void mAddNewRecord(ZovAdSDKInternalEventModel record);
};

}  // namespace ZovEventSystem
