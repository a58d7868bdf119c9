#pragma once
// The set-up values of the whole SDK, read from a built-in set-up asset (JSON,
// "GameSetupAndroidConfig" in the game). A missing or unreadable asset is
// logged and leaves every value empty or off; a mistyped value keeps its
// default. The data folder's settings file may overlay it field by field (the
// same member names, plus the crash reporter's app id and the geolocation base
// and key, empty unless set there). Keys are never logged.
#include <string>

#include "engine/json/JsonBinding.h"

namespace ZovLaunch {

class GameSetupConfig {
 public:
  static constexpr const char* kAndroidConfigName = "GameSetupAndroidConfig";

  GameSetupConfig() = default;
  explicit GameSetupConfig(const std::string& configFileName);

  // The game's asset, read once per built-in content folder, with the settings
  // of UseSettings or UseSettingsFile over it.
  static const GameSetupConfig& BuiltIn();
  // From now on BuiltIn() is the asset with this settings object over it
  // (source names it in log lines). Returns what Overlay returned.
  static bool UseSettings(const eng::json::Json& settings, const std::string& source);
  // As UseSettings, with the object of this file; an empty path or a file that
  // is not a JSON object: the asset alone. Returns what OverlayFile returned.
  static bool UseSettingsFile(const std::string& path);
  // From now on BuiltIn() is the asset alone.
  static void UseNoSettings();

  // Overlays the members of a JSON object file named as in Fields. A missing
  // file changes nothing; a file that is not a JSON object is logged and
  // changes nothing; a member of the wrong kind is logged by name and skipped;
  // other members are left to other readers. False when anything was refused.
  bool OverlayFile(const std::string& path);
  // As OverlayFile, for an object already read; source names it in log lines.
  bool Overlay(const eng::json::Json& settings, const std::string& source);

  std::string ClientName;
  bool InDebugMode = false;
  std::string ApplicationIdentifier;
  std::string AdSdkKey;
  std::string InterstitialAdUnitId;
  std::string RewardedAdUnitId;
  std::string BottomBannerAdUnitId;
  std::string SocialAppId;
  std::string AttributionKey;
  std::string AttributionIOSAppID;
  bool StatsEventLoggerType = false;
  std::string StatsAppKey;
  std::string CrashAppId;
  std::string GeolocationBase;
  std::string GeolocationKey;

  template <class V>
  void Fields(V& v) {
    v("ClientName", ClientName);
    v("InDebugMode", InDebugMode);
    v("ApplicationIdentifier", ApplicationIdentifier);
    v("AdSdkKey", AdSdkKey);
    v("InterstitialAdUnitId", InterstitialAdUnitId);
    v("RewardedAdUnitId", RewardedAdUnitId);
    v("BottomBannerAdUnitId", BottomBannerAdUnitId);
    v("SocialAppId", SocialAppId);
    v("AttributionKey", AttributionKey);
    v("AttributionIOSAppID", AttributionIOSAppID);
    v("StatsEventLoggerType", StatsEventLoggerType);
    v("StatsAppKey", StatsAppKey);
    v("CrashAppId", CrashAppId);
    v("GeolocationBase", GeolocationBase);
    v("GeolocationKey", GeolocationKey);
  }
};

}  // namespace ZovLaunch
