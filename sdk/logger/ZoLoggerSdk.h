/*
 * Gives the rest of the program one object through which to reach the logger SDK. Calls go
 * straight to the implementation it owns, and no setting is kept here, so a getter reports what
 * the implementation answers at that moment. The only conversions made at this level are the
 * provider's name and the mapping of ad unit texts to formats.
 */
#pragma once
// The logger SDK facade: one per process, every operation forwarded to the
// implementation behind it (the native logger bridge in every build).
#include <functional>
#include <memory>
#include <string>

#include "sdk/logger/IZoLoggerSdk.h"
#include "sdk/logger/MorvaneSingleton.h"

namespace ZoLogger {

class ZoLoggerSdk : public Utils::MorvaneSingleton<ZoLoggerSdk> {
 public:
  static constexpr const char* VERSION = "1.2";

  ZoLoggerSdk();

  void InitializeSdk() { m_LoggerSdk->InitializedSdk(); }
  // The callback is moved on to the implementation, which decides when it runs; nothing here calls
  // it.
  void InitializeSdk(std::function<void()> sdkInitializedEvent) {
    m_LoggerSdk->InitializedSdk(std::move(sdkInitializedEvent));
  }
  // Passes the value's name ("max").
  void SetMediationProvider(LoggerMediationProvider provider) { m_LoggerSdk->SetMediationProvider(EnumName(provider)); }
  // With the Android implementation this is a fixed "not support" text, not an id, so don't use it
  // as a key for a user.
  std::string GetCustomUserId() { return m_LoggerSdk->GetCustomUserId(); }
  void SetVerboseLogging(bool isVerboseLogging) { m_LoggerSdk->SetVerboseLogging(isVerboseLogging); }
  // DebugLogger relies on this for each line it writes, so changing the switch takes effect from
  // the next line.
  bool IsVerboseLogging() { return m_LoggerSdk->IsVerboseLogging(); }
  void SetIsDebugMode(bool isDebugMode) { m_LoggerSdk->SetIsDebugMode(isDebugMode); }
  bool IsDebugMode() { return m_LoggerSdk->IsDebugMode(); }
  std::string GetBaseUrlString() { return m_LoggerSdk->GetBaseUrlString(); }
  void SetBaseUrlString(const std::string& baseUrlString) { m_LoggerSdk->SetBaseUrlString(baseUrlString); }
  std::string GetUserId() { return m_LoggerSdk->GetUserId(); }
  void SetUserId(const std::string& userId) { m_LoggerSdk->SetUserId(userId); }
  std::string GetUserGroup() { return m_LoggerSdk->GetUserGroup(); }
  void SetUserGroup(const std::string& userGroup) { m_LoggerSdk->SetUserGroup(userGroup); }
  std::string GetAttributionDeviceId() { return m_LoggerSdk->GetAttributionDeviceId(); }
  void SetAttributionDeviceId(const std::string& deviceId) { m_LoggerSdk->SetAttributionDeviceId(deviceId); }
  std::string GetIDFA() { return m_LoggerSdk->GetIDFA(); }
  // Has no effect with the Android implementation, and GetIDFA goes on answering its fixed text.
  void SetIDFA(const std::string& idfa) { m_LoggerSdk->SetIDFA(idfa); }
  // parameters may be null (an empty map is sent).
  void LogEvent(const std::string& eventName, const LoggerParams* parameters) {
    // The pointer is passed on as it is. The Android implementation converts the entries during
    // the call, so the caller's list need only last until it returns.
    m_LoggerSdk->LogEvent(eventName, parameters);
  }
  void LogAdImpression(LoggerAdFormat adFormat, const std::string& adUnitId, const std::string& platform,
                       const std::string& placementId, double revenue, const std::string& currencyCode) {
    // The arguments keep their order. Four of them are plain texts, so the compiler won't notice
    // if ad unit, platform, placement and currency are swapped.
    m_LoggerSdk->LogAdImpression(adFormat, adUnitId, platform, placementId, revenue, currencyCode);
  }
  void LogAdClick(LoggerAdFormat adFormat, const std::string& adUnitId, const std::string& platform,
                  const std::string& placementId, double revenue, const std::string& currencyCode) {
    m_LoggerSdk->LogAdClick(adFormat, adUnitId, platform, placementId, revenue, currencyCode);
  }
  void Flush() { m_LoggerSdk->Flush(); }

  // An impression record's ad unit text as a format; exact and case-sensitive,
  // anything else is unknown.
  static LoggerAdFormat ZoReformIronsourceAdFormat(const std::string& impressionDataAdUnit);

 private:
  // Created in the constructor and not replaced afterwards, which is why the methods above use it
  // without a null check.
  std::unique_ptr<IZoLoggerSdk> m_LoggerSdk;
};

}  // namespace ZoLogger
