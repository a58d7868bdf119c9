/*
 * Turns event records and the common data into JSON objects, and clock values into UTC text. Each
 * record's ToJson starts with WriteBase, so the shared fields lead, and then adds its own. Empty
 * texts, zeros and false are written too; dropping them is left to the sender's trimming.
 * BatchHead supplies the fields that are common to a whole batch.
 */
#include "sdk/events/ZovEventModels.h"

#include <cctype>
#include <cstdio>
#include <ctime>

#include "engine/base/Clock.h"

namespace ZovEventSystem {

// The remainder of a negative time is negative in C++, so one second is borrowed to keep the
// milliseconds within 0 to 999. For -1 the division gives 0 s and -1 ms, which become -1 s and 999
// ms: "1969-12-31T23:59:59.999Z".
std::string DateTimeText(int64_t utcMilliseconds) {
  int64_t seconds = utcMilliseconds / 1000;
  int64_t millis = utcMilliseconds % 1000;
  if (millis < 0) {
    millis += 1000;
    --seconds;
  }
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm parts{};
  // gmtime_r fills the local struct, where gmtime would share a static one between threads.
  gmtime_r(&t, &parts);
  char text[40];
  std::snprintf(text, sizeof(text), "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900, parts.tm_mon + 1,
                parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, static_cast<int>(millis));
  return text;
}

std::string DateTimeNow() { return DateTimeText(eng::Clock::Get().UtcMilliseconds()); }

Json ZovEventBaseData::BatchHead(const std::string& sendTime) const {
  std::string lowerPlatform = platform;
  // Without the cast to unsigned char, a byte above 127 could reach tolower as a negative value,
  // which is undefined. The loop works on a copy, so the platform field keeps its case.
  for (char& c : lowerPlatform) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  Json out = Json::object();
  out["bundle_id"] = bundle_id;
  out["app_name"] = app_name;
  out["platform"] = lowerPlatform;
  out["app_version"] = app_version;
  out["os_version"] = os_version;
  out["session"] = session;
  out["init_time"] = init_time;
  // The time comes from the argument, not from the struct's own time field, so each batch carries
  // its own sending time.
  out["time"] = sendTime;
  out["wifi"] = wifi;
  out["country_code"] = country_code;
  out["user_id"] = user_id;
  out["appsflyer_device_id"] = appsflyer_device_id;
  out["customer_user_id"] = customer_user_id;
  out["user_group"] = user_group;
  out["device_type"] = device_type;
  out["android_id"] = android_id;
  out["gaid"] = gaid;
  out["ad_sdk_version"] = ad_sdk_version;
  return out;
}

void ZovEventModel::WriteBase(Json& out) const {
  out["event_name"] = event_name;
  out["time"] = time;
  out["custom_local_event_id"] = custom_local_event_id;
  out["milisecs_in_session"] = milisecs_in_session;
}

Json ZovMonetizationEventModel::ToJson() const {
  Json out = Json::object();
  WriteBase(out);
  out["ad_platform"] = ad_platform;
  out["placement_key"] = placement_key;
  out["placement_id"] = placement_id;
  out["place"] = place;
  out["received_reward"] = received_reward;
  return out;
}

Json ZovBehaviorEventModel::ToJson() const {
  Json out = Json::object();
  WriteBase(out);
  return out;
}

Json ZovAdSDKInternalEventModel::ToJson() const {
  Json out = Json::object();
  WriteBase(out);
  out["ad_format"] = ad_format;
  out["ad_platform"] = ad_platform;
  out["placement_key"] = placement_key;
  out["placement_id"] = placement_id;
  out["placement_order"] = placement_order;
  out["error_code"] = error_code;
  out["error_message"] = error_message;
  out["place"] = place;
  out["top_ready_placement_id"] = top_ready_placement_id;
  out["ms_interval_since_sdk_launch"] = ms_interval_since_sdk_launch;
  out["try_play_result"] = try_play_result;
  out["fillth_in_platform_since_launch"] = fillth_in_platform_since_launch;
  out["fillth_since_launch"] = fillth_since_launch;
  out["ad_config"] = ad_config;
  out["request_ids"] = request_ids;
  out["retention_time"] = retention_time;
  out["received_reward"] = received_reward;
  return out;
}

}  // namespace ZovEventSystem
