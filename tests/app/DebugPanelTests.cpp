// The debug-options panel end to end: a windowed debug run with --debug-panel
// draws the panel over the play screen; the layout dump says where, and the
// screenshot shows the panel's dark window there and the game elsewhere.
// Outside debug runs there is no panel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/PngCodec.h"
#include "engine/json/JsonBinding.h"
#include "tests/GameRun.h"

namespace fs = std::filesystem;

namespace {

using game_run::ReadFile;

class DebugPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    binary_ = game_run::GameBinary();
    if (!fs::exists(binary_)) GTEST_SKIP() << "build the pixolet target first (" << binary_ << ")";
    dir_ = fs::temp_directory_path() /
           ("pixolet_debugpanel_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
            "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // SDL's off-screen driver, else a virtual X server; false when neither opens a window.
  bool RunWindowed(const std::string& args, std::string& err) {
    const game_run::WindowedRun run =
        game_run::RunGameWindowed("--data-dir '" + (dir_ / "data").string() + "' " + args, dir_);
    err = run.noWindow ? run.tried : run.err;
    if (run.noWindow) return false;
    EXPECT_EQ(run.code, 0) << err;
    return true;
  }

  fs::path binary_, dir_;
};

struct Share {
  int dark = 0, bluish = 0, total = 0;
};

TEST_F(DebugPanel, ThePanelIsDrawnOverThePlayScreenWhereTheDumpSays) {
  const fs::path shot = dir_ / "panel.png", dump = dir_ / "panel.json";
  std::string err;
  if (!RunWindowed("--debug --fake-clock --play heart0101 --debug-panel --frames 120 --screenshot '" + shot.string() +
                       "' --layout-dump '" + dump.string() + "'",
                   err)) {
    GTEST_SKIP() << "no window here: " << err;
  }
  const auto json = eng::json::Json::parse(ReadFile(dump), nullptr, false);
  ASSERT_FALSE(json.is_discarded()) << "no layout dump";
  const eng::json::Json* panel = nullptr;
  for (const auto& e : json["elements"]) {
    if (e["path"] == "DebugOptionsPanel") panel = &e;
  }
  ASSERT_NE(panel, nullptr);
  const float px = (*panel)["rect"][0], py = (*panel)["rect"][1], pw = (*panel)["rect"][2], ph = (*panel)["rect"][3];
  ASSERT_GT(pw, 100.0f);
  ASSERT_GT(ph, 100.0f);

  const std::string png = ReadFile(shot);
  eng::RgbaImage image;
  ASSERT_TRUE(eng::PngCodec::Decode(reinterpret_cast<const uint8_t*>(png.data()), png.size(), image));
  Share inside, outside;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const size_t i = (static_cast<size_t>(y) * image.width + x) * 4;
      const int r = image.rgba[i], g = image.rgba[i + 1], b = image.rgba[i + 2];
      Share& s = (x >= px && x < px + pw && y >= py && y < py + ph) ? inside : outside;
      ++s.total;
      s.dark += (r < 45 && g < 45 && b < 45) ? 1 : 0;
      s.bluish += (b > r + 50 && b > g + 10) ? 1 : 0;  // headers, boxes and sliders
    }
  }
  ASSERT_GT(inside.total, 0);
  ASSERT_GT(outside.total, 0);
  // The panel's window is dark with blue controls; the game around it is not.
  EXPECT_GT(inside.dark * 2, inside.total) << "dark " << inside.dark << " of " << inside.total;
  EXPECT_GT(inside.bluish, 200) << "no header, box or slider";
  EXPECT_LT(outside.dark * 4, outside.total) << "dark " << outside.dark << " of " << outside.total;
}

TEST_F(DebugPanel, OutsideDebugRunsThereIsNoPanel) {
  const fs::path dump = dir_ / "plain.json";
  std::string err;
  if (!RunWindowed("--fake-clock --play heart0101 --debug-panel --frames 30 --layout-dump '" + dump.string() + "'",
                   err)) {
    GTEST_SKIP() << "no window here: " << err;
  }
  EXPECT_FALSE(fs::exists(dump)) << "the panel's writer runs in debug runs only";
  EXPECT_EQ(ReadFile(dump).find("DebugOptionsPanel"), std::string::npos);
}

}  // namespace
