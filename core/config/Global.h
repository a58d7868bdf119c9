#pragma once
// Constants, process-wide flags and the remote switches in force. Main thread only.
#include <cstdint>
#include <optional>
#include <string>

#include "core/config/ZovSwitcherConfig.h"

class Global {
 public:
  static constexpr const char* BundleExtName = ".bundle";
  static constexpr const char* MainGameName = "mainshell";
  static constexpr const char* AssetVersionFileName = "assetVersion.txt";
  static constexpr const char* AssetListFileName = "assetList.txt";
  static constexpr const char* AssetUpdateVesionName = "Updataversion.txt";
  static constexpr const char* ASSET_VIEW_PATH = "Main/Prefab/View/";
  static constexpr const char* ASSET_GAMEPLAY_PATH = "Gameplay/";
  static constexpr const char* ASSET_BASE_PATH = "Assets/OutResources/";
  static constexpr const char* APP_KEY_PERFORMANCETEST = "PERFORMANCETEST";
  static constexpr const char* APP_KEY_AB_MODE = "ABMODE";
  static constexpr const char* APP_KEY_REMOTEASSETLIST = "REMOTEASSETLIST";
  static constexpr const char* APP_KEY_REMOTEUNLOCKASSETINFO = "REMOTEUNLOCKASSETINFO";
  static constexpr const char* APP_KEY_HOTSERVERURL = "HOTSERVERURL";
  static constexpr const char* APP_KEY_REMOTE_CONFIG = "REMOTECONFIG";

  // The game runs its Android branches on every host.
  static constexpr bool PLATFORM_ANDROID = true;
  static constexpr bool PLATFORM_EDITOR = false;
  static constexpr bool IS_EDITOR = false;
  static constexpr bool IS_USEBUNDLES = false;
  static constexpr bool IS_USESHA1_BUNDLES = false;
  static constexpr uint64_t BUNDLE_OFFSET = 8;
  static constexpr int NET_TIME_OUT = 10;  // seconds

  static inline bool IS_IPHONEX = false;
  static inline bool IS_IPAD = false;
  static inline bool IsFirstLaunch = false;
  static inline bool IsSecondLaunch = false;

  static bool IsBannerLoaded() { return isBannerLoaded_; }
  static void SetIsBannerLoaded(bool loaded) { isBannerLoaded_ = loaded; }

  // The switches in force: the record set by login, else the copy read from
  // "REMOTECONFIG" once this run, else the record of IRemoteSwitchDefaults (the
  // configuration cache's record; not kept).
  static ZovClient::ZovSwitcherConfig& RemoteConfig();
  // Keeps the record and applies the A/B override; does not store it.
  static void SetRemoteConfig(const ZovClient::ZovSwitcherConfig& config);

  // The set-up hands over the bottom banner unit id of its configuration backup.
  static void SetBottomBannerAdUnitId(std::string unitId) { bottomBannerAdUnitId_ = std::move(unitId); }
  static bool IsBottomBannerValid() { return !bottomBannerAdUnitId_.empty(); }
  static const std::string& BottomBannerAdUnitId() { return bottomBannerAdUnitId_; }

  static std::string MainMenuViewName() { return "MainMenuView"; }
  static std::string RemoteAssetListName() { return "GameAssets_V4.json"; }
  static std::string RemoteAssetListNameReleaseMode() { return "GameAssets1_V4.json"; }
  static std::string RemoteUnlockAssetInfoName() { return "UnlockAssetInfo_V1.json"; }

  static std::string GetABModeSuffix();
  static std::string GetABModePrefix();
  static std::string GetSimpleNumber(int number);
  static bool IsActiveBufferMode() { return false; }
  static std::string FixedViewName(const std::string& viewName, bool containX);

  // Forgets the set record and the local copy (tests, a fresh run).
  static void ResetRunState();

 private:
  static inline bool isBannerLoaded_ = false;
  static inline std::string bottomBannerAdUnitId_;
  static inline std::optional<ZovClient::ZovSwitcherConfig> remoteConfig_;
  static inline std::optional<ZovClient::ZovSwitcherConfig> localRemoteConfig_;
};
