#pragma once
// The logger SDK over the maker's native logger library (the engine's
// native-logger service): every call asks the library object anew, then its
// settings or its event service where the call belongs. The library's own
// failures reach the caller; nothing is retried or queued here.
#include "sdk/logger/IZoLoggerSdk.h"

namespace ZoLogger {

class ZoLoggerSdkAndroid : public IZoLoggerSdk {
 public:
  // What the platform answers for the identifiers it does not give out.
  static constexpr const char* kNotSupported = "not support in android platform";

  void InitializedSdk() override;
  void InitializedSdk(std::function<void()> sdkInitializedEvent) override;
  void SetMediationProvider(const std::string& mediationProvider) override;
  std::string GetCustomUserId() override { return kNotSupported; }
  void SetVerboseLogging(bool isVerboseLogging) override;
  bool IsVerboseLogging() override;
  void SetIsDebugMode(bool isDebugMode) override;
  bool IsDebugMode() override;
  std::string GetBaseUrlString() override;
  void SetBaseUrlString(const std::string& baseUrlString) override;
  std::string GetUserId() override;
  void SetUserId(const std::string& userId) override;
  std::string GetUserGroup() override;
  void SetUserGroup(const std::string& userGroup) override;
  std::string GetAttributionDeviceId() override;
  void SetAttributionDeviceId(const std::string& deviceId) override;
  std::string GetIDFA() override { return kNotSupported; }
  void SetIDFA(const std::string&) override {}
  void LogEvent(const std::string& eventName, const LoggerParams* parameters) override;
  void LogAdImpression(LoggerAdFormat adFormat, const std::string& adUnitId, const std::string& platform,
                       const std::string& placementId, double revenue, const std::string& currencyCode) override;
  void LogAdClick(LoggerAdFormat adFormat, const std::string& adUnitId, const std::string& platform,
                  const std::string& placementId, double revenue, const std::string& currencyCode) override;
  void Flush() override;
};

}  // namespace ZoLogger
