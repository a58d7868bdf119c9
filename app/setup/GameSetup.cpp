/*
 * Runs the launch set-up as one fixed chain and keeps its progress in static members. StartSetup
 * calls setUp, which registers attribution and then goes through the config steps in order. The
 * advert step is reached either straight from configIDFA or from the permission callback, and
 * adsConfigured_ lets it through once. The steps read appConfig() as they go, so the settings have
 * to be in place before StartSetup.
 */
#include "app/setup/GameSetup.h"

#include <memory>

#include "app/ads/AdsPlayController.h"
#include "app/analytics/DotEvent.h"
#include "app/analytics/StatsEventLogger.h"
#include "app/attribution/AttributionManager.h"
#include "app/debug/DebugStartup.h"
#include "app/setup/AdvertiserTrackingSettings.h"
#include "app/setup/AppTrackingHelper.h"
#include "app/setup/SocialSdkInit.h"
#include "core/analytics/EventLogger.h"
#include "core/config/Env.h"
#include "core/config/Global.h"
#include "core/config/ReleaseModeTool.h"
#include "core/settings/LocalSetting.h"
#include "core/thread/MainThreadDispatcher.h"
#include "engine/app/LaunchOptions.h"
#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/base/ServiceRegistry.h"
#include "engine/services/AdMediation.h"
#include "engine/services/CrashReporter.h"
#include "engine/services/SocialSdkStandIn.h"
#include "sdk/client/Client.h"
#include "sdk/client/ZovUserInfoCache.h"
#include "sdk/debug/ZovClientDebug.h"
#include "sdk/events/ZovEventTracker.h"
#include "sdk/launch/ZovAppLaunchControl.h"
#include "sdk/ports/IAttribution.h"

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("GameSetup");
  return log;
}

// Owns the social SDK starter until ResetRunState drops it; the pointer is null before
// initSocialSdk has run.
std::unique_ptr<SocialSdkInit>& SocialInit() {
  static std::unique_ptr<SocialSdkInit> social;
  return social;
}

std::string Hidden(const std::string& value) {
  return value.empty() ? "(empty)" : "(set, " + std::to_string(value.size()) + " chars)";
}

const char* Flag(bool on) { return on ? "true" : "false"; }

}  // namespace

const ZovLaunch::GameSetupConfig& GameSetup::appConfig() { return ZovLaunch::GameSetupConfig::BuiltIn(); }

// Cuts at the first underscore only: "a_b_c" gives "b_c", "abc" stays whole and "abc_" gives an
// empty name.
std::string GameSetup::AppNameOf(const std::string& clientName) {
  const size_t mark = clientName.find('_');
  return mark == std::string::npos ? clientName : clientName.substr(mark + 1);
}

// The whole text goes to the log, so a new key or secret has to pass through Hidden here. Ad unit
// ids, the application identifier and the geolocation base are printed in full.
std::string GameSetup::DescribeConfig(const ZovLaunch::GameSetupConfig& c) {
  return std::string("{ClientName: ") + c.ClientName + ", InDebugMode: " + Flag(c.InDebugMode) +
         ", ApplicationIdentifier: " + c.ApplicationIdentifier + ", AdSdkKey: " + Hidden(c.AdSdkKey) +
         ", InterstitialAdUnitId: " + c.InterstitialAdUnitId + ", RewardedAdUnitId: " + c.RewardedAdUnitId +
         ", BottomBannerAdUnitId: " + c.BottomBannerAdUnitId + ", SocialAppId: " + Hidden(c.SocialAppId) +
         ", AttributionKey: " + Hidden(c.AttributionKey) + ", AttributionIOSAppID: " + Hidden(c.AttributionIOSAppID) +
         ", StatsEventLoggerType: " + Flag(c.StatsEventLoggerType) + ", StatsAppKey: " + Hidden(c.StatsAppKey) +
         ", CrashAppId: " + Hidden(c.CrashAppId) + ", GeolocationBase: " + c.GeolocationBase +
         ", GeolocationKey: " + Hidden(c.GeolocationKey) + "}";
}

void GameSetup::ApplyLogLevel(bool inDebugMode) {
  const auto& options = eng::LaunchOptions::Get();
  // A level asked for on the command line stands.
  if (options.Has("--debug") || options.Has("--log-level")) return;
  eng::SetLogLevel(inDebugMode ? eng::LogLevel::Info : eng::LogLevel::Off);
}

