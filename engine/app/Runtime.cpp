/*
 * Turns parsed options into a RuntimeConfig and drives the engine's shared systems through start,
 * frames and shutdown. ConfigFromOptions needs LaunchOptions already parsed, and Init comes before
 * Run or RunFrame. Run repeats RunFrame until quit_ is set, by RequestQuit or by the frame count,
 * then calls Shutdown itself and returns the exit code.
 */
#include "engine/app/Runtime.h"

#include <cstdlib>
#include <filesystem>

#include "engine/app/LaunchOptions.h"
#include "engine/app/StartupTimeline.h"
#include "engine/base/AppPaths.h"
#include "engine/base/FrameHooks.h"
#include "engine/base/Clock.h"
#include "engine/base/MainThread.h"
#include "engine/scene/World.h"
#include "engine/step/Step.h"
#include "engine/tween/TweenEngine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/store/KeyValueStore.h"

namespace eng {
namespace {

Logger& Log() {
  static Logger log = GetLogger("Runtime");
  return log;
}

// Environment variables that are set but empty count as unset, so the search goes on to the next
// choice and ends at the current folder.
std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/pixolet";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/pixolet";
  return (std::filesystem::current_path() / "pixolet-data").string();
}

}  // namespace

// Fields are filled in as the options are read, so after a failure out may hold a mix of new and
// old values.
bool ConfigFromOptions(const std::string& binaryDir, RuntimeConfig& out, std::string& error) {
  const auto& o = LaunchOptions::Get();
  out.headless = o.Has("--headless");
  out.fakeClock = o.Has("--fake-clock");
  out.debug = o.Has("--debug");
  if (auto frames = o.Value("--frames")) {
    if (!ParseWholeNumber(*frames, 0, kMaxFrames, out.frames)) {
      error = "--frames needs a whole number of frames from 0 to " + std::to_string(kMaxFrames) + ", not '" +
              *frames + "'";
      return false;
    }
  }
  if (auto date = o.Value("--fake-date")) {
    if (!ParseCalendarDate(*date, kMinFakeYear, kMaxFakeYear, out.fakeYear, out.fakeMonth, out.fakeDay)) {
      error = "--fake-date needs a real day as YYYYMMDD, from " + std::to_string(kMinFakeYear) + "0101 to " +
              std::to_string(kMaxFakeYear) + "1231, not '" + *date + "'";
      return false;
    }
  }
  out.dataDir = o.ValueOr("--data-dir", DefaultDataDir());
  out.contentDir = o.ValueOr("--content-dir", binaryDir + "/content");
  // The debug flag only chooses the starting level. An explicit --log-level is read afterwards and
  // wins, so --debug with --log-level error logs at error.
  out.logLevel = out.debug ? LogLevel::Info : LogLevel::Off;
  if (auto level = o.Value("--log-level")) {
    if (!ParseLogLevel(*level, out.logLevel)) {
      error = "--log-level needs info, warning, error, fatal or off, not '" + *level + "'";
      return false;
    }
  }
  return true;
}

Runtime& Runtime::Get() {
  // Allocated and never deleted, so no destructor runs at exit and code running during static
  // destruction can still reach it.
  static Runtime* runtime = new Runtime();
  return *runtime;
}

void Runtime::Init(const RuntimeConfig& config) {
  // The run state is reset here, so Init can start another run after a Shutdown. storeHooked_ is
  // deliberately left out of the reset, because hooks survive from one run to the next.
  config_ = config;
  AppPaths::Set(config.contentDir, config.dataDir);
  quit_ = false;
  shutDown_ = false;
  exitCode_ = 0;
  framesRun_ = 0;
  MainThread::MarkCurrent();
  SetLogLevel(config.logLevel);
  Clock& clock = Clock::Get();
  clock.Reset();
  clock.UseFakeClock(config.fakeClock);
  if (config.fakeYear) {
    clock.SetFakeDate(config.fakeYear, config.fakeMonth, config.fakeDay);
  } else {
    clock.ClearFakeDate();
  }
  // Silent until the first frame is up: a window opens the device after it
  // (RunFrame); headless runs and tests keep the recording backend.
  AudioSystem::Get().Open(false);
  // With an empty data folder name the settings store is not opened. A folder that cannot be
  // created is logged, and start-up goes on.
  if (!config.dataDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(config.dataDir, ec);
    if (ec) Log()->error("cannot create the data folder {}: {}", config.dataDir, ec.message());
    KeyValueStore::Get().Open((std::filesystem::path(config.dataDir) / kSettingsFileName).string());
    // Guards against installing the save hooks again on a repeated Init.
    if (!storeHooked_) {
      KeyValueStore::SaveOnPauseAndQuit();
      storeHooked_ = true;
    }
  }
  StartupTimeline::Mark("store");
}

