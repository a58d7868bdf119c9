#pragma once
// The frame loop. One frame: before-frame hooks (transfers settle in a
// fake-clock run), clock, main-thread queue, frame-begin hooks (input,
// physics), start pass, update pass, steps, after-update pass, render hooks,
// end-of-frame steps, end-of-frame pass (deferred destruction). The hooks are
// FrameHooks, installed by the start-up shell.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace eng {

struct RuntimeConfig {
  bool headless = true;
  int64_t frames = -1;  // < 0: until quit
  bool fakeClock = false;
  int fakeYear = 0, fakeMonth = 0, fakeDay = 0;  // 0: no fake date
  std::string dataDir;
  std::string contentDir;
  bool debug = false;
  LogLevel logLevel = LogLevel::Off;
};

// Reads the kernel's options; false with a message when one is malformed.
bool ConfigFromOptions(const std::string& binaryDir, RuntimeConfig& out, std::string& error);
// The range --frames and --fake-date accept.
constexpr int64_t kMaxFrames = 2147483647;
constexpr int kMinFakeYear = 1970, kMaxFakeYear = 2099;

class Runtime {
 public:
  static Runtime& Get();

  void Init(const RuntimeConfig& config);
  const RuntimeConfig& Config() const { return config_; }

  void RunFrame();
  // Runs until quit or the configured frame count; returns the exit code.
  int Run();
  void RequestQuit(int exitCode = 0);
  bool QuitRequested() const { return quit_; }
  int ExitCode() const { return exitCode_; }
  // Delivers quit to every component and hook, then clears the world.
  void Shutdown();

  void SetPaused(bool paused);
  void SetFocused(bool focused);
  bool IsPaused() const { return paused_; }

  // Forgets every frame hook (FrameHooks) and the store's save hooks (tests).
  void ClearHooks();

  // The settings store's file in the data folder; Init opens it.
  static constexpr const char* kSettingsFileName = "settings.db";

 private:
  Runtime() = default;
  RuntimeConfig config_;
  bool quit_ = false;
  bool paused_ = false;
  bool shutDown_ = false;
  bool storeHooked_ = false;
  int exitCode_ = 0;
  int64_t framesRun_ = 0;
};

}  // namespace eng
