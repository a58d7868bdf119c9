#pragma once
// Store-review mode: always off on Android. Elsewhere it follows the last
// geolocation answer and the live version named by the remote switches.
#include <functional>
#include <optional>
#include <string>

#include "engine/scene/Component.h"

class ReleaseModeTool : public eng::Component {
 public:
  static constexpr const char* kSpecificIpKey = "ReleaseModeSpecificIP";

  static bool IsReleaseMode();
  // The decision for a given platform and app version (IsReleaseMode uses this build's).
  static bool Decide(bool android, const std::string& appVersion);
  static void MatchEventLog() {}

  // Asks the geolocation service (GET <base>/json?key=<key>) once and runs
  // completeHandler when it answered or failed. Without a base or key nothing
  // is sent and the handler runs at once, as after a network error. An answer
  // that is not a JSON object ends the check without the handler.
  void CheckXYZStatus(std::function<void()> completeHandler);
  // The service's base address (https, or http to this machine) and access key; settings.
  static void SetGeolocation(std::string base, std::string key);
  static bool HasSyncOnce() { return hasSyncOnce_; }
  static const std::string& IP() { return ip_; }

  // The geolocation answer of this process.
  static void SetCheckAnswer(bool specificIP, std::string ip);
  static void ResetRunState();
  static void SetAppVersion(std::string version) { appVersion_ = std::move(version); }
  static const std::string& AppVersion() { return appVersion_; }

 private:
  static inline bool hasSyncOnce_ = false;
  static inline bool specificIP_ = true;
  static inline std::string ip_;
  static inline std::string appVersion_ = "1.0";
  static inline std::string geolocationBase_;
  static inline std::string geolocationKey_;
};
