/*
 * Owns the three event handlers and the common data, and is the entry point for tracking.
 * InitZovEvent fills the common data, then waits for an advertising id unless one is stored, and
 * only then records the launch events and starts the scheduler. Monetization and behaviour events
 * are dropped until the common data exists, and advert-SDK events pass their own gate,
 * CanTrackAdSdk. Events accepted while the id is still being fetched go to the handlers before the
 * scheduler exists. Reset takes the scheduler down before the handlers it points to.
 */
#include "sdk/events/ZovEventTracker.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "core/config/ReleaseModeTool.h"
#include "core/settings/LocalSetting.h"
#include "engine/base/BackgroundWriter.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/ServiceRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Reachability.h"
#include "sdk/events/LocalizationHelper.h"
#include "sdk/events/RandomStrUtils.h"
#include "sdk/events/ZovEventDeviceCommonInfoFetcher.h"
#include "sdk/events/ZovEventsSendingScheduler.h"
#include "sdk/launch/GameSetupConfig.h"
#include "sdk/ports/IAttribution.h"
#include "sdk/events/ZovEventSystemLogger.h"

namespace ZovEventSystem {

namespace {

// Epoch milliseconds of a date-time text, if it is one.
std::optional<int64_t> ParseDateTime(const std::string& text) {
  int year, month, day, hour, minute, second, millis;
  char z = 0;
  // All eight conversions must succeed and the last character must be Z, so a text that is cut
  // short gives no value instead of a wrong time.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3d%c", &year, &month, &day, &hour, &minute, &second, &millis,
                  &z) != 8 ||
      z != 'Z') {
    return std::nullopt;
  }
  std::tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  parts.tm_sec = second;
  // timegm reads the parts as UTC, where mktime would apply the device's time zone.
  // "1970-01-01T00:00:01.500Z" gives 1 * 1000 + 500 = 1500.
  return static_cast<int64_t>(timegm(&parts)) * 1000 + millis;
}

}  // namespace

// Creation takes no lock, so the first call must not race with another. After Reset the next call
// makes a new tracker, which has to be initialised again.
ZovEventTracker& ZovEventTracker::Instance() {
  if (!instance_) instance_ = std::make_unique<ZovEventTracker>();
  return *instance_;
}

void ZovEventTracker::Reset() {
  // The writes of this tracker's queues land before another one reads them.
  eng::BackgroundWriter::Shared().WaitIdle();
  if (instance_) {
    // The scheduler was given plain pointers to this tracker's handlers, so it is destroyed at
    // once, before the instance goes; a deferred destroy could leave it with dangling pointers.
    if (auto* scheduler = instance_->Scheduler()) eng::DestroyImmediate(&scheduler->Object());
  }
  instance_.reset();
  mTimeSinceStart = 0;
}

// Each source looks instance_ up when it is called. During this constructor instance_ is still
// null, and after Reset it is null again, so whoever calls a source must accept a null result.
ZovEventTracker::ZovEventTracker()
    : monetization_([] { return instance_ ? instance_->CommonData() : nullptr; }),
      behavior_([] { return instance_ ? instance_->CommonData() : nullptr; }),
      adSdk_([] { return instance_ ? instance_->CommonData() : nullptr; }) {}

ZovEventTracker::~ZovEventTracker() { *alive_ = false; }

// The tracker holds the scheduler weakly, so it can disappear with its scene object. Null means
// that it was not started, is gone or is marked destroyed.
ZovEventsSendingScheduler* ZovEventTracker::Scheduler() const {
  auto live = scheduler_.lock();
  return live && !live->IsDestroyed() ? static_cast<ZovEventsSendingScheduler*>(live.get()) : nullptr;
}

// Made once and then read back, so the id stays the same between runs while the setting is kept. A
// new one is the application identifier, the UTC milliseconds and 8 random characters, joined by
// "_".
std::string ZovEventTracker::GetCustomUserId() {
  if (LocalSetting::Has(kCustomUserIdKey)) return LocalSetting::GetString(kCustomUserIdKey);
  const std::string id = ZovLaunch::GameSetupConfig::BuiltIn().ApplicationIdentifier + "_" +
                         std::to_string(eng::Clock::Get().UtcMilliseconds()) + "_" +
                         RandomStrUtils::GenerateRandomString(8);
  LocalSetting::SetString(kCustomUserIdKey, id);
  return id;
}