void Runtime::RunFrame() {
  FrameHooks::Get().RunBeforeFrame();
  AudioSystem& audio = AudioSystem::Get();
  // Polled each frame while a device is being opened. The mark is set only on the frame where
  // Opening() turns false.
  if (audio.Opening()) {
    audio.TakeOpenedDevice();
    if (!audio.Opening()) StartupTimeline::Mark("audio");
  }
  Clock::Get().BeginFrame();
  MainThread::Drain();
  FrameHooks::Get().RunFrameBegin();
  World& world = World::Get();
  StepScheduler& steps = StepScheduler::Get();
  world.StartPass();
  world.UpdatePass();
  steps.FramePass();
  TweenEngine::Get().Update(Clock::Get().DeltaTime(), Clock::Get().UnscaledDeltaTime());
  world.AfterUpdatePass();
  FrameHooks::Get().RunRender();
  // The count rises only further down, so 0 here means the first frame's render hooks have just
  // finished.
  if (framesRun_ == 0) StartupTimeline::FrameShown();
  steps.EndOfFramePass();
  world.EndOfFramePass();
  ++framesRun_;
  // With 3 frames configured, the third one raises the count to 3 and ends the loop. A negative
  // setting never ends it.
  if (config_.frames >= 0 && framesRun_ >= config_.frames) quit_ = true;
}

int Runtime::Run() {
  while (!quit_) {
    RunFrame();
    // The sound device opens on a worker once the first frame shows (its
    // library and the drivers' probing cost tens of milliseconds; the music
    // starts much later, at home). Only the loop does it: Shutdown waits for it.
    if (framesRun_ == 1 && !config_.headless) AudioSystem::Get().OpenInBackground();
  }
  Shutdown();
  return exitCode_;
}

// Takes effect when the loop next tests quit_, so a frame in progress is completed. A zero code
// does not erase an earlier failure: a request with 3 followed by one with 0 exits with 3.
void Runtime::RequestQuit(int exitCode) {
  quit_ = true;
  if (exitCode != 0) exitCode_ = exitCode;
}

void Runtime::Shutdown() {
  // Makes a second call harmless, for instance a direct one after Run has already shut down.
  if (shutDown_) return;
  shutDown_ = true;
  // SDL's subsystems start and stop on one thread at a time: the window closes below.
  AudioSystem::Get().FinishOpening();
  // Components and hooks hear of the quit while the world, steps and tweens still exist. Steps and
  // tweens are dropped before the world, so none is left to act on objects being destroyed.
  World::Get().BroadcastQuit();
  FrameHooks::Get().RunQuit();
  StepScheduler::Get().Clear();
  TweenEngine::Get().Reset();
  World::Get().Clear();
  AudioSystem::Get().Close();
}

void Runtime::SetPaused(bool paused) {
  // Stored before the broadcasts, so a listener that asks IsPaused() gets the new state.
  paused_ = paused;
  World::Get().BroadcastPause(paused);
  FrameHooks::Get().RunPause(paused);
}

void Runtime::SetFocused(bool focused) { World::Get().BroadcastFocus(focused); }

void Runtime::ClearHooks() {
  FrameHooks::Get().Clear();
  // Reset together with the hooks; otherwise the next Init would believe the store's save hooks
  // were still installed and settings would not be saved on pause or quit.
  storeHooked_ = false;
}

}  // namespace eng
