/*
 * Records library calls as a method name with a JSON array of arguments in their declared order.
 * The prefixes "settings." and "events." keep the three parts of the library apart in the one
 * record. Setters store the value as well as recording it, while event and ad calls are only
 * recorded. A set-up listener is not called directly but handed to MainThread::Post.
 */
#include "engine/services/NativeLoggerStandIn.h"

#include "engine/base/MainThread.h"

namespace eng {

using Json = nlohmann::ordered_json;

void NativeLoggerStandIn::InitializeSdk() { record_.Write("initializeSdk", Json::array()); }

void NativeLoggerStandIn::InitializeSdk(std::shared_ptr<NativeLoggerInitListener> listener) {
  // The word "listener" marks which overload was called, and is written for a null listener too.
  record_.Write("initializeSdk", Json::array({"listener"}));
  // The lambda holds its own shared_ptr, so the listener stays alive until the posted call has
  // run, even if the caller lets go of it.
  if (listener) MainThread::Post([listener] { listener->OnSdkInitialized(); });
}

void NativeLoggerStandIn::SetMediationProvider(const std::string& provider) {
  record_.Write("setMediationProvider", Json::array({provider}));
}

void NativeLoggerStandIn::SetVerboseLogging(bool verbose) {
  verbose_ = verbose;
  record_.Write("settings.setVerboseLogging", Json::array({verbose}));
}

void NativeLoggerStandIn::SetDebugMode(bool debug) {
  debug_ = debug;
  record_.Write("settings.setDebugMode", Json::array({debug}));
}

void NativeLoggerStandIn::SetBaseUrlString(const std::string& url) {
  baseUrl_ = url;
  record_.Write("settings.setBaseUrlString", Json::array({url}));
}

void NativeLoggerStandIn::SetUserGroup(const std::string& group) {
  userGroup_ = group;
  record_.Write("settings.setUserGroup", Json::array({group}));
}

void NativeLoggerStandIn::SetUserId(const std::string& userId) {
  userId_ = userId;
  record_.Write("settings.setUserId", Json::array({userId}));
}

void NativeLoggerStandIn::SetAttributionDeviceId(const std::string& deviceId) {
  deviceId_ = deviceId;
  record_.Write("settings.setAttributionDeviceId", Json::array({deviceId}));
}

void NativeLoggerStandIn::LogEvent(const std::string& eventName, const NativeLoggerMap& parameters) {
  Json map = Json::object();
  for (const auto& [key, value] : parameters) {
    // Each value keeps its kind as a JSON boolean, string or number. A repeated key overwrites:
    // "a" with 1.0 and then "a" with true leaves {"a": true}.
    std::visit([&map, &key](const auto& v) { map[key] = v; }, value);
  }
  // The name comes first and the map second, as in ["launch", {"a": true}]; an event without
  // parameters still has an empty object there.
  record_.Write("events.logEvent", Json::array({eventName, map}));
}

void NativeLoggerStandIn::LogAdImpression(int adFormat, const std::string& adUnitId, const std::string& platform,
                                          const std::string& placementId, double revenue,
                                          const std::string& currencyCode) {
  // The values carry no names, so a reader of the record relies on this order, which LogAdClick
  // shares.
  record_.Write("events.logAdImpression",
                Json::array({adFormat, adUnitId, platform, placementId, revenue, currencyCode}));
}

void NativeLoggerStandIn::LogAdClick(int adFormat, const std::string& adUnitId, const std::string& platform,
                                     const std::string& placementId, double revenue,
                                     const std::string& currencyCode) {
  record_.Write("events.logAdClick", Json::array({adFormat, adUnitId, platform, placementId, revenue, currencyCode}));
}

void NativeLoggerStandIn::Flush() { record_.Write("events.flush", Json::array()); }

}  // namespace eng
