#include "app/startup/StartupShell.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/ads/AdsPlayController.h"
#include "app/ads/AdsStartup.h"
#include "app/ads/TrackerAdSdkEvents.h"
#include "app/analytics/AnalyticsStartup.h"
#include "app/analytics/BoardAnalytics.h"
#include "app/analytics/HomeAnalytics.h"
#include "app/analytics/PlayAnalytics.h"
#include "app/analytics/ScreenAnalytics.h"
#include "app/debug/DebugStartup.h"
#include "app/dev/DevScenes.h"
#include "app/dev/PlayDriver.h"
#include "app/dev/PrintCatalogue.h"
#include "app/dev/ShowBoard.h"
#include "app/dev/ShowViewDriver.h"
#include "app/dev/UiDemo.h"
#include "app/launch/FirstScene.h"
#include "app/launch/GameManager.h"
#include "app/launch/LaunchRecords.h"
#include "app/launch/Splash.h"
#include "app/launch/StartupReport.h"
#include "app/setup/GameSetup.h"
#include "app/setup/ServiceSettings.h"
#include "app/startup/BackendStartup.h"
#include "core/config/CoreOptions.h"
#include "engine/app/DataFolder.h"
#include "engine/app/LaunchOptions.h"
#include "engine/app/Runtime.h"
#include "engine/app/StartupTimeline.h"
#include "engine/app/Window.h"
#include "engine/base/Clock.h"
#include "engine/base/FrameHooks.h"
#include "engine/base/ServiceRegistry.h"
#include "engine/services/LocalNotifications.h"
#include "gameplay/ports/IAdsPlayController.h"
#include "gameplay/ports/IBoardAnalytics.h"
#include "gameplay/ports/IPlayAnalytics.h"
#include "gameplay/ports/IPlayViews.h"
#include "gameplay/ports/IPopUpViews.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/OverlayGui.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiSystem.h"
#include "gameplay/data/DataManager.h"
#include "sdk/launch/GameSetupConfig.h"
#include "sdk/network/BackendSettings.h"
#include "sdk/remote/ZovConfigCache.h"
#include "ui/UiComponents.h"
#include "ui/dialogs/VibrationSetting.h"
#include "ui/ports/IHomeAnalytics.h"
#include "ui/window/WindowPlayViews.h"
#include "ui/window/WindowPopUpViews.h"

namespace {

void DefineOptions() {
  eng::DefineEngineOptions();
  eng::DefineWindowOptions();
  DefineCoreOptions();
  PrintCatalogue::DefineOptions();
  StartupReport::DefineOptions();
  ShowBoard::DefineOptions();
  UiDemo::DefineOptions();
  PlayDriver::DefineOptions();
  AnalyticsStartup::DefineOptions();
  ShowViewDriver::DefineOptions();
  BackendStartup::DefineOptions();
  DebugStartup::DefineOptions();
  AdsStartup::DefineOptions();
  DevScenes::DefineOptions();
}

// The SDK set-up: every outside service once, in its order. The launch screen
// starts it; developer runs start it at once.
void StartSdkSetup() {
  AdsStartup::InstallStandIn();
  GameSetup::StartSetup();
}

// The developer runs own the screen: no launch screen; the main pack, the
// launch times and the catalogue downloads start at once.
bool DeveloperRun() {
  return PlayDriver::Requested() || ShowViewDriver::Requested() || PrintCatalogue::Requested() ||
         DevScenes::Requested();
}

int Refuse(const std::string& message, int exitCode) {
  std::fprintf(stderr, "pixolet: %s\n", message.c_str());
  return exitCode;
}

}  // namespace

void StartupShell::RegisterServices() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  // The switches before login: the back-end client's configuration cache.
  eng::ServiceRegistry::Register<IRemoteSwitchDefaults>(&ZovClient::ZovConfigCache::Instance());
  // The play events: the game's event catalogue and the logger events.
  static BoardAnalytics boardAnalytics;
  static PlayAnalytics playAnalytics;
  eng::ServiceRegistry::Register<IBoardAnalytics>(&boardAnalytics);
  eng::ServiceRegistry::Register<IPlayAnalytics>(&playAnalytics);
  static ScreenAnalytics screenAnalytics;
  eng::ServiceRegistry::Register<IScreenAnalytics>(&screenAnalytics);
  static HomeAnalytics homeAnalytics;
  eng::ServiceRegistry::Register<IHomeAnalytics>(&homeAnalytics);
  // The screens: views open, stack and close through the window manager.
  UiComponents::RegisterAll();
  static WindowPlayViews playViews;
  static WindowPopUpViews popUpViews;
  eng::ServiceRegistry::Register<IPlayViews>(&playViews);
  eng::ServiceRegistry::Register<IPopUpViews>(&popUpViews);
  // Adverts: the one controller; it starts loading once the advert SDK is initialised.
  eng::ServiceRegistry::Register<IAdsPlayController>(&AdsPlayController::Instance());
  static TrackerAdSdkEvents adSdkEvents;
  eng::ServiceRegistry::Register<IAdSdkEventTracker>(&adSdkEvents);
}

