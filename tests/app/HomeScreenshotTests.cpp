// The home screen drawn by the game binary from a seeded data folder: a week
// after the first launch, two finished pictures, and a day's order that puts a
// finished, an unfinished, a new and two advert pictures first. The layout dump
// names the cells; the screenshot shows the finished icon, the badges in their
// colours and the selected category in its blue.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/settings/LocalSetting.h"
#include "core/util/CivilDays.h"
#include "engine/app/Runtime.h"
#include "engine/assets/PngCodec.h"
#include "engine/store/KeyValueStore.h"
#include "tests/GameRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using game_run::ReadFile;

// The first cells in order: finished, finished, new, advert (new too), advert (new too), unfinished.
const char* kOrder[] = {"heart0101", "cat0112", "star1228", "castle1231", "whale0103", "fish0203"};

class HomeScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("pixolet_home_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
    Seed();
  }
  // A failed run keeps its folder (screenshot, dump, log) for a look.
  void TearDown() override {
    if (HasFailure()) {
      std::printf("kept %s\n", dir_.c_str());
      return;
    }
    fs::remove_all(dir_);
  }

  void Seed() {
    ASSERT_TRUE(eng::KeyValueStore::Get().Open((dir_ / "data" / eng::Runtime::kSettingsFileName).string()));
    // Launch records are local wall seconds; the run's date is 2026-12-31 (day 365).
    const int64_t firstLaunch = (DaysFromCivil(2026, 12, 24) * 86400) + 12 * 3600;
    LocalSetting::SetString("FistLaunchTime", std::to_string(firstLaunch));
    LocalSetting::SetInt("lastDay", 365);
    // The whole order: pictures it leaves out would come first.
    std::vector<std::string> order(std::begin(kOrder), std::end(kOrder));
    const json catalogue =
        json::parse(ReadFile(fs::path(PIXOLET_SOURCE_DIR) / "content/catalogue/GameAssets1_V4.json"), nullptr, false);
    ASSERT_TRUE(catalogue.is_object());
    for (const auto& [category, list] : catalogue["Res"].items()) {
      for (const json& p : list) {
        const std::string id = p.value("metaId", "");
        if (std::find(order.begin(), order.end(), id) == order.end()) order.push_back(id);
      }
    }
    LocalSetting::SetStringArray("AllOrder", order);
    LocalSetting::SetBool("heart0101GetReward", true);
    LocalSetting::SetBool("cat0112GetReward", true);
    // No rating prompt over the screen.
    LocalSetting::SetBool("RateUs", true);
    LocalSetting::Save();
    eng::KeyValueStore::Get().Close();
  }

  game_run::WindowedRun RunWindowed() {
    return game_run::RunGameWindowed("--fake-clock --fake-date 20261231 --data-dir '" + (dir_ / "data").string() +
                                         "' --show-view MainMenuView --screenshot '" + (dir_ / "home.png").string() +
                                         "' --layout-dump '" + (dir_ / "home.json").string() + "'",
                                     dir_);
  }

  fs::path dir_;
};

