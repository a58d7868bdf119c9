/*
 * Carries out the logger operations by calling the native library. Each call goes to one of three
 * places: the library object for set-up and the mediation provider, its settings for switches and
 * identifiers, and its event service for events, adverts and flushing. Values pass through
 * unchanged except event parameters, which are converted, and ad formats, which become numbers.
 */
#include "sdk/logger/ZoLoggerSdkAndroid.h"

#include <memory>

#include "engine/services/NativeLogger.h"
#include "sdk/logger/SdkUtilsAndroid.h"
#include "sdk/logger/ZoLoggerSdkInitializationProxy.h"

namespace ZoLogger {
namespace {

// Nothing is kept between calls: the library object is asked for each time.
eng::NativeLoggerSdk& Sdk() { return eng::NativeLogger::GetInstance(); }
// Fetched through Sdk() on every call, so no reference to the settings can outlive the library
// object it came from.
eng::NativeLoggerSettings& Settings() { return Sdk().GetSettings(); }
eng::NativeLoggerEvents& Events() { return Sdk().GetEventService(); }

}  // namespace

// Starts the library without a listener, so the caller gets no notice when set-up is done.
void ZoLoggerSdkAndroid::InitializedSdk() { Sdk().InitializeSdk(); }

void ZoLoggerSdkAndroid::InitializedSdk(std::function<void()> sdkInitializedEvent) {
  // The library takes a listener object, not a function, so the callback is wrapped in a proxy.
  // Shared ownership lets the proxy live on after this call for as long as someone holds it.
  Sdk().InitializeSdk(std::make_shared<ZoLoggerSdkInitializationProxy>(std::move(sdkInitializedEvent)));
}

void ZoLoggerSdkAndroid::SetMediationProvider(const std::string& mediationProvider) {
  Sdk().SetMediationProvider(mediationProvider);
}

void ZoLoggerSdkAndroid::SetVerboseLogging(bool isVerboseLogging) { Settings().SetVerboseLogging(isVerboseLogging); }
// Reads the library's own switch, so a change made there directly is seen here too.
bool ZoLoggerSdkAndroid::IsVerboseLogging() { return Settings().IsVerboseLoggingEnabled(); }
void ZoLoggerSdkAndroid::SetIsDebugMode(bool isDebugMode) { Settings().SetDebugMode(isDebugMode); }
bool ZoLoggerSdkAndroid::IsDebugMode() { return Settings().IsDebugMode(); }
std::string ZoLoggerSdkAndroid::GetBaseUrlString() { return Settings().GetBaseUrlString(); }
void ZoLoggerSdkAndroid::SetBaseUrlString(const std::string& baseUrlString) { Settings().SetBaseUrlString(baseUrlString); }
std::string ZoLoggerSdkAndroid::GetUserId() { return Settings().GetUserId(); }
void ZoLoggerSdkAndroid::SetUserId(const std::string& userId) { Settings().SetUserId(userId); }
std::string ZoLoggerSdkAndroid::GetUserGroup() { return Settings().GetUserGroup(); }
void ZoLoggerSdkAndroid::SetUserGroup(const std::string& userGroup) { Settings().SetUserGroup(userGroup); }
std::string ZoLoggerSdkAndroid::GetAttributionDeviceId() { return Settings().GetAttributionDeviceId(); }
// Only this device id and the user id can be set and read back; the custom user id and IDFA answer
// with kNotSupported.
void ZoLoggerSdkAndroid::SetAttributionDeviceId(const std::string& deviceId) {
  Settings().SetAttributionDeviceId(deviceId);
}

void ZoLoggerSdkAndroid::LogEvent(const std::string& eventName, const LoggerParams* parameters) {
  // Null parameters become an empty map, so the event is still sent. The conversion builds a new
  // map and leaves the caller's list unchanged.
  Events().LogEvent(eventName, SdkUtilsAndroid::ConvertDictionaryToJavaMap(parameters));
}

void ZoLoggerSdkAndroid::LogAdImpression(LoggerAdFormat adFormat, const std::string& adUnitId,
                                         const std::string& platform, const std::string& placementId, double revenue,
                                         const std::string& currencyCode) {
  // The library gets the enumerator's number, so Banner goes out as 2. Reordering LoggerAdFormat
  // would change what is reported without any compile error.
  Events().LogAdImpression(static_cast<int>(adFormat), adUnitId, platform, placementId, revenue, currencyCode);
}

void ZoLoggerSdkAndroid::LogAdClick(LoggerAdFormat adFormat, const std::string& adUnitId, const std::string& platform,
                                    const std::string& placementId, double revenue, const std::string& currencyCode) {
  // Uses the same numbering as impressions, so a click and its impression carry the same format
  // value.
  Events().LogAdClick(static_cast<int>(adFormat), adUnitId, platform, placementId, revenue, currencyCode);
}

void ZoLoggerSdkAndroid::Flush() { Events().Flush(); }

}  // namespace ZoLogger
