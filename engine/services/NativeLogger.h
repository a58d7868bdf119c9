#pragma once
// The maker's native logger library as its bridge calls it: the library object
// (set-up, mediation provider), its settings and its event service, each value
// of an event one of the library's three kinds. The game reaches it through
// NativeLogger::GetInstance(); the stand-in (records each call in
// services/logger.jsonl) is used by default and tests put in a fake.
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

// The library's Boolean, String and Double.
using NativeLoggerValue = std::variant<bool, std::string, double>;
using NativeLoggerMap = std::vector<std::pair<std::string, NativeLoggerValue>>;

class NativeLoggerInitListener {
 public:
  virtual ~NativeLoggerInitListener() = default;
  virtual void OnSdkInitialized() = 0;
};

class NativeLoggerSettings {
 public:
  virtual ~NativeLoggerSettings() = default;
  virtual void SetVerboseLogging(bool verbose) = 0;
  virtual bool IsVerboseLoggingEnabled() const = 0;
  virtual void SetDebugMode(bool debug) = 0;
  virtual bool IsDebugMode() const = 0;
  virtual std::string GetBaseUrlString() const = 0;
  virtual void SetBaseUrlString(const std::string& url) = 0;
  virtual std::string GetUserGroup() const = 0;
  virtual void SetUserGroup(const std::string& group) = 0;
  virtual std::string GetUserId() const = 0;
  virtual void SetUserId(const std::string& userId) = 0;
  virtual std::string GetAttributionDeviceId() const = 0;
  virtual void SetAttributionDeviceId(const std::string& deviceId) = 0;
};

class NativeLoggerEvents {
 public:
  virtual ~NativeLoggerEvents() = default;
  // The map is read during the call only.
  virtual void LogEvent(const std::string& eventName, const NativeLoggerMap& parameters) = 0;
  virtual void LogAdImpression(int adFormat, const std::string& adUnitId, const std::string& platform,
                               const std::string& placementId, double revenue, const std::string& currencyCode) = 0;
  virtual void LogAdClick(int adFormat, const std::string& adUnitId, const std::string& platform,
                          const std::string& placementId, double revenue, const std::string& currencyCode) = 0;
  virtual void Flush() = 0;
};

class NativeLoggerSdk {
 public:
  virtual ~NativeLoggerSdk() = default;
  virtual void InitializeSdk() = 0;
  // The listener hears once the library is up.
  virtual void InitializeSdk(std::shared_ptr<NativeLoggerInitListener> listener) = 0;
  virtual void SetMediationProvider(const std::string& provider) = 0;
  virtual NativeLoggerSettings& GetSettings() = 0;
  virtual NativeLoggerEvents& GetEventService() = 0;
};

class NativeLogger {
 public:
  static NativeLoggerSdk& GetInstance();
  // Null: back to the stand-in.
  static void SetService(std::shared_ptr<NativeLoggerSdk> service);
};

}  // namespace eng
