/*
 * Plays the library object, its settings and its event service in one class, so GetSettings and
 * GetEventService return the fake itself and all three parts write to one list in true call order.
 * A setter stores its value for the matching getter and adds a line, while the getters of values
 * add none. LogEvent also keeps the parameters, which its line leaves out.
 */
#pragma once
// The tests' native logger: keeps every call in order as a readable line
// ("initializeSdk", "setMediationProvider max", "settings.setDebugMode false",
// "events.logEvent launch", ...) and a copy of each event's typed map; a set-up
// listener hears at once.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services/NativeLogger.h"

namespace eng {

class NativeLoggerFake : public NativeLoggerSdk, public NativeLoggerSettings, public NativeLoggerEvents {
 public:
  struct Event {
    std::string name;
    // A copy, because the caller's map need not outlive the LogEvent call.
    NativeLoggerMap parameters;
  };

  void InitializeSdk() override { calls_.push_back("initializeSdk"); }
  void InitializeSdk(std::shared_ptr<NativeLoggerInitListener> listener) override {
    calls_.push_back("initializeSdk listener");
    // Runs inside the call and after its line is added, so whatever the listener calls comes later
    // in the list. A null listener still leaves the line.
    if (listener) listener->OnSdkInitialized();
  }
  void SetMediationProvider(const std::string& provider) override {
    calls_.push_back("setMediationProvider " + provider);
  }
  NativeLoggerSettings& GetSettings() override {
    // Counted and not listed, so fetching the settings does not disturb a test that compares
    // Calls().
    ++settingsAsked_;
    return *this;
  }
  NativeLoggerEvents& GetEventService() override { return *this; }

  void SetVerboseLogging(bool verbose) override {
    verbose_ = verbose;
    // The std::string is needed because two character pointers cannot be joined with +.
    calls_.push_back(std::string("settings.setVerboseLogging ") + (verbose ? "true" : "false"));
  }
  bool IsVerboseLoggingEnabled() const override { return verbose_; }
  void SetDebugMode(bool debug) override {
    debug_ = debug;
    calls_.push_back(std::string("settings.setDebugMode ") + (debug ? "true" : "false"));
  }
  bool IsDebugMode() const override { return debug_; }
  std::string GetBaseUrlString() const override { return baseUrl_; }
  void SetBaseUrlString(const std::string& url) override {
    baseUrl_ = url;
    calls_.push_back("settings.setBaseUrlString " + url);
  }
  std::string GetUserGroup() const override { return userGroup_; }
  void SetUserGroup(const std::string& group) override {
    userGroup_ = group;
    calls_.push_back("settings.setUserGroup " + group);
  }
  std::string GetUserId() const override { return userId_; }
  void SetUserId(const std::string& userId) override {
    userId_ = userId;
    calls_.push_back("settings.setUserId " + userId);
  }
  std::string GetAttributionDeviceId() const override { return deviceId_; }
  void SetAttributionDeviceId(const std::string& deviceId) override {
    deviceId_ = deviceId;
    calls_.push_back("settings.setAttributionDeviceId " + deviceId);
  }

  void LogEvent(const std::string& eventName, const NativeLoggerMap& parameters) override {
    calls_.push_back("events.logEvent " + eventName);
    // Added together with its line and cleared together with it, so the nth event belongs to the
    // nth "events.logEvent" line.
    events_.push_back({eventName, parameters});
  }
  void LogAdImpression(int adFormat, const std::string& adUnitId, const std::string& platform,
                       const std::string& placementId, double revenue, const std::string& currencyCode) override {
    // Ad calls appear in Calls() only and add nothing to Events().
    calls_.push_back(AdLine("events.logAdImpression", adFormat, adUnitId, platform, placementId, revenue,
                            currencyCode));
  }
  void LogAdClick(int adFormat, const std::string& adUnitId, const std::string& platform,
                  const std::string& placementId, double revenue, const std::string& currencyCode) override {
    calls_.push_back(AdLine("events.logAdClick", adFormat, adUnitId, platform, placementId, revenue, currencyCode));
  }
  void Flush() override { calls_.push_back("events.flush"); }

  const std::vector<std::string>& Calls() const { return calls_; }
  const std::vector<Event>& Events() const { return events_; }
  // How often the settings object was asked for (every settings call asks anew).
  int SettingsAsked() const { return settingsAsked_; }
  // Stored settings and the SettingsAsked() count survive, so a test that needs those fresh must
  // make a new fake.
  void Clear() {
    calls_.clear();
    events_.clear();
  }

 private:
  // Format 1, unit "u", platform "p", placement "x", revenue 0.5 and currency "USD" give
  // "events.logAdClick 1 u p x 0.5 USD". The JSON dump keeps the revenue short, where
  // std::to_string would print 0.500000.
  static std::string AdLine(const char* call, int format, const std::string& unit, const std::string& platform,
                            const std::string& placement, double revenue, const std::string& currency) {
    return std::string(call) + " " + std::to_string(format) + " " + unit + " " + platform + " " + placement + " " +
           nlohmann::json(revenue).dump() + " " + currency;
  }

  std::vector<std::string> calls_;
  std::vector<Event> events_;
  int settingsAsked_ = 0;
  bool verbose_ = false;
  bool debug_ = false;
  std::string baseUrl_, userGroup_, userId_, deviceId_;
};

}  // namespace eng
