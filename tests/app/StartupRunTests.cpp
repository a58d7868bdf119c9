// A player's start of the game binary on a fresh data folder: past the launch
// screen it reaches home and says so on stdout; the launch records are kept,
// a second start reads as the second launch; with a window (offscreen) the
// layout dump taken at home shows the home screen and no launch screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/app/Runtime.h"
#include "engine/store/KeyValueStore.h"
#include "tests/GameRun.h"

namespace {

namespace fs = std::filesystem;

using game_run::ReadFile;

class StartupRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("pixolet_startup_run_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
            "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (HasFailure()) {
      std::printf("kept %s\n", dir_.c_str());
      return;
    }
    fs::remove_all(dir_);
  }
  std::string DataArgument() const { return " --data-dir '" + (dir_ / "data").string() + "'"; }
  // Runs the binary headless; stdout, then stderr, in *out.
  int Run(const std::string& args, std::string* out) {
    const game_run::GameOutput run = game_run::RunGame("", args + DataArgument(), dir_);
    *out = run.out + run.err;
    return run.code;
  }
  // The frame of "startup home=MainMenuView frame=<n>", or -1.
  static long HomeFrame(const std::string& out) {
    std::smatch m;
    static const std::regex line("startup home=MainMenuView frame=([0-9]+)\n");
    return std::regex_search(out, m, line) ? std::stol(m[1]) : -1;
  }
  std::unique_ptr<eng::KeyValueStore> Settings() const {
    auto store = std::make_unique<eng::KeyValueStore>();
    EXPECT_TRUE(store->Open((dir_ / "data" / eng::Runtime::kSettingsFileName).string()));
    return store;
  }
  fs::path dir_;
};

TEST_F(StartupRunTest, AFreshStartReachesHomeAndASecondStartReadsAsTheSecondLaunch) {
  std::string out;
  ASSERT_EQ(Run("--headless --fake-clock --frames 600", &out), 0) << out;
  const long first = HomeFrame(out);
  ASSERT_GT(first, 0) << out;
  EXPECT_LT(first, 600);
  EXPECT_EQ(out.find("startup home="), out.rfind("startup home=")) << "said once";
  std::string firstLaunchTime;
  {
    auto settings = Settings();
    EXPECT_EQ(settings->GetInt("PlayerFirstLaunch", 0), 1);
    EXPECT_FALSE(settings->Has("PlayerSecondLaunch"));
    firstLaunchTime = settings->GetString("FistLaunchTime", "");
    EXPECT_FALSE(firstLaunchTime.empty());
    EXPECT_TRUE(settings->Has("LastLaunchTime"));
  }
  // The login ended (no back end here), so the week's reminders were sent.
  const std::string calls = ReadFile(dir_ / "data" / "services" / "notifications.jsonl");
  for (int id = 100; id <= 106; ++id) {
    EXPECT_NE(calls.find("{\"call\":\"Send\",\"args\":{\"id\":" + std::to_string(id) + ","), std::string::npos)
        << id << "\n" << calls;
  }

  ASSERT_EQ(Run("--headless --fake-clock --frames 600", &out), 0) << out;
  EXPECT_GT(HomeFrame(out), 0) << out;
  auto settings = Settings();
  EXPECT_EQ(settings->GetInt("PlayerSecondLaunch", 0), 1);
  EXPECT_EQ(settings->GetString("FistLaunchTime", ""), firstLaunchTime);
}

TEST_F(StartupRunTest, TheHomeScreensLayoutDumpHasNoLaunchScreenLeft) {
  const std::string args = "--fake-clock --frames 1200 --layout-dump '" + (dir_ / "home.json").string() +
                           "' --screenshot '" + (dir_ / "home.png").string() + "'";
  const game_run::WindowedRun run = game_run::RunGameWindowed(args + DataArgument(), dir_);
  if (run.noWindow) GTEST_SKIP() << "no OpenGL here: " << run.tried;
  const std::string out = run.out + run.err;
  ASSERT_EQ(run.code, 0) << out;
  EXPECT_GT(HomeFrame(out), 0) << out;
  const auto dump = nlohmann::json::parse(ReadFile(dir_ / "home.json"), nullptr, false);
  ASSERT_TRUE(dump.is_object());
  int home = 0;
  for (const auto& e : dump["elements"]) {
    const std::string path = e.value("path", "");
    EXPECT_EQ(path.find("Splash"), std::string::npos) << path;
    if (path.rfind("Window(Normal)/MainMenuView", 0) == 0 && e.value("shown", false)) ++home;
  }
  EXPECT_GT(home, 0);
  EXPECT_TRUE(fs::exists(dir_ / "home.png"));
}

}  // namespace
