#pragma once
// Store-review mode: always off on Android. Elsewhere it follows the last
// geolocation answer and the live version named by the remote switches.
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
};
