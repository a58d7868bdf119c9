// pixolet: the game binary.
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/config/CoreOptions.h"
#include "core/content/MainPackStartup.h"
#include "engine/app/LaunchOptions.h"
#include "engine/app/Runtime.h"
#include "engine/app/Window.h"

int main(int argc, char** argv) {
  auto& options = eng::LaunchOptions::Get();
  eng::DefineEngineOptions();
  eng::DefineWindowOptions();
  DefineCoreOptions();

  std::string error;
  if (!options.Parse(argc, argv, error)) {
    std::fprintf(stderr, "pixolet: %s (try --help)\n", error.c_str());
    return 2;
  }
  if (options.Has("--help")) {
    std::fputs(options.HelpText("pixolet").c_str(), stdout);
    return 0;
  }
  std::string binaryDir = std::filesystem::absolute(argv[0]).parent_path().string();
  eng::RuntimeConfig config;
  if (!eng::ConfigFromOptions(binaryDir, config, error)) {
    std::fprintf(stderr, "pixolet: %s\n", error.c_str());
    return 2;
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
  StartCoreServices();
  MainPackStartup::Begin();
  return runtime.Run();
}
