#pragma once
// Sets up, once per process, everything outside the game's own code, in its
// order: debug mode (test mode, log level, the back-end debug view, the crash
// reporter), the tracking permission and the advert SDK, the back-end client
// name, the main-thread dispatcher, the statistics sink and the event tracker,
// the social SDK, the launch login and the attribution SDK. StartSetup is the
// only trigger: reading the values below runs nothing.
#include <string>

#include "sdk/launch/GameSetupConfig.h"

class GameSetup {
 public:
  static constexpr const char* kHadRequestedIDFA = "HadRequestedIDFA";
  static constexpr const char* kAllowIDFAForFirstLaunch = "isAllowIDFAForFirstLaunch";
  static constexpr const char* kAllowIDFAForSecondAndMoreLaunch = "isAllowIDFAForSecondAndMoreLaunch";

  // Runs the set-up the first time; later calls do nothing.
  static void StartSetup();
  static bool HasSetup() { return hasSetup_; }

  // The set-up values: the built-in asset with the data folder's settings over it.
  static const ZovLaunch::GameSetupConfig& appConfig();
  static bool InDebugMode() { return appConfig().InDebugMode; }
  static const std::string& iOSAppId() { return appConfig().AttributionIOSAppID; }
  // The client name after its first "_"; empty until the set-up names the client.
  static const std::string& AppName() { return appName_; }
  // The text after the first "_" of a client name, the whole name without one.
  static std::string AppNameOf(const std::string& clientName);
  static constexpr bool IsIosHighVersion() { return true; }
  static constexpr bool IsIosHighVersionReleaseMode() { return false; }
  static constexpr bool ExistNormalApp() { return true; }

  // The set-up values for the log: keys and ids as "(set, N chars)" or "(empty)".
  static std::string DescribeConfig(const ZovLaunch::GameSetupConfig& config);
  // Without --debug or --log-level the log follows the set-up's debug mode: all or off.
  static void ApplyLogLevel(bool inDebugMode);

  // After the game is entered: asks the permission only when all four hold,
  // which the constants above never allow.
  static void releaseModePopupIDFA();
  static bool hadRequestedIDFA();
  static void recordRequestIDFA();
  static bool isATTUserAuthorized();

  // Forgets that the set-up ran (tests, a fresh run in the same process).
  static void ResetRunState();

 private:
  static void setUp();
  static void configDebugMode();
  static void configIDFA();
  static void configAds();
  static void configClient();
  static void configMainThreadDispatcher();
  static void configEventLoggers();
  static void configZovEventTrack();
  static void startLaunchProcess();
  static void initSocialSdk();
  static void RequestAppTrackingCallback();

  static inline bool hasSetup_ = false;
  static inline bool waitAdInit_ = false;
  static inline bool adsConfigured_ = false;
  static inline std::string appName_;
};
