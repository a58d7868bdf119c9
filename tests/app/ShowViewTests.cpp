// The game binary shows a kit view over the sample screen with --show-view:
// headless its layout dump places every element; in a window (SDL's off-screen
// driver, else xvfb-run) the screenshot has the kit's colours in the dialog,
// glyphs in its message and the sample screen dimmed behind it.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/PngCodec.h"
#include "tests/GameRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using game_run::ReadFile;

struct Shown : game_run::WindowedRun {
  json dump;
};

class ShowViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("pixolet_showview_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Headless unless windowed: then SDL's off-screen driver, else xvfb-run.
  Shown Show(const std::string& args, bool windowed = false) {
    Shown r;
    const fs::path dump = dir_ / "layout.json";
    fs::remove(dump);
    const std::string all = "--fake-clock --data-dir '" + (dir_ / "data").string() + "' " + args + " --layout-dump '" +
                            dump.string() + "'";
    if (windowed) {
      static_cast<game_run::WindowedRun&>(r) = game_run::RunGameWindowed(all, dir_);
    } else {
      static_cast<game_run::GameOutput&>(r) = game_run::RunGame("", all, dir_);
    }
    if (fs::exists(dump)) r.dump = json::parse(ReadFile(dump), nullptr, false);
    return r;
  }
  static const json* Element(const Shown& r, const std::string& path) {
    if (!r.dump.is_object()) return nullptr;
    for (const json& e : r.dump["elements"]) {
      if (e.value("path", "") == path) return &e;
    }
    return nullptr;
  }

  fs::path dir_;
};

const char* kParam = "金币不足!";

// "#RRGGBBAA" as red, green, blue bytes.
std::array<int, 3> Rgb(const json& hex) {
  const std::string text = hex.is_string() ? hex.get<std::string>() : std::string();
  if (text.size() < 7 || text[0] != '#') return {-1, -1, -1};
  return {std::stoi(text.substr(1, 2), nullptr, 16), std::stoi(text.substr(3, 2), nullptr, 16),
          std::stoi(text.substr(5, 2), nullptr, 16)};
}

TEST_F(ShowViewTest, HeadlessTheDumpPlacesTheDialogOverTheSampleScreen) {
  const Shown r = Show(std::string("--headless --show-view OKDialog --view-param '") + kParam + "'");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("show-view: OKDialog"), std::string::npos) << r.out;
  // The dump holds what was drawn: the sample screen under the pop-up's window.
  const json* sample = Element(r, "Window(Normal)/UiKitSample/Background");
  ASSERT_TRUE(sample) << r.dump.dump(1).substr(0, 2000);
  EXPECT_EQ((*sample)["canvas"], "Window(Normal)");
  const json* message = Element(r, "Window(Pop)/OKDialog/Panel/Message");
  ASSERT_TRUE(message);
  EXPECT_EQ((*message)["text"], kParam);
  EXPECT_EQ((*message)["kind"], "text");
  const json* panel = Element(r, "Window(Pop)/OKDialog/Panel");
  ASSERT_TRUE(panel);
  EXPECT_EQ((*panel)["canvas"], "Window(Pop)");
  EXPECT_GT((*panel)["order"].get<int>(), (*sample)["order"].get<int>());
  // The panel sits inside the screen, the message inside the panel.
  const json& p = (*panel)["rect"];
  const json& m = (*message)["rect"];
  const json& screen = r.dump["screen"];
  EXPECT_GT(p[0].get<int>(), 0);
  EXPECT_LT(p[0].get<int>() + p[2].get<int>(), screen[0].get<int>());
  EXPECT_GE(m[0].get<int>(), p[0].get<int>());
  EXPECT_LE(m[1].get<int>() + m[3].get<int>(), p[1].get<int>() + p[3].get<int>());
}

TEST_F(ShowViewTest, AViewThatCannotOpenIsRefused) {
  const Shown r = Show("--headless --show-view NoSuchView");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("--show-view NoSuchView refused"), std::string::npos) << r.err;
}