void GameSetup::StartSetup() {
  if (hasSetup_) return;
  // Set first: a step that comes back here runs nothing twice.
  hasSetup_ = true;
  // The level of the debug step, set before the first line so that line shows.
  ApplyLogLevel(InDebugMode());
  Log()->info("app config : {}", DescribeConfig(appConfig()));
  Log()->info("will start set up");
  setUp();
}

// Clears this class's flags, the social SDK starter and the waiting permission actions. The
// attribution registration, the event loggers and the advert subscription are not touched here.
void GameSetup::ResetRunState() {
  hasSetup_ = false;
  waitAdInit_ = false;
  adsConfigured_ = false;
  appName_.clear();
  SocialInit().reset();
  AppTrackingHelper::ClearRequestStatusCallbacks();
}

void GameSetup::setUp() {
  // The back-end client and the event tracker read attribution from here on.
  eng::ServiceRegistry::Register<IAttribution>(&AttributionManager::Instance());
  configDebugMode();
  configIDFA();
  configClient();
  configMainThreadDispatcher();
  configEventLoggers();
  startLaunchProcess();
}

void GameSetup::configDebugMode() {
  // Two flags are in play: the set-up's debug mode drives test mode and the crash reporter, while
  // the run's configuration decides the back-end debug view.
  const bool debug = InDebugMode();
  Env::SetTestMode(debug);
  Log()->info("TestMode {}", Flag(debug));
  // The back-end debug view follows --debug as well, as the debug tools do.
  const bool debugRun = DebugStartup::InDebugMode(eng::Runtime::Get().Config());
  Log()->info("AttachDebug {}", Flag(debugRun));
  ZovClient::ZovClientDebug::AttachDebug(debugRun);
  auto& crash = eng::CrashReporter::Service();
  crash.SetDebug(debug);
  crash.Init(appConfig().CrashAppId);
  crash.EnableExceptionHandler();
}

void GameSetup::configIDFA() {
  // Reports a permission that was granted only after the first answer. A request must be on
  // record, the status must be authorized now, the first-launch flag must not be 1 and the
  // later-launch key must be absent. Writing that key below stops the report from repeating on the
  // next launch.
  if (hadRequestedIDFA() && isATTUserAuthorized() && LocalSetting::GetInt(kAllowIDFAForFirstLaunch, 0) != 1 &&
      !LocalSetting::Has(kAllowIDFAForSecondAndMoreLaunch)) {
    MainThreadDispatcher::Enqueue([] { DotEvent::AllowIDFA2(); }, true);
    LocalSetting::SetInt(kAllowIDFAForSecondAndMoreLaunch, 1);
  }
  AdvertiserTrackingSettings::SetAdvertiserTracking();
  // IsIosHighVersion() is a constant true, so the first launch takes the permission route and
  // later launches go straight to the adverts.
  if (!Global::IsFirstLaunch || !IsIosHighVersion()) {
    configAds();
    return;
  }
  // Set before the request, because the answer may come inside that call and the callback starts
  // the adverts only when this flag is true. Set afterwards, the adverts would not start on such a
  // launch.
  waitAdInit_ = true;
  AppTrackingHelper::Instance().RequestAppTracking(&GameSetup::RequestAppTrackingCallback);
  recordRequestIDFA();
}

void GameSetup::RequestAppTrackingCallback() {
  const bool isAuthorized = isATTUserAuthorized();
  const std::string status = isAuthorized ? "True" : "False";
  Log()->info("IDFAResult {} onto the delayed queue", status);
  // The status text is captured by value because the queued lambda may run after this function has
  // returned.
  MainThreadDispatcher::Enqueue([status] { EventLogger::Instance().LogEvent("IDFAResult", std::string("status"), status); }, true);
  if (isAuthorized) {
    MainThreadDispatcher::Enqueue([] { DotEvent::AllowIDFA1(); }, true);
    // With this flag at 1 the check in configIDFA fails on later launches, so one grant is not
    // reported as both AllowIDFA1 and AllowIDFA2.
    LocalSetting::SetInt(kAllowIDFAForFirstLaunch, 1);
  }
  if (waitAdInit_) configAds();
}

void GameSetup::configAds() {
  // Once: a later permission answer re-runs the callback above.
  if (adsConfigured_) return;
  adsConfigured_ = true;
  const auto& config = appConfig();
  Global::SetBottomBannerAdUnitId(config.BottomBannerAdUnitId);
  auto& sdk = eng::AdMediation::Service();
  Log()->info("advert SDK: subscribe to its initialised notice");
  // Subscribed before InitializeSdk, so a notice sent during that call still reaches the lambda.
  // Notices of other kinds are ignored, and the advert controller starts only on the initialised
  // one.
  sdk.Subscribe([](const eng::AdNotice& notice) {
    if (notice.what != eng::AdNoticeKind::SdkInitialized) return;
    Log()->info("advert SDK initialised; the advert controller starts");
    AdsPlayController::Instance().Init();
  });
  sdk.SetSdkKey(config.AdSdkKey);
  sdk.InitializeSdk();
}

