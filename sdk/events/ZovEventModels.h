#pragma once
// The event records and the common data of a batch, each written as compact
// JSON by field name in declaration order (base fields first; enumerations by
// name). The common data is one copy per run, filled by the tracker.
#include <cstdint>
#include <string>

#include "engine/json/JsonBinding.h"

namespace ZovEventSystem {

using Json = eng::json::Json;

// "yyyy-MM-ddTHH:mm:ss.fffZ" of the engine's UTC clock now.
std::string DateTimeNow();
// Of given UTC epoch milliseconds.
std::string DateTimeText(int64_t utcMilliseconds);

struct ZovEventBaseData {
  std::string bundle_id;
  std::string app_name;
  std::string platform;
  std::string app_version;
  std::string os_version;
  std::string session;
  std::string init_time;
  std::string time;
  bool wifi = false;
  std::string country_code;
  std::string user_id;
  std::string appsflyer_device_id;
  std::string customer_user_id;
  std::string user_group;
  std::string device_type;
  std::string android_id;
  std::string gaid;
  std::string ad_sdk_version;

  bool IsAdvertiseIDConfiged() const { return !gaid.empty(); }
  void SetAdvertiseId(const std::string& id) { gaid = id; }
  void SetDeviceId(const std::string& id) { android_id = id; }

  // The common fields of a batch sent at sendTime: platform lower-cased.
  Json BatchHead(const std::string& sendTime) const;
};

struct ZovEventModel {
  std::string event_name;
  std::string time;
  int32_t custom_local_event_id = 0;
  int64_t milisecs_in_session = 0;

 protected:
  void WriteBase(Json& out) const;
};

struct ZovMonetizationEventModel : ZovEventModel {
  std::string ad_platform;
  std::string placement_key;
  std::string placement_id;
  std::string place;
  bool received_reward = false;
  Json ToJson() const;
};

struct ZovBehaviorEventModel : ZovEventModel {
  Json ToJson() const;
};

struct ZovAdSDKInternalEventModel : ZovEventModel {
  std::string ad_format;
  std::string ad_platform;
  std::string placement_key;
  std::string placement_id;
  int32_t placement_order = 0;
  std::string error_code;
  std::string error_message;
  std::string place;
  std::string top_ready_placement_id;
  int64_t ms_interval_since_sdk_launch = 0;
  std::string try_play_result;
  int32_t fillth_in_platform_since_launch = 0;
  int32_t fillth_since_launch = 0;
  std::string ad_config;
  std::string request_ids;
  int64_t retention_time = 0;
  bool received_reward = false;
  Json ToJson() const;
};

}  // namespace ZovEventSystem
