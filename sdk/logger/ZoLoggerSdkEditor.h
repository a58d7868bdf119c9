#pragma once
// The logger SDK without a device: settings kept in fields, events and adverts
// written as DebugLogger lines. Nothing creates it on a device; the facade
// always talks to the native logger.
#include "sdk/logger/IZoLoggerSdk.h"

namespace ZoLogger {

class ZoLoggerSdkEditor : public IZoLoggerSdk {
 public:
  void InitializedSdk() override {}
  void InitializedSdk(std::function<void()> sdkInitializedEvent) override {
    if (sdkInitializedEvent) sdkInitializedEvent();
  }
  void SetMediationProvider(const std::string&) override {}
  std::string GetCustomUserId() override { return ""; }
  void SetVerboseLogging(bool isVerboseLogging) override { m_IsVerboseLogging = isVerboseLogging; }
  bool IsVerboseLogging() override { return m_IsVerboseLogging; }
  void SetIsDebugMode(bool isDebugMode) override { m_IsDebugMode = isDebugMode; }
  bool IsDebugMode() override { return m_IsDebugMode; }
  std::string GetBaseUrlString() override { return m_BaseUrlString; }
  void SetBaseUrlString(const std::string& baseUrlString) override { m_BaseUrlString = baseUrlString; }
  std::string GetUserId() override { return m_UserId; }
  void SetUserId(const std::string& userId) override { m_UserId = userId; }
  std::string GetUserGroup() override { return m_UserGroup; }
  void SetUserGroup(const std::string& userGroup) override { m_UserGroup = userGroup; }
  std::string GetAttributionDeviceId() override { return m_AttributionDeviceId; }
  void SetAttributionDeviceId(const std::string& deviceId) override { m_AttributionDeviceId = deviceId; }
  std::string GetIDFA() override { return ""; }
  void SetIDFA(const std::string&) override {}
  void LogEvent(const std::string& eventName, const LoggerParams* parameters) override;
  void LogAdImpression(LoggerAdFormat adFormat, const std::string& adUnitId, const std::string& platform,
                       const std::string& placementId, double revenue, const std::string& currencyCode) override;
  void LogAdClick(LoggerAdFormat adFormat, const std::string& adUnitId, const std::string& platform,
                  const std::string& placementId, double revenue, const std::string& currencyCode) override;
  void Flush() override;

  // The parameters as one JSON object in their order; null stays null.
  static std::string ParametersJson(const LoggerParams* parameters);

 private:
  std::string m_UserId;
  std::string m_UserGroup;
  std::string m_AttributionDeviceId;
  std::string m_BaseUrlString;
  bool m_IsVerboseLogging = false;
  bool m_IsDebugMode = false;
};

}  // namespace ZoLogger
