/*
 * Presents one tracker object to the rest of the program and keeps the state that decides whether
 * an event may be recorded. The event calls rest on mCommonData, the description of the run that
 * goes out with the batches, and the advert-SDK ones also on a switch that starts off. The
 * handlers are members, while the scheduler that drives them is only observed through a weak
 * pointer. Methods with the long OnlyMonetizationAdsInternalCall_ prefix hold no logic: each
 * passes its arguments to the method with the short name, so behaviour is changed there and not in
 * the wrapper.
 */
#pragma once
// The event library's entry: gathers the common data of the run once
// (InitZovEvent), records the launch events ("first_launch" on the first run
// ever, "launch" on every start), keeps the three kinds' handlers and starts
// the sending scheduler. Every Track call does nothing before InitZovEvent;
// the advert-SDK ones also nothing until enabled. Main thread.
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "sdk/events/ZovEventEnums.h"
#include "sdk/events/ZovEventHandlers.h"
#include "sdk/events/ZovEventModels.h"

namespace ZovEventSystem {

// Only a pointer to the scheduler appears below, so this declaration is enough and files that
// include the tracker do not pull in its header.
class ZovEventsSendingScheduler;

class ZovEventTracker {
 public:
  // The spelling of these keys, "advertize" and "custome" included, is part of their value:
  // anything saved under a key is found again only by exactly the same text.
  static constexpr const char* kDeviceIdKey = "key_app_zov_event_device_id";
  static constexpr const char* kAdvertiseIdKey = "key_app_zov_event_advertize_id";
  static constexpr const char* kCustomUserIdKey = "key_app_zov_event_custome_user_id";
  static constexpr const char* kInitTimeKey = "init_time";

  static ZovEventTracker& Instance();
  // Drops the tracker and its scheduler (tests, a fresh process).
  static void Reset();

  // Public, so a tracker can also be built apart from Instance(); such an object has its own
  // handlers and flags but shares the static mTimeSinceStart with every other one.
  ZovEventTracker();
  ~ZovEventTracker();

  void InitZovEvent(const std::string& app_name, const std::string& user_group);
  void ConfigUserId(const std::string& userId);
  std::string GetCustomUserId();
  // Points into mCommonData and not at a copy, so a later edit shows through it and it must not be
  // kept beyond the tracker's life. Code that hands the data to another thread has to copy it
  // first, as ZovEventsSendController::Head does.
  const ZovEventBaseData* CommonData() const { return mCommonData ? &*mCommonData : nullptr; }
  bool IsFirstLaunch() const { return mIsFirstLaunch; }
  bool HasInitZovEvent() const { return _hasInitZovEvent; }

  void ConfigSDKVersion(const std::string& version);
  void OnlyMonetizationAdsInternalCall_ConfigSDKVersion(const std::string& version) { ConfigSDKVersion(version); }
  // Sets only the flag that CanTrackAdSdk reads; it neither sends nor drops anything already
  // queued.
  void SetAdInternalEventEnable(bool enabled) { mISAdInternalEventEnabled = enabled; }
  void OnlyMonetizationAdsInternalCall_SetAdInternalEventEnable(bool enabled) { SetAdInternalEventEnable(enabled); }
  void ConfigAdConfig(const std::string& ad_config) { mAdConfig = ad_config; }
  // This and the next two take a count, not a time, although their names speak of an interval. The
  // minimum time between triggered sends is a compile-time constant of ZovEventsSendController.
  void ConfigMonetizationEventsSendingInterval(int count);
  void ConfigBehaviorEventsSendingInterval(int count);
  void ConfigADSDKEventsSendingInterval(int count);

  void TrackAdEvent(ZovMonetizationEventEnum adEvent, ZovEventAdPlatformEnum adPlatform, const std::string& placementKey,
                    const std::string& placementId, const std::string& scenario, bool receivedReward);
  void TrackBehaviorEvent(ZovBehaviorEventModel eventModel, const std::string& log_only_once_key);
  void TrackAdSDKLaunchEvent();
  void TrackAdSDKInternalEvent(ZovEventAdSDKInternalEventEnum adEvent, ZovAdFormatNameEnum ad_format,
                               ZovEventAdPlatformEnum ad_platform, const std::string& placement_key,
                               const std::string& placement_id, int placement_order, bool receivedReward,
                               const std::string& msg);
  void TrackAdSDKInternalFillEvent(ZovAdFormatNameEnum ad_format, ZovEventAdPlatformEnum ad_platform,
                                   const std::string& placement_key, const std::string& placement_id,
                                   int placement_order, int fillCountSinceLaunch, int fillCountInPlatformSinceLaunch);
  void TrackAdSDKMediationEvent(ZovEventAdSDKInternalEventEnum adEvent, ZovAdFormatNameEnum ad_format);
  void TrackAdSDKAdStatus(bool isReady, ZovAdFormatNameEnum ad_format, const std::string& place,
                          const std::string& top_ready_placement_id);
  void TrackTryPlay(ZovAdFormatNameEnum ad_format, const std::string& place, const std::string& result);
  void TrackScan(ZovAdFormatNameEnum ad_format, const std::string& request_ids);

