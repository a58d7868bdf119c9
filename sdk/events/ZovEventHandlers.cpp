/*
 * Turns tracking calls into event records and hands them to a controller, one per handler, which
 * queues and sends them. The three handlers share this base and differ in model name, request
 * types, trigger count and the fields they fill. Fields a method does not set keep the model's
 * defaults. The ad SDK handler also stamps times on its records, measured from its launch event,
 * so that event has to be tracked before the others.
 */
#include "sdk/events/ZovEventHandlers.h"

#include <cmath>

#include "engine/base/Clock.h"
#include "sdk/events/LocalizationHelper.h"
#include "sdk/events/ZovEventTracker.h"

namespace ZovEventSystem {

// The parameter is moved from first, so the controller must be given the member sender_. Members
// are initialised in the order of their declaration, which means sender_ has to be declared ahead
// of controller_.
ZovEventHandlerBase::ZovEventHandlerBase(const char* modelName, ZovEventSender sender, int triggerCount,
                                         ZovEventsSendController::CommonDataSource commonData)
    : sender_(std::move(sender)), controller_(modelName, sender_, std::move(commonData)), triggerCount_(triggerCount) {
  controller_.EventSendingTriggerCount = triggerCount_;
  // A function rather than a number, so the session time is read whenever the controller asks, not
  // fixed at construction.
  controller_.sessionMilliseconds_ = [] { return ZovEventTracker::MiliSecondsSinceSession(); };
}

// The count is held both here and in the controller; both are set so that they stay equal.
void ZovEventHandlerBase::ConfigSendingInterval(int count) {
  triggerCount_ = count;
  controller_.EventSendingTriggerCount = count;
}

// Starts with a trigger count of 1, against 4 for behavior events and 6 for ad SDK events;
// ConfigSendingInterval can change it later.
ZovMonetizationEventHandler::ZovMonetizationEventHandler(ZovEventsSendController::CommonDataSource commonData)
    : ZovEventHandlerBase("ZovMonetizationEventModel",
                          ZovEventSender::Of<ZovMonetizationEventOperation, ZovMonetizationEventInput,
                                             ZovMonetizationEventOutput>(false),
                          1, std::move(commonData)) {}

// The name is a literal because ZovMonetizationEventEnum covers ad events only.
void ZovMonetizationEventHandler::TrackAppFirstLaunchEvent() {
  ZovMonetizationEventModel record;
  record.event_name = "first_launch";
  controller_.AddNewRecord(std::move(record));
}

void ZovMonetizationEventHandler::TrackAppSessionLaunchEvent() {
  ZovMonetizationEventModel record;
  record.event_name = "launch";
  controller_.AddNewRecord(std::move(record));
}

// Both enumerations are turned into names here, so the record holds text; a platform outside the
// enumeration is still recorded, under its number.
void ZovMonetizationEventHandler::TrackAdEvent(ZovMonetizationEventEnum adEvent, ZovEventAdPlatformEnum ad_platform,
                                               const std::string& placement_key, const std::string& placement_id,
                                               const std::string& scenario, bool receivedReward) {
  ZovMonetizationEventModel record;
  record.event_name = NameOf(adEvent);
  record.ad_platform = NameOf(ad_platform);
  record.placement_key = placement_key;
  record.placement_id = placement_id;
  record.place = scenario;
  record.received_reward = receivedReward;
  controller_.AddNewRecord(std::move(record));
}

ZovBehaviorEventHandler::ZovBehaviorEventHandler(ZovEventsSendController::CommonDataSource commonData)
    : ZovEventHandlerBase(
          "ZovBehaviorEventModel",
          ZovEventSender::Of<ZovBehaviorEventOperation, ZovBehaviorEventInput, ZovBehaviorEventOutput>(true), 4,
          std::move(commonData)) {}

// An empty key records the event on every call. Any other key lets it through once, and as the
// mark is kept in the settings store, that holds across restarts too.
void ZovBehaviorEventHandler::TrackBehaviorEvent(ZovBehaviorEventModel model, const std::string& log_only_once_key) {
  if (!log_only_once_key.empty()) {
    // The prefix keeps these marks apart from other settings: the key "tutorial" is stored as
    // "Zov_Behaviortutorial".
    const std::string key = "Zov_Behavior" + log_only_once_key;
    auto& store = Utils::LocalizationHelper::Instance();
    // Get and Save must name the same type, since the type decides how the value is stored; as
    // int, a missing mark reads as 0.
    if (store.Get<int>(key, 0) == 1) return;
    // The mark is saved before the record is added, so a repeated call is dropped whatever becomes
    // of the first record.
    store.Save<int>(key, 1);
  }
  controller_.AddNewRecord(std::move(model));
}

ZovAdSDKInternalEventHandler::ZovAdSDKInternalEventHandler(ZovEventsSendController::CommonDataSource commonData)
    : ZovEventHandlerBase("ZovAdSDKInternalEventModel",
                          ZovEventSender::Of<ZovAdSDKInternalEventOperation, ZovAdSDKInternalEventInput,
                                             ZovAdSDKInternalEventOutput>(false),
                          6, std::move(commonData)) {}

// The clock counts in seconds, so a launch at 10.0 and a call at 12.5 give 2500. The start is set
// by TrackAdSDKLaunchEvent, and before that call the result is not a time since launch.
int64_t ZovAdSDKInternalEventHandler::SinceLaunchMs() const {
  // Rounded to the nearest millisecond, since a plain cast would cut 2499.9999 down to 2499.
  return std::llround((eng::Clock::Get().UnscaledTime() - mGameTimeWhenSDKLaunched) * 1000.0);
}

// Every record of this handler passes through here, so the time since first launch is stamped in
// one place. A new tracking method should call this and not the controller directly, or its
// records would lack that time.
void ZovAdSDKInternalEventHandler::mAddNewRecord(ZovAdSDKInternalEventModel record) {
  record.retention_time = ZovEventTracker::MiliSecondsSinceFirstLaunch();
  controller_.AddNewRecord(std::move(record));
}

void ZovAdSDKInternalEventHandler::TrackAdSDKLaunchEvent(const std::string& ad_config) {
  ZovAdSDKInternalEventModel record;
  record.event_name = NameOf(ZovEventAdSDKInternalEventEnum::launch);
  // Set to 0 outright because this event is itself the starting point; SinceLaunchMs would still
  // measure from the earlier start.
  record.ms_interval_since_sdk_launch = 0;
  record.ad_config = ad_config;
  // Each call moves the start, so after a second launch event later intervals count from that one.
  mGameTimeWhenSDKLaunched = eng::Clock::Get().UnscaledTime();
  mAddNewRecord(std::move(record));
}

// The general form for events about one placement. The caller chooses the event name, and the
// message is stored as given, even when empty.
void ZovAdSDKInternalEventHandler::TrackAdEvent(ZovEventAdSDKInternalEventEnum adEvent, ZovAdFormatNameEnum ad_format,
                                                ZovEventAdPlatformEnum ad_platform, const std::string& placement_key,
                                                const std::string& placement_id, int placement_order,
                                                bool receivedReward, const std::string& msg) {
  ZovAdSDKInternalEventModel record;
  record.event_name = NameOf(adEvent);
  record.ad_format = NameOf(ad_format);
  record.ad_platform = NameOf(ad_platform);
  record.placement_key = placement_key;
  record.placement_id = placement_id;
  record.placement_order = placement_order;
  record.received_reward = receivedReward;
  record.error_message = msg;
  record.ms_interval_since_sdk_launch = SinceLaunchMs();
  mAddNewRecord(std::move(record));
}

// The event name is fixed to "fill", and both counters come from the caller, as nothing is counted
// here. Reward and error message are left at their defaults.
void ZovAdSDKInternalEventHandler::TrackAdFillEvent(ZovAdFormatNameEnum ad_format, ZovEventAdPlatformEnum ad_platform,
                                                    const std::string& placement_key, const std::string& placement_id,
                                                    int placement_order, int fillCountSinceLaunch,
                                                    int fillCountInPlatformSinceLaunch) {
  ZovAdSDKInternalEventModel record;
  record.event_name = NameOf(ZovEventAdSDKInternalEventEnum::fill);
  record.ad_format = NameOf(ad_format);
  record.ad_platform = NameOf(ad_platform);
  record.placement_key = placement_key;
  record.placement_id = placement_id;
  record.placement_order = placement_order;
  record.fillth_since_launch = fillCountSinceLaunch;
  record.fillth_in_platform_since_launch = fillCountInPlatformSinceLaunch;
  record.ms_interval_since_sdk_launch = SinceLaunchMs();
  mAddNewRecord(std::move(record));
}

// Describes the format as a whole, so platform and placement stay unset.
void ZovAdSDKInternalEventHandler::TrackMediationEvent(ZovEventAdSDKInternalEventEnum adEvent,
                                                       ZovAdFormatNameEnum ad_format) {
  ZovAdSDKInternalEventModel record;
  record.event_name = NameOf(adEvent);
  record.ad_format = NameOf(ad_format);
  record.ms_interval_since_sdk_launch = SinceLaunchMs();
  mAddNewRecord(std::move(record));
}

void ZovAdSDKInternalEventHandler::TrackAdSDKAdStatus(bool isReady, ZovAdFormatNameEnum ad_format,
                                                      const std::string& place,
                                                      const std::string& top_ready_placement_id) {
  ZovAdSDKInternalEventModel record;
  // The literals equal the names NameOf gives for ready and not_ready, so a renamed enumerator
  // must be changed here as well.
  record.event_name = isReady ? "ready" : "not_ready";
  record.ad_format = NameOf(ad_format);
  record.place = place;
  record.top_ready_placement_id = top_ready_placement_id;
  record.ms_interval_since_sdk_launch = SinceLaunchMs();
  mAddNewRecord(std::move(record));
}

// The outcome is free text from the caller and goes into try_play_result unchecked, apart from the
// place it was tried at.
void ZovAdSDKInternalEventHandler::TrackTryPlay(ZovAdFormatNameEnum ad_format, const std::string& place,
                                                const std::string& result) {
  ZovAdSDKInternalEventModel record;
  record.event_name = "try_play";
  record.ad_format = NameOf(ad_format);
  record.place = place;
  record.try_play_result = result;
  record.ms_interval_since_sdk_launch = SinceLaunchMs();
  mAddNewRecord(std::move(record));
}

// The ids arrive already joined in one text, which is neither split nor checked here.
void ZovAdSDKInternalEventHandler::TrackScan(ZovAdFormatNameEnum ad_format, const std::string& request_ids) {
  ZovAdSDKInternalEventModel record;
  record.event_name = "scan";
  record.ad_format = NameOf(ad_format);
  record.request_ids = request_ids;
  // Read before the record is handed on, so the interval reflects the moment of the call and not
  // that of sending.
  record.ms_interval_since_sdk_launch = SinceLaunchMs();
  mAddNewRecord(std::move(record));
}

}  // namespace ZovEventSystem