TEST_F(ShowViewTest, InAWindowTheDialogShowsItsKitColoursAndGlyphsOverADimmedScreen) {
  const fs::path shot = dir_ / "shot.png";
  const std::string args =
      std::string("--show-view OKDialog --view-param '") + kParam + "' --screenshot '" + shot.string() + "'";
  const Shown r = Show(args, /*windowed=*/true);
  if (r.noWindow) GTEST_SKIP() << "no OpenGL here (" << r.tried << ")";
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  const std::string bytes = ReadFile(shot);
  eng::RgbaImage image;
  ASSERT_TRUE(eng::PngCodec::Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image));
  ASSERT_EQ(image.width, r.dump["screen"][0].get<int>());
  auto pixel = [&image](int x, int y) {
    const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  auto near = [](std::array<int, 3> got, const json& colour) {
    const std::array<int, 3> want = Rgb(colour);
    for (int i = 0; i < 3; ++i) {
      if (std::abs(got[i] - want[i]) > 3) return false;
    }
    return true;
  };
  auto rectOf = [&r](const std::string& path) {
    const json* e = Element(r, path);
    return e ? (*e)["rect"] : json();
  };

  // The panel and the OK button in their kit colours, just inside their corners.
  for (const char* path : {"Window(Pop)/OKDialog/Panel", "Window(Pop)/OKDialog/Panel/OKButton"}) {
    SCOPED_TRACE(path);
    const json* e = Element(r, path);
    ASSERT_TRUE(e);
    const json& rect = (*e)["rect"];
    const int x = rect[0].get<int>() + 4, y = rect[1].get<int>() + 4;
    const auto got = pixel(x, y);
    EXPECT_TRUE(near(got, (*e)["color"])) << got[0] << "," << got[1] << "," << got[2];
  }
  // The message's glyphs: dark ink on the panel inside the message's rect.
  const json message = rectOf("Window(Pop)/OKDialog/Panel/Message");
  ASSERT_TRUE(message.is_array());
  int ink = 0;
  for (int y = message[1].get<int>(); y < message[1].get<int>() + message[3].get<int>(); ++y) {
    for (int x = message[0].get<int>(); x < message[0].get<int>() + message[2].get<int>(); ++x) {
      const auto p = pixel(x, y);
      if (p[0] < 150 && p[1] < 150 && p[2] < 150) ++ink;
    }
  }
  EXPECT_GT(ink, 100);
  // Outside the dialog the sample's background shows, darkened by the dim.
  const json* background = Element(r, "Window(Normal)/UiKitSample/Background");
  ASSERT_TRUE(background);
  const std::array<int, 3> bg = Rgb((*background)["color"]);
  for (const auto& [x, y] : {std::pair{3, 3}, {image.width - 4, image.height - 4}}) {
    const auto got = pixel(x, y);
    for (int i = 0; i < 3; ++i) {
      EXPECT_LT(got[i], bg[i] / 2) << "channel " << i << " at " << x << "," << y;
      EXPECT_GT(got[i], 0) << "channel " << i << " at " << x << "," << y;
    }
  }
}

// A rewarded advert over the play screen in a window: the stand-in's card
// covers the whole screen, is drawn after every element of the play screen,
// names its kind, and its dark body is what the screenshot shows.
TEST_F(ShowViewTest, InAWindowTheAdvertCardCoversThePlayScreen) {
  const fs::path shot = dir_ / "advert.png";
  const std::string args = "--ad-load-seconds 0.5 --show-view GameView --show-advert --screenshot '" + shot.string() + "'";
  const Shown r = Show(args, /*windowed=*/true);
  if (r.noWindow) GTEST_SKIP() << "no OpenGL here (" << r.tried << ")";
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  ASSERT_TRUE(r.dump.is_object());
  const json* body = Element(r, "AdCard/Body");
  ASSERT_TRUE(body) << "no advert card in the dump";
  EXPECT_EQ((*body)["rect"], json::array({0, 0, r.dump["screen"][0], r.dump["screen"][1]}));
  const json* kind = Element(r, "AdCard/Body/Kind");
  ASSERT_TRUE(kind);
  EXPECT_EQ((*kind)["text"], "Advert: rewarded");
  int playElements = 0;
  for (const json& e : r.dump["elements"]) {
    if (e.value("path", "").rfind("Window(Normal)/GameView/", 0) != 0) continue;
    ++playElements;
    EXPECT_LT(e["order"].get<int>(), (*body)["order"].get<int>()) << e["path"];
  }
  EXPECT_GT(playElements, 0) << "the play screen is not under the card";

  const std::string bytes = ReadFile(shot);
  eng::RgbaImage image;
  ASSERT_TRUE(eng::PngCodec::Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image));
  // Away from its texts, the card's body colour (nearly opaque) over the play screen's bottom panel.
  const std::array<int, 3> want = Rgb((*body)["color"]);
  for (const auto& [x, y] : {std::pair{image.width / 4, image.height - 20}, {image.width / 2, image.height / 5}}) {
    const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], want[i], 14) << "channel " << i << " at " << x << "," << y;
  }
}

}  // namespace