void StartupShell::InstallFrameSystems() {
  // Frame hooks after the window's: touches and gestures, the interface events
  // they make, then physics sees tools moved by them.
  eng::Input::Get().Install();
  eng::UiEventSystem::Get().Install();
  eng::PhysicsWorld::Get().InstallFrameHook();
  eng::UiSystem::Get().Install();
  // The immediate-mode overlay (the frame-rate box) over the canvases.
  eng::OverlayGui::Get().Install();
}

int StartupShell::Run(int argc, char** argv) {
  eng::StartupTimeline::Mark("main");
  auto& options = eng::LaunchOptions::Get();
  DefineOptions();
  std::string error;
  if (!options.Parse(argc, argv, error)) return Refuse(error + " (try --help)", 2);
  if (options.Has("--help")) {
    std::fputs(options.HelpText("pixolet").c_str(), stdout);
    return 0;
  }

  // The engine: configuration, clock, store, then the window or the null backend.
  const std::string binaryDir = std::filesystem::absolute(argv[0]).parent_path().string();
  eng::RuntimeConfig config;
  if (!eng::ConfigFromOptions(binaryDir, config, error)) return Refuse(error, 2);
  if (!eng::PrepareDataFolder(config.dataDir, error)) return Refuse(error, eng::kDataFolderExitCode);
  if (!ApplyCoreOptions(config, error)) return Refuse(error, 2);
  if (!BackendStartup::CheckOptions(error)) return Refuse(error, 2);
  if (!AdsStartup::CheckOptions(error)) return Refuse(error, 2);
  auto& runtime = eng::Runtime::Get();
  runtime.Init(config);
  if (!eng::StartVideo(config, &error)) {
    return Refuse("no window (" + error + "); --headless runs without one", 1);
  }
  // Headless, nothing reads the null backend's record of each draw: skip it.
  if (auto* null = eng::RenderSystem::Get().Null()) null->SetRecording(false);
  RegisterServices();
  VibrationSetting::Apply();
  if (auto picture = options.Value("--show-board")) {
    return ShowBoard::Run(*picture, options.ValueOr("--screenshot", ""));
  }
  if (UiDemo::Requested()) {
    return UiDemo::Run(options.ValueOr("--screenshot", ""), options.ValueOr("--layout-dump", ""));
  }

  InstallFrameSystems();
  // The outside services' settings first: the debug tools read the set-up's debug mode.
  ServiceSettings::ApplyOnce(config);
  DebugStartup::Begin(config);

  StartCoreServices();
  // The notification stand-in logs what has come due.
  eng::FrameHooks::Get().AddFrameBegin([] { eng::LocalNotifications::Service().Update(); });

  if (!DeveloperRun()) {
    // The launcher, the launch screen and the home screen, as a player starts.
    Splash::SetServices({.startSetup = [] { StartSdkSetup(); }});
    FirstScene::Load();
    eng::StartupTimeline::Mark("first scene");
    StartupReport::Watch(options.ValueOr("--screenshot", ""), options.ValueOr("--layout-dump", ""));
    return runtime.Run();
  }
  AnalyticsStartup::Begin();
  StartSdkSetup();
  FirstScene::RegisterComponents();
  GameManager::Instance().InitGameManager();
  GameManager::Instance().OnStartAppLoading();
  LaunchRecords::WriteFirstLaunchTime(eng::Clock::Get().LocalWallSeconds());
  LaunchRecords::WriteLastLaunchTime(eng::Clock::Get().LocalWallSeconds());
  DataManager::Instance().InitDataManager();
  if (PrintCatalogue::Requested()) PrintCatalogue::Begin();
  if (PlayDriver::Requested() && !PlayDriver::Begin(&error)) return Refuse(error, 2);
  if (ShowViewDriver::Requested() && !ShowViewDriver::Begin(&error)) return Refuse(error, 2);
  if (DevScenes::Requested() && !DevScenes::Begin(&error)) return Refuse(error, 2);
  return runtime.Run();
}
