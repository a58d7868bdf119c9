#pragma once
// The environment: quality level, test mode, the player's A/B group, the content
// addresses and paths. Main thread only.
#include <optional>
#include <string>

#include "core/config/CommonEnum.h"

class Env {
 public:
  static QualityLevelType QualityLevel();
  static bool TestMode() { return testMode_; }
  static void SetTestMode(bool on) { testMode_ = on; }
  // Drawn once per device and kept under "ABMODE".
  static AB_MODE_TYPE ABMode();
  static bool ABTestEnabled() { return abTestEnabled_; }
  static void SetABTestEnabled(bool on) { abTestEnabled_ = on; }
  static const std::string& APPDownloadUrl() { return appDownloadUrl_; }
  static void SetAPPDownloadUrl(std::string url) { appDownloadUrl_ = std::move(url); }

  // Test mode: the remote switches' test_cdn (read at each call); else the CDN base.
  static std::string UpdataVersionUrl();
  static std::string RemoteAssetsUrl() { return UpdataVersionUrl(); }
  static std::string GetPlatformName() { return "Android_V1.0"; }

  // "jar:file://" + built-in content folder + "!/assets/"; the readers resolve it.
  static std::string AppContentPath();
  // The data folder with exactly one trailing "/".
  static std::string StorePath();

  static std::string LocalAssetVersionPath() { return StorePath() + "assetVersion.txt"; }
  static std::string AppAssetVersionPath() { return AppContentPath() + "assetVersion.txt"; }
  static std::string RemoteAssetVersionPath() { return RemoteAssetsUrl() + "assetVersion.txt"; }
  static std::string LocalAssetListPath() { return StorePath() + "assetList.txt"; }
  static std::string AppAssetListPath() { return AppContentPath() + "assetList.txt"; }
  static std::string RemoteAssetListPath() { return RemoteAssetsUrl() + "assetList.txt"; }

  // Folders and settings from start-up (see CoreOptions).
  static void SetFolders(std::string dataDir, std::string contentDir);
  static const std::string& DataDir() { return dataDir_; }
  static const std::string& ContentDir() { return contentDir_; }
  static void SetDebugMode(bool on) { debugMode_ = on; }
  static bool DebugMode() { return debugMode_; }
  static void SetContentCdnBase(std::string url) { cdnBase_ = std::move(url); }
  static const std::string& ContentCdnBase() { return cdnBase_; }
  static constexpr const char* kDefaultContentCdnBase = "http://127.0.0.1:8080/resources/Pixolet/";

  // Forgets cached values (tests, a fresh run); folders and settings stay.
  static void ResetRunState();

 private:
  static inline std::optional<QualityLevelType> qualityLevel_;
  static inline bool testMode_ = false;
  static inline std::optional<AB_MODE_TYPE> abMode_;
  static inline bool abTestEnabled_ = true;
  static inline std::string appDownloadUrl_;
  static inline std::string dataDir_ = ".";
  static inline std::string contentDir_ = "content";
  static inline bool debugMode_ = false;
  static inline std::string cdnBase_ = kDefaultContentCdnBase;
};