void ZovEventTracker::InitZovEvent(const std::string& app_name, const std::string& user_group) {
  // Only the first call counts; later ones are ignored even with a different name or group.
  if (_hasInitZovEvent) return;
  _hasInitZovEvent = true;
  ZovEventBaseData data;
  data.app_name = app_name;
  data.user_group = user_group;
  data.app_version = ReleaseModeTool::AppVersion();
  data.bundle_id = ZovLaunch::GameSetupConfig::BuiltIn().ApplicationIdentifier;
  data.country_code = ZovEventDeviceCommonInfoFetcher::CountryCode();
  data.os_version = ZovEventDeviceCommonInfoFetcher::OSTypeVersion();
  data.device_type = ZovEventDeviceCommonInfoFetcher::DeviceModel();
  data.platform = ZovEventDeviceCommonInfoFetcher::Platform();
  data.wifi = eng::Reachability::Service().InternetReachability() ==
              eng::NetworkReachability::ReachableViaLocalAreaNetwork;
  data.customer_user_id = GetCustomUserId();
  data.appsflyer_device_id = eng::ServiceRegistry::Get<IAttribution>().AttributionDeviceId();
  // Needs customer_user_id, which is set just above. The time is cut to whole seconds, so 12.9 s
  // adds "_12".
  data.session = data.customer_user_id + "_" +
                 std::to_string(static_cast<int64_t>(std::floor(eng::Clock::Get().UtcSeconds())));
  auto& store = Utils::LocalizationHelper::Instance();
  data.init_time = store.Get<std::string>(kInitTimeKey, "");
  // A missing initial time is what marks a first launch. It is saved straight away, so the next
  // run finds it and records only the session launch.
  if (data.init_time.empty()) {
    mIsFirstLaunch = true;
    data.init_time = DateTimeNow();
    store.Save<std::string>(kInitTimeKey, data.init_time);
  }
  mTimeSinceStart = eng::Clock::Get().UnscaledTime();
  data.android_id = LocalSetting::GetString(kDeviceIdKey, "");
  if (data.android_id.empty()) {
    data.android_id = ZovEventDeviceCommonInfoFetcher::OriginalDeviceId();
    LocalSetting::SetString(kDeviceIdKey, data.android_id);
  }
  // Moved in whole once it is filled, so the Track methods never see half-filled data. It must
  // come before the launch events and before the advertising id is set on it.
  mCommonData = std::move(data);

  const std::string storedAdvertiseId = LocalSetting::GetString(kAdvertiseIdKey, "");
  if (!storedAdvertiseId.empty()) {
    mCommonData->SetAdvertiseId(storedAdvertiseId);
    RecordLaunchEventsAndSchedule();
    return;
  }
  // The fetch answers within a bounded wait, answered or not.
  std::weak_ptr<bool> alive = alive_;
  ZovEventDeviceCommonInfoFetcher::StartFetch([this, alive](bool) {
    // alive is tested first because launched_ is read through this, which may be gone when the
    // answer arrives. The launched_ test makes a second answer harmless.
    if (alive.expired() || launched_) return;
    const std::string id = ZovEventDeviceCommonInfoFetcher::OriginalAdvertiseId();
    // The id is set before the launch events are recorded, so it is in the common data by then. An
    // empty id is stored as well, but the next run treats it as missing and fetches again.
    mCommonData->SetAdvertiseId(id);
    RecordLaunchEventsAndSchedule();
    LocalSetting::SetString(kAdvertiseIdKey, id);
  });
}

void ZovEventTracker::RecordLaunchEventsAndSchedule() {
  // Both the stored-id path and the fetch callback lead here; the flag keeps the launch events and
  // the scheduler to one per tracker.
  if (launched_) return;
  launched_ = true;
  if (mIsFirstLaunch) monetization_.TrackAppFirstLaunchEvent();
  monetization_.TrackAppSessionLaunchEvent();
  auto* object = eng::SceneObject::Create("ZovEventsSendingScheduler");
  object->KeepAcrossScenes();
  auto* scheduler = object->AddComponent<ZovEventsSendingScheduler>();
  scheduler_ = scheduler->weak_from_this();
  // The handlers are handed over before Activate, so the scheduler has them from the moment it
  // becomes active.
  scheduler->Configure(&monetization_, &behavior_, &adSdk_);
  scheduler->Activate();
  ZovEventSystemLogger::LogInfo(fmt::format("event tracking started ({})", mIsFirstLaunch ? "first launch" : "launch"));
}

// Has no effect before InitZovEvent, and the value is not kept for later, so it must be called
// after it. ConfigSDKVersion follows the same rule.
void ZovEventTracker::ConfigUserId(const std::string& userId) {
  if (mCommonData) mCommonData->user_id = userId;
}

void ZovEventTracker::ConfigSDKVersion(const std::string& version) {
  if (mCommonData) mCommonData->ad_sdk_version = version;
}