  void OnlyMonetizationAdsInternalCall_TrackAdEvent(ZovMonetizationEventEnum adEvent, ZovEventAdPlatformEnum adPlatform,
                                                    const std::string& placementKey, const std::string& placementId,
                                                    const std::string& scenario, bool receivedReward) {
    TrackAdEvent(adEvent, adPlatform, placementKey, placementId, scenario, receivedReward);
  }
  void OnlyMonetizationAdsInternalCall_TrackAdSDKLaunchEvent() { TrackAdSDKLaunchEvent(); }
  void OnlyMonetizationAdsInternalCall_TrackAdSDKInternalEvent(ZovEventAdSDKInternalEventEnum adEvent,
                                                               ZovAdFormatNameEnum ad_format,
                                                               ZovEventAdPlatformEnum ad_platform,
                                                               const std::string& placement_key,
                                                               const std::string& placement_id, int placement_order,
                                                               const std::string& msg, bool receivedReward) {
    // The last two arguments change places here: the wrapper takes msg and then receivedReward,
    // the short method receivedReward and then msg. Passing them on in the order received would
    // not match.
    TrackAdSDKInternalEvent(adEvent, ad_format, ad_platform, placement_key, placement_id, placement_order,
                            receivedReward, msg);
  }
  void OnlyMonetizationAdsInternalCall_TrackAdSDKInternalFillEvent(ZovAdFormatNameEnum ad_format,
                                                                   ZovEventAdPlatformEnum ad_platform,
                                                                   const std::string& placement_key,
                                                                   const std::string& placement_id, int placement_order,
                                                                   int fillCountSinceLaunch,
                                                                   int fillCountInPlatformSinceLaunch) {
    TrackAdSDKInternalFillEvent(ad_format, ad_platform, placement_key, placement_id, placement_order,
                                fillCountSinceLaunch, fillCountInPlatformSinceLaunch);
  }
  void OnlyMonetizationAdsInternalCall_TrackAdSDKMediationEvent(ZovEventAdSDKInternalEventEnum adEvent,
                                                                ZovAdFormatNameEnum ad_format) {
    TrackAdSDKMediationEvent(adEvent, ad_format);
  }
  void OnlyMonetizationAdsInternalCall_TrackAdSDKAdStatus(bool isReady, ZovAdFormatNameEnum ad_format,
                                                          const std::string& place,
                                                          const std::string& top_ready_placement_id) {
    TrackAdSDKAdStatus(isReady, ad_format, place, top_ready_placement_id);
  }
  void OnlyMonetizationAdsInternalCall_TrackTryPlay(ZovAdFormatNameEnum ad_format, const std::string& place,
                                                    const std::string& result) {
    TrackTryPlay(ad_format, place, result);
  }
  void OnlyMonetizationAdsInternalCall_TrackScan(ZovAdFormatNameEnum ad_format, const std::string& request_ids) {
    TrackScan(ad_format, request_ids);
  }

  // (Unscaled game time now - at initialisation) in whole milliseconds.
  static int64_t MiliSecondsSinceSession();
  // Whole milliseconds from the stored "init_time" to now (0 when it does not read).
  static int64_t MiliSecondsSinceFirstLaunch();

  // The three accessors give references to members, so a reference kept across Reset() dangles
  // once the tracker is destroyed.
  ZovMonetizationEventHandler& Monetization() { return monetization_; }
  ZovBehaviorEventHandler& Behavior() { return behavior_; }
  ZovAdSDKInternalEventHandler& AdSdk() { return adSdk_; }
  // The live scheduler, or null before the launch events.
  ZovEventsSendingScheduler* Scheduler() const;

 private:
  void RecordLaunchEventsAndSchedule();
  // Both parts are needed: with the flag on but no common data the answer is false, and so it is
  // with common data but the flag still at its initial false.
  bool CanTrackAdSdk() const { return mCommonData && mISAdInternalEventEnabled; }

  // Members are destroyed in reverse order, so the handlers go after mCommonData, scheduler_ and
  // alive_. A handler's destructor must therefore not ask the tracker for the common data.
  ZovMonetizationEventHandler monetization_;
  ZovBehaviorEventHandler behavior_;
  ZovAdSDKInternalEventHandler adSdk_;
  // Empty until the data is built, and that emptiness is itself the signal: CommonData() turns it
  // into null and CanTrackAdSdk() into false.
  std::optional<ZovEventBaseData> mCommonData;
  bool mIsFirstLaunch = false;
  bool _hasInitZovEvent = false;
  bool launched_ = false;
  std::string mAdConfig;
  bool mISAdInternalEventEnabled = false;
  // Does not keep the component alive. It has to be locked at each use and gives null once the
  // component has been destroyed.
  std::weak_ptr<eng::Component> scheduler_;
  // A weak_ptr taken from this token expires with the tracker, which lets a deferred callback find
  // out that the object is gone before it touches it.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  // Static, so it belongs to the class and not to one tracker: destroying the instance leaves the
  // value as it was until it is assigned again.
  static inline double mTimeSinceStart = 0;
  static inline std::unique_ptr<ZovEventTracker> instance_;
};

}  // namespace ZovEventSystem
