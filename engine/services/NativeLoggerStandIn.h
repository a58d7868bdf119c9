#pragma once
// What takes the native logger's calls on a desktop: it keeps its settings and
// writes each call that sets or sends something as a JSON line in
// services/logger.jsonl ("initializeSdk", "setMediationProvider",
// "settings.setDebugMode", "events.logEvent" with its typed map, ...); queries
// are answered and not written. A set-up listener hears on the next frame, as
// the library answers from its own thread.
#include "engine/services/NativeLogger.h"
#include "engine/services/StandInRecord.h"

namespace eng {

class NativeLoggerStandIn : public NativeLoggerSdk, public NativeLoggerSettings, public NativeLoggerEvents {
 public:
  void InitializeSdk() override;
  void InitializeSdk(std::shared_ptr<NativeLoggerInitListener> listener) override;
  void SetMediationProvider(const std::string& provider) override;
  NativeLoggerSettings& GetSettings() override { return *this; }
  NativeLoggerEvents& GetEventService() override { return *this; }

  void SetVerboseLogging(bool verbose) override;
  bool IsVerboseLoggingEnabled() const override { return verbose_; }
  void SetDebugMode(bool debug) override;
  bool IsDebugMode() const override { return debug_; }
  std::string GetBaseUrlString() const override { return baseUrl_; }
  void SetBaseUrlString(const std::string& url) override;
  std::string GetUserGroup() const override { return userGroup_; }
  void SetUserGroup(const std::string& group) override;
  std::string GetUserId() const override { return userId_; }
  void SetUserId(const std::string& userId) override;
  std::string GetAttributionDeviceId() const override { return deviceId_; }
  void SetAttributionDeviceId(const std::string& deviceId) override;

  void LogEvent(const std::string& eventName, const NativeLoggerMap& parameters) override;
  void LogAdImpression(int adFormat, const std::string& adUnitId, const std::string& platform,
                       const std::string& placementId, double revenue, const std::string& currencyCode) override;
  void LogAdClick(int adFormat, const std::string& adUnitId, const std::string& platform,
                  const std::string& placementId, double revenue, const std::string& currencyCode) override;
  void Flush() override;

 private:
  StandInRecord record_{"logger.jsonl"};
  bool verbose_ = false;
  bool debug_ = false;
  std::string baseUrl_, userGroup_, userId_, deviceId_;
};

}  // namespace eng
