#pragma once
// A fresh world, fake clock and settings store in a temporary folder per test.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/config/Env.h"
#include "core/config/Global.h"
#include "core/config/ReleaseModeTool.h"
#include "core/thread/MainThreadDispatcher.h"
#include "engine/app/Runtime.h"
#include "engine/base/Clock.h"
#include "engine/base/ServiceRegistry.h"
#include "engine/bus/MessageBus.h"
#include "engine/scene/World.h"
#include "engine/step/Step.h"
#include "engine/store/KeyValueStore.h"

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("pixolet_core_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
            std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    eng::World::Get().Clear();
    eng::StepScheduler::Get().Clear();
    eng::Clock::Get().Reset();
    eng::Clock::Get().UseFakeClock(true);
    eng::Clock::Get().SetTimeScale(1);
    MainThreadDispatcher::ClearQueues();
    ASSERT_TRUE(eng::KeyValueStore::Get().Open(StoreFile()));
    eng::ServiceRegistry::Reset();
    ResetRun();
    Env::SetFolders(dir_.string(), (dir_ / "content").string());
  }
  void TearDown() override {
    eng::World::Get().Clear();
    eng::StepScheduler::Get().Clear();
    MainThreadDispatcher::ClearQueues();
    eng::KeyValueStore::Get().Close();
    std::filesystem::remove_all(dir_);
  }
  static void ResetRun() {
    Global::ResetRunState();
    Env::ResetRunState();
    ReleaseModeTool::ResetRunState();
  }
  // Saves and closes the store, forgets this run's cached values and reopens it.
  void Restart() {
    eng::KeyValueStore::Get().Close();
    eng::World::Get().Clear();
    eng::StepScheduler::Get().Clear();
    ResetRun();
    ASSERT_TRUE(eng::KeyValueStore::Get().Open(StoreFile()));
  }
  std::string StoreFile() const { return (dir_ / "settings.db").string(); }
  // The store file as a process started after a kill would read it: only what
  // was saved, with the process store left open and unsaved.
  std::unique_ptr<eng::KeyValueStore> OnDisk() const {
    auto disk = std::make_unique<eng::KeyValueStore>();
    EXPECT_TRUE(disk->Open(StoreFile()));
    return disk;
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) eng::Runtime::Get().RunFrame();
  }
  std::filesystem::path dir_;
};

// A switches record that differs from the defaults only in its online version.
inline ZovClient::ZovSwitcherConfig SwitchesWithVersion(const std::string& version) {
  ZovClient::ZovSwitcherConfig c;
  c.onlineVersion = version;
  return c;
}