// A count of zero or below is ignored and the current interval stays; the other two kinds do the
// same.
void ZovEventTracker::ConfigMonetizationEventsSendingInterval(int count) {
  if (count > 0) monetization_.ConfigSendingInterval(count);
}
void ZovEventTracker::ConfigBehaviorEventsSendingInterval(int count) {
  if (count > 0) behavior_.ConfigSendingInterval(count);
}
void ZovEventTracker::ConfigADSDKEventsSendingInterval(int count) {
  if (count > 0) adSdk_.ConfigSendingInterval(count);
}

// Unscaled time is used so that slowing or pausing the game's time scale does not change the
// result. A start at 10.0 s and a clock at 12.5 s give 2500.
int64_t ZovEventTracker::MiliSecondsSinceSession() {
  return std::llround((eng::Clock::Get().UnscaledTime() - mTimeSinceStart) * 1000.0);
}

// Gives 0 when the stored text is missing or is not a date-time, so 0 can also mean unknown. The
// difference follows the UTC clock and can be negative if that clock was set back.
int64_t ZovEventTracker::MiliSecondsSinceFirstLaunch() {
  const auto since = ParseDateTime(LocalSetting::GetString(kInitTimeKey, ""));
  return since ? eng::Clock::Get().UtcMilliseconds() - *since : 0;
}

void ZovEventTracker::TrackAdEvent(ZovMonetizationEventEnum adEvent, ZovEventAdPlatformEnum adPlatform,
                                   const std::string& placementKey, const std::string& placementId,
                                   const std::string& scenario, bool receivedReward) {
  if (!mCommonData) return;
  monetization_.TrackAdEvent(adEvent, adPlatform, placementKey, placementId, scenario, receivedReward);
}

void ZovEventTracker::TrackBehaviorEvent(ZovBehaviorEventModel eventModel, const std::string& log_only_once_key) {
  if (!mCommonData) return;
  behavior_.TrackBehaviorEvent(std::move(eventModel), log_only_once_key);
}

void ZovEventTracker::TrackAdSDKLaunchEvent() {
  // The advert-SDK methods below share this gate; an event it refuses is dropped, not kept for
  // later.
  if (!CanTrackAdSdk()) return;
  adSdk_.TrackAdSDKLaunchEvent(mAdConfig);
}

void ZovEventTracker::TrackAdSDKInternalEvent(ZovEventAdSDKInternalEventEnum adEvent, ZovAdFormatNameEnum ad_format,
                                              ZovEventAdPlatformEnum ad_platform, const std::string& placement_key,
                                              const std::string& placement_id, int placement_order,
                                              bool receivedReward, const std::string& msg) {
  if (!CanTrackAdSdk()) return;
  adSdk_.TrackAdEvent(adEvent, ad_format, ad_platform, placement_key, placement_id, placement_order, receivedReward, msg);
}

void ZovEventTracker::TrackAdSDKInternalFillEvent(ZovAdFormatNameEnum ad_format, ZovEventAdPlatformEnum ad_platform,
                                                  const std::string& placement_key, const std::string& placement_id,
                                                  int placement_order, int fillCountSinceLaunch,
                                                  int fillCountInPlatformSinceLaunch) {
  if (!CanTrackAdSdk()) return;
  adSdk_.TrackAdFillEvent(ad_format, ad_platform, placement_key, placement_id, placement_order, fillCountSinceLaunch,
                          fillCountInPlatformSinceLaunch);
}

void ZovEventTracker::TrackAdSDKMediationEvent(ZovEventAdSDKInternalEventEnum adEvent, ZovAdFormatNameEnum ad_format) {
  if (!CanTrackAdSdk()) return;
  adSdk_.TrackMediationEvent(adEvent, ad_format);
}

void ZovEventTracker::TrackAdSDKAdStatus(bool isReady, ZovAdFormatNameEnum ad_format, const std::string& place,
                                         const std::string& top_ready_placement_id) {
  if (!CanTrackAdSdk()) return;
  adSdk_.TrackAdSDKAdStatus(isReady, ad_format, place, top_ready_placement_id);
}

void ZovEventTracker::TrackTryPlay(ZovAdFormatNameEnum ad_format, const std::string& place, const std::string& result) {
  if (!CanTrackAdSdk()) return;
  adSdk_.TrackTryPlay(ad_format, place, result);
}

void ZovEventTracker::TrackScan(ZovAdFormatNameEnum ad_format, const std::string& request_ids) {
  if (!CanTrackAdSdk()) return;
  adSdk_.TrackScan(ad_format, request_ids);
}

}  // namespace ZovEventSystem
