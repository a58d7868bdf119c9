#pragma once
// Frame driving for the network tests: a fake clock, and real transfers allowed
// to settle between frames so a fast loop does not outrun the loopback server.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "engine/app/Runtime.h"
#include "engine/base/Clock.h"
#include "engine/base/MainThread.h"
#include "engine/net/HttpTransport.h"
#include "engine/scene/World.h"
#include "engine/step/Step.h"

namespace nettest {

inline std::filesystem::path MakeTempDir(const std::string& prefix) {
  std::random_device rd;
  auto dir = std::filesystem::temp_directory_path() / (prefix + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(dir);
  return dir;
}

inline void InitRuntime(const std::filesystem::path& dataDir, const std::filesystem::path& contentDir) {
  eng::RuntimeConfig config;
  config.headless = true;
  config.fakeClock = true;
  config.dataDir = dataDir.string();
  config.contentDir = contentDir.string();
  eng::Runtime::Get().Init(config);
}

inline void ResetRuntime() {
  eng::StepScheduler::Get().Clear();
  eng::World::Get().Clear();
  eng::MainThread::Drain();
}

// Frames until done() holds; each frame first waits for running transfers, and
// the whole pump gives up after maxWallSeconds of real time.
inline bool PumpUntil(const std::function<bool()>& done, int maxFrames = 900, double maxWallSeconds = 60.0) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxWallSeconds);
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    const double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0.0) break;
    eng::HttpTransport::Get().WaitIdle(std::min(3.0, left));
    eng::Runtime::Get().RunFrame();
  }
  return done();
}

// Plain frames: time moves on even while a transfer hangs.
inline void RunFrames(int count) {
  for (int i = 0; i < count; ++i) eng::Runtime::Get().RunFrame();
}

}  // namespace nettest
