#pragma once
// The set-up values of the whole SDK, read from a built-in set-up asset (JSON,
// "GameSetupAndroidConfig" in the game). A missing or unreadable asset is
// logged and leaves every value empty or off; a mistyped value keeps its
// default. Keys are never logged.
#include <string>

namespace ZovLaunch {

class GameSetupConfig {
 public:
  static constexpr const char* kAndroidConfigName = "GameSetupAndroidConfig";

  GameSetupConfig() = default;
  explicit GameSetupConfig(const std::string& configFileName);

  // The game's asset, read once per built-in content folder.
  static const GameSetupConfig& BuiltIn();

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
  }
};

}  // namespace ZovLaunch