TEST_F(HomeScreenshotTest, TheCellsShowTheirIconsAndBadgesInTheKitsColours) {
  const game_run::WindowedRun run = RunWindowed();
  if (run.noWindow) GTEST_SKIP() << "no OpenGL here: " << run.tried;
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  const json dump = json::parse(ReadFile(dir_ / "home.json"), nullptr, false);
  ASSERT_TRUE(dump.is_object());
  const std::string bytes = ReadFile(dir_ / "home.png");
  eng::RgbaImage image;
  ASSERT_TRUE(eng::PngCodec::Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image));

  const std::string grid = "Window(Normal)/MainMenuView/HomePage/HomeGameListView/Content/";
  auto element = [&dump](const std::string& path) -> const json* {
    for (const json& e : dump["elements"]) {
      if (e.value("path", "") == path && e.value("shown", false)) return &e;
    }
    return nullptr;
  };
  auto pixel = [&image](int x, int y) {
    const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  // The dump's colours are "#RRGGBBAA".
  auto channels = [](const json& colour) {
    const std::string hex = colour.is_string() ? colour.get<std::string>() : "";
    std::array<int, 4> c{-1, -1, -1, -1};
    if (hex.size() != 9 || hex[0] != '#') return c;
    for (int i = 0; i < 4; ++i) c[i] = std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16);
    return c;
  };
  auto near = [&channels](std::array<int, 3> got, const json& colour) {
    const auto want = channels(colour);
    for (int i = 0; i < 3; ++i) {
      if (std::abs(got[i] - want[i]) > 6) return false;
    }
    return true;
  };

  // The finished icon is a picture (the mat and several colours of its own, where
  // a missing or placeholder image gives one to three), with no question mark over it.
  const json* icon = element(grid + "0/Frame/icon");
  ASSERT_TRUE(icon) << "no finished icon in the dump";
  const json& r = (*icon)["rect"];
  std::set<int> colours;
  for (int y = r[1].get<int>(); y < r[1].get<int>() + r[3].get<int>(); y += 3) {
    for (int x = r[0].get<int>(); x < r[0].get<int>() + r[2].get<int>(); x += 3) {
      const auto p = pixel(x, y);
      colours.insert((p[0] << 16) | (p[1] << 8) | p[2]);
    }
  }
  EXPECT_GT(colours.size(), 3u);
  EXPECT_FALSE(element(grid + "0/questionView"));

  // Badges in their colours, sampled just inside their left edge (each wholly in
  // sight; the bottom row's badges may lie under the grid's lower edge).
  struct Badge {
    int cell;
    const char* node;
  };
  for (const Badge b : {Badge{2, "questionView"}, Badge{2, "newView"}, Badge{3, "adView"}, Badge{3, "questionView"},
                        Badge{4, "adView"}}) {
    const std::string path = grid + std::to_string(b.cell) + "/" + b.node;
    SCOPED_TRACE(path);
    const json* e = element(path);
    ASSERT_TRUE(e);
    const json& rect = (*e)["rect"];
    ASSERT_TRUE(e->contains("visible"));
    ASSERT_NEAR((*e)["visible"][3].get<float>(), rect[3].get<float>(), 0.5f) << "not wholly in sight";
    const auto got = pixel(rect[0].get<int>() + 10, rect[1].get<int>() + rect[3].get<int>() / 2);
    EXPECT_TRUE(near(got, (*e)["color"])) << got[0] << "," << got[1] << "," << got[2];
  }
  EXPECT_FALSE(element(grid + "0/newView"));
  EXPECT_TRUE(element(grid + "5/questionView"));
  EXPECT_FALSE(element(grid + "5/adView"));

  // The grid clips its cells, and no part of a cell left in sight lies under
  // the continue button.
  const json* button = element("Window(Normal)/MainMenuView/HomePage/ContinueBar/ContinueButton");
  ASSERT_TRUE(button);
  const json& b = (*button)["rect"];
  int cells = 0;
  for (const json& e : dump["elements"]) {
    const std::string path = e.value("path", "");
    if (path.rfind(grid, 0) != 0 || !e.value("shown", false)) continue;
    ++cells;
    ASSERT_TRUE(e.contains("visible")) << path << " is not under the grid's mask";
    const json& v = e["visible"];
    if (v[2].get<float>() <= 0 || v[3].get<float>() <= 0) continue;
    const bool apart = v[0].get<float>() + v[2].get<float>() <= b[0].get<float>() ||
                       b[0].get<float>() + b[2].get<float>() <= v[0].get<float>() ||
                       v[1].get<float>() + v[3].get<float>() <= b[1].get<float>() ||
                       b[1].get<float>() + b[3].get<float>() <= v[1].get<float>();
    EXPECT_TRUE(apart) << path << " shows under the continue button";
  }
  EXPECT_GT(cells, 0);

  // The selected category's name in blue.
  bool selected = false;
  for (const json& e : dump["elements"]) {
    const std::string path = e.value("path", "");
    if (path.find("CategoryListView/Content/") == std::string::npos || !e.value("shown", false)) continue;
    if (e.value("text", "") != "全部") continue;
    selected = true;
    EXPECT_EQ(channels(e["color"]), (std::array<int, 4>{63, 153, 255, 255}));
  }
  EXPECT_TRUE(selected);
}

}  // namespace
