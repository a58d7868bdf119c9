/*
 * Declares the operations that the ZoLoggerSdk facade forwards and ZoLoggerSdkAndroid carries out.
 * Settings, events and adverts share one interface, so the facade needs no knowledge of the
 * platform behind it.
 */
#pragma once
// What the logger SDK facade forwards to: set-up, settings, events and adverts.
#include <functional>
#include <string>

#include "sdk/logger/LoggerTypes.h"

namespace ZoLogger {

class IZoLoggerSdk {
 public:
  // The facade owns its implementation through a pointer to this type, so deleting it correctly
  // needs the virtual destructor.
  virtual ~IZoLoggerSdk() = default;
  virtual void InitializedSdk() = 0;
  virtual void InitializedSdk(std::function<void()> sdkInitializedEvent) = 0;
  // Takes the provider as text; the facade turns the enumeration into its name first.
  virtual void SetMediationProvider(const std::string& mediationProvider) = 0;
  virtual std::string GetCustomUserId() = 0;
  virtual void SetVerboseLogging(bool isVerboseLogging) = 0;
  // DebugLogger asks this before every line, so an implementation should answer quickly and must
  // not log through DebugLogger from here.
  virtual bool IsVerboseLogging() = 0;
  virtual void SetIsDebugMode(bool isDebugMode) = 0;
  virtual bool IsDebugMode() = 0;
  virtual std::string GetBaseUrlString() = 0;
  virtual void SetBaseUrlString(const std::string& baseUrlString) = 0;
  virtual std::string GetUserId() = 0;
  virtual void SetUserId(const std::string& userId) = 0;
  virtual std::string GetUserGroup() = 0;
  virtual void SetUserGroup(const std::string& userGroup) = 0;
  virtual std::string GetAttributionDeviceId() = 0;
  virtual void SetAttributionDeviceId(const std::string& deviceId) = 0;
  virtual std::string GetIDFA() = 0;
  // An implementation may ignore this, as the Android one does.
  virtual void SetIDFA(const std::string& idfa) = 0;
  // parameters may be null.
  virtual void LogEvent(const std::string& eventName, const LoggerParams* parameters) = 0;
  virtual void LogAdImpression(LoggerAdFormat adFormat, const std::string& adUnitId, const std::string& platform,
                               const std::string& placementId, double revenue, const std::string& currencyCode) = 0;
  virtual void LogAdClick(LoggerAdFormat adFormat, const std::string& adUnitId, const std::string& platform,
                          const std::string& placementId, double revenue, const std::string& currencyCode) = 0;
  virtual void Flush() = 0;
};

}  // namespace ZoLogger
