// pixolet: the game binary.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/dev/PlayDriver.h"
#include "core/config/CoreOptions.h"
#include "core/content/MainPackStartup.h"
#include "engine/app/DataFolder.h"
#include "engine/app/LaunchOptions.h"
#include "engine/app/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/app/Window.h"
#include "gameplay/data/CatalogueStartup.h"
#include "gameplay/scene/ShowBoard.h"

// Brings the engine up step by step and then hands over to the runtime loop. It returns 2 for bad
// options or a play driver that cannot begin, kDataFolderExitCode for the data folder, and 1 when
// video cannot start.
int main(int argc, char** argv) {
  auto& options = eng::LaunchOptions::Get();
  // The options are all defined before Parse, which checks the command line against them, and
  // before the help text is made from them.
  eng::DefineEngineOptions();
  eng::DefineWindowOptions();
  DefineCoreOptions();
  CatalogueStartup::DefineOptions();
  ShowBoard::DefineOptions();
  PlayDriver::DefineOptions();

  std::string error;
  if (!options.Parse(argc, argv, error)) {
    std::fprintf(stderr, "pixolet: %s (try --help)\n", error.c_str());
    return 2;
  }
  // Answered before a data folder is prepared or a window opened, so asking for help leaves
  // neither behind.
  if (options.Has("--help")) {
    std::fputs(options.HelpText("pixolet").c_str(), stdout);
    return 0;
  }
  // A relative argv[0] is resolved against the current directory: "bin/pixolet" started in
  // "/games" gives "/games/bin".
  std::string binaryDir = std::filesystem::absolute(argv[0]).parent_path().string();
  eng::RuntimeConfig config;
  if (!eng::ConfigFromOptions(binaryDir, config, error)) {
    std::fprintf(stderr, "pixolet: %s\n", error.c_str());
    return 2;
  }
  if (!eng::PrepareDataFolder(config.dataDir, error)) {
    std::fprintf(stderr, "pixolet: %s\n", error.c_str());
    return eng::kDataFolderExitCode;
  }
  if (!ApplyCoreOptions(config, error)) {
    std::fprintf(stderr, "pixolet: %s\n", error.c_str());
    return 2;
  }
  auto& runtime = eng::Runtime::Get();
  runtime.Init(config);
  if (!eng::StartVideo(config, &error)) {
    std::fprintf(stderr, "pixolet: no window (%s); --headless runs without one\n", error.c_str());
    return 1;
  }
  // Headless, nothing reads the null backend's record of each draw: skip it.
  if (auto* null = eng::RenderSystem::Get().Null()) null->SetRecording(false);
  // Returns before input, physics, the core services and the main pack are started, so code run
  // for a board picture cannot count on the set-up below.
  if (auto picture = options.Value("--show-board")) {
    return ShowBoard::Run(*picture, options.ValueOr("--screenshot", ""));
  }
  // After the window's hook: touches and gestures, then physics sees tools moved by them.
  eng::Input::Get().Install();
  eng::PhysicsWorld::Get().InstallFrameHook();
  StartCoreServices();
  MainPackStartup::Begin();
  // Launch records and the catalogue downloads, until the launch screen does this.
  CatalogueStartup::Begin();
  // Begin is called only when a drive was requested, and a failure ends the program before the
  // loop has run a frame.
  if (PlayDriver::Requested() && !PlayDriver::Begin(&error)) {
    std::fprintf(stderr, "pixolet: %s\n", error.c_str());
    return 2;
  }
  // The loop's result becomes the exit code of the process.
  return runtime.Run();
}