void GameSetup::configClient() {
  const std::string& clientName = appConfig().ClientName;
  Log()->info("SetClientName {}", clientName);
  ZovClient::Client::SetClientName(clientName);
  appName_ = AppNameOf(clientName);
}

void GameSetup::configMainThreadDispatcher() {
  MainThreadDispatcher::Instance();
  Log()->info("MainThreadDispatcher");
}

void GameSetup::configEventLoggers() {
  const auto& config = appConfig();
  // StatsEventLoggerType works as an on/off switch. When it is false no statistics sink is
  // configured or added, but the event tracker below is still set up.
  if (config.StatsEventLoggerType) {
    const std::string channel = EnumName(Env::ABMode());
    Log()->info("ConfigStats {} {} {}", Hidden(config.StatsAppKey), channel, Flag(config.InDebugMode));
    StatsEventLogger::ConfigStats(config.StatsAppKey, channel, config.InDebugMode);
    EventLogger::Instance().AddEventLogger<StatsEventLogger>();
  }
  configZovEventTrack();
}

void GameSetup::configZovEventTrack() {
  auto& tracker = ZovEventSystem::ZovEventTracker::Instance();
  const std::string group = EnumName(Env::ABMode());
  Log()->info("InitZovEvent {} {}", appConfig().ClientName, group);
  tracker.InitZovEvent(appConfig().ClientName, group);
  // Without a stored user id this is an empty string, and ConfigUserId is called with it all the
  // same.
  const std::string userId = ZovClient::ZovUserInfoCache::Instance().CurrentUser().user_id.value_or("");
  Log()->info("ConfigUserId {}", userId);
  tracker.ConfigUserId(userId);
}

void GameSetup::startLaunchProcess() {
  initSocialSdk();
  // No attribution tracker type exists: the launch control gets none.
  Log()->info("StartLaunch");
  ZovLaunch::ZovAppLaunchControl::Instance().StartLaunch(nullptr);
  const auto& config = appConfig();
  // The custom user id comes from the event tracker, so configEventLoggers has to run before this
  // step; moved ahead of it, attribution would ask a tracker that has not been initialised.
  AttributionManager::Instance().Init(config.AttributionKey, config.AttributionIOSAppID, config.InDebugMode,
                                      ZovEventSystem::ZovEventTracker::Instance().GetCustomUserId());
}

void GameSetup::initSocialSdk() {
  // From here on the SDK refuses app events until it is up, as the service does.
  eng::SocialSdkStandIn::RefuseEventsBeforeInit(true);
  // The constructor itself starts the SDK, so the refusal of early events has to be switched on
  // before this line.
  SocialInit() = std::make_unique<SocialSdkInit>(appConfig().SocialAppId);
  Log()->info("initSocialSdk SocialSdkInit");
}

void GameSetup::releaseModePopupIDFA() {
  const bool first = Global::IsFirstLaunch;
  const bool release = ReleaseModeTool::IsReleaseMode();
  Log()->info("releaseModePopupIDFA 1:{} 2:{} 3:{} 4:{}", Flag(first), Flag(release),
              Flag(IsIosHighVersionReleaseMode()), Flag(!IsIosHighVersion()));
  // IsIosHighVersionReleaseMode() is false and IsIosHighVersion() is true, so the last two tests
  // both fail whatever the first two give, and the log line above is all that happens.
  if (first && release && IsIosHighVersionReleaseMode() && !IsIosHighVersion()) {
    AppTrackingHelper::Instance().RequestAppTracking(&GameSetup::RequestAppTrackingCallback);
    recordRequestIDFA();
  }
}

// Tests that the key exists, not its value, so a stored 0 would count as a request too.
bool GameSetup::hadRequestedIDFA() { return LocalSetting::Has(kHadRequestedIDFA); }

void GameSetup::recordRequestIDFA() {
  LocalSetting::SetInt(kHadRequestedIDFA, 1);
  Log()->info("HadRequestedIDFA 1");
}

// Only authorized counts. The unknown status that Android reports gives false, so the IDFAResult
// event says "False" there.
bool GameSetup::isATTUserAuthorized() {
  return AppTrackingHelper::Instance().TrackingStatus() == eng::AppTrackingStatus::authorized;
}
