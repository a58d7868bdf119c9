#pragma once
// The fresh start every gameplay fixture makes: an empty world, steps, tweens,
// bus and drawing, a fake clock at frame 0, the run state forgotten, and a
// settings store in a temporary folder of the test's own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "core/config/Env.h"
#include "core/config/Global.h"
#include "engine/base/Clock.h"
#include "engine/bus/MessageBus.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/step/Step.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/TweenEngine.h"

namespace gameplay_test {

// prefix_Suite_Test_pid under the system's temporary folder.
inline std::filesystem::path TestFolder(const std::string& prefix) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::filesystem::temp_directory_path() / (prefix + "_" + info->test_suite_name() + "_" + info->name() + "_" +
                                                   std::to_string(::getpid()));
}

// False when the settings store in dir cannot be opened.
inline bool StartWorld(const std::filesystem::path& dir) {
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  eng::World::Get().Clear();
  eng::StepScheduler::Get().Clear();
  eng::TweenEngine::Get().Reset();
  eng::MessageBus::Get().Clear();
  eng::RenderSystem::Get().ResetForTests();
  eng::Clock::Get().Reset();
  eng::Clock::Get().UseFakeClock(true);
  eng::Clock::Get().SetTimeScale(1);
  const bool opened = eng::KeyValueStore::Get().Open((dir / "settings.db").string());
  Global::ResetRunState();
  Env::ResetRunState();
  return opened;
}

inline void EndWorld(const std::filesystem::path& dir) {
  eng::TweenEngine::Get().Reset();
  eng::MessageBus::Get().Clear();
  eng::World::Get().Clear();
  eng::StepScheduler::Get().Clear();
  eng::KeyValueStore::Get().Close();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace gameplay_test
