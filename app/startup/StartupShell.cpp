#include "app/startup/StartupShell.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/analytics/AnalyticsStartup.h"
#include "app/analytics/BoardAnalytics.h"
#include "app/analytics/PlayAnalytics.h"
#include "app/dev/PlayDriver.h"
#include "app/dev/ShowBoard.h"
#include "app/startup/BackendStartup.h"
#include "app/startup/CatalogueStartup.h"
#include "app/startup/MainPackStartup.h"
#include "core/config/CoreOptions.h"
#include "engine/app/LaunchOptions.h"
#include "engine/app/Runtime.h"
#include "engine/app/Window.h"
#include "engine/base/ServiceRegistry.h"
#include "gameplay/ports/IBoardAnalytics.h"
#include "gameplay/ports/IPlayAnalytics.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderSystem.h"
#include "sdk/remote/ZovConfigCache.h"

namespace {

void DefineOptions() {
  eng::DefineEngineOptions();
  eng::DefineWindowOptions();
  DefineCoreOptions();
  CatalogueStartup::DefineOptions();
  ShowBoard::DefineOptions();
  PlayDriver::DefineOptions();
  AnalyticsStartup::DefineOptions();
  BackendStartup::DefineOptions();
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
}

int StartupShell::Run(int argc, char** argv) {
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
  if (!ApplyCoreOptions(config, error)) return Refuse(error, 2);
  if (!BackendStartup::CheckOptions(error)) return Refuse(error, 2);
  auto& runtime = eng::Runtime::Get();
  runtime.Init(config);
  if (!eng::StartVideo(config, &error)) {
    return Refuse("no window (" + error + "); --headless runs without one", 1);
  }
  // Headless, nothing reads the null backend's record of each draw: skip it.
  if (auto* null = eng::RenderSystem::Get().Null()) null->SetRecording(false);
  RegisterServices();
  if (auto picture = options.Value("--show-board")) {
    return ShowBoard::Run(*picture, options.ValueOr("--screenshot", ""));
  }

  // Frame hooks after the window's: touches and gestures, then physics sees
  // tools moved by them.
  eng::Input::Get().Install();
  eng::PhysicsWorld::Get().InstallFrameHook();

  // The start-up steps in launch order; the analytics sinks and the logger
  // events first, until the launcher does this.
  AnalyticsStartup::Begin();
  StartCoreServices();
  // The client name and the launch login, until the SDK set-up does this.
  BackendStartup::Begin(config);
  MainPackStartup::Begin();
  // Launch records and the catalogue downloads, until the launch screen does this.
  CatalogueStartup::Begin();
  if (PlayDriver::Requested() && !PlayDriver::Begin(&error)) return Refuse(error, 2);
  return runtime.Run();
}
