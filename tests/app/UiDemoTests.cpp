// The game binary's --ui-demo end to end: the kit's screen and dialog drawn
// with Mesa's software OpenGL (SDL's off-screen driver, else a virtual X
// server), read back through the layout dump: each element's colour where the
// dump says it is, the dialog's glyphs, and the dialog drawn over the list.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/PngCodec.h"
#include "engine/json/JsonBinding.h"
#include "engine/ui/UiKit.h"
#include "tests/GameRun.h"

namespace fs = std::filesystem;
namespace kit = eng::kit;

namespace {

using game_run::ReadFile;

struct Box {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

class UiDemo : public ::testing::Test {
 protected:
  void SetUp() override {
    binary_ = game_run::GameBinary();
    if (!fs::exists(binary_)) {
      if (std::getenv("CI")) FAIL() << "the pixolet binary is missing at " << binary_;
      GTEST_SKIP() << "build the pixolet target first (" << binary_ << ")";
    }
    dir_ = fs::temp_directory_path() /
           ("pixolet_uidemo_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string DataArgument() const { return "--data-dir '" + (dir_ / "data").string() + "' "; }
  game_run::GameOutput Run(const std::string& args) { return game_run::RunGame("", DataArgument() + args, dir_); }
  // SDL's off-screen driver, else a virtual X server.
  game_run::WindowedRun RunWindowed(const std::string& args) {
    return game_run::RunGameWindowed(DataArgument() + args, dir_);
  }
  static eng::json::Json Dump(const fs::path& p) {
    return eng::json::Json::parse(ReadFile(p), nullptr, false);
  }
  static const eng::json::Json* Element(const eng::json::Json& dump, const std::string& path) {
    for (const auto& e : dump["elements"]) {
      if (e["path"] == path) return &e;
    }
    return nullptr;
  }
  static Box RectOf(const eng::json::Json& e) {
    return {e["rect"][0].get<float>(), e["rect"][1].get<float>(), e["rect"][2].get<float>(), e["rect"][3].get<float>()};
  }
  eng::Color32 Pixel(float x, float y) const {
    const int px = static_cast<int>(x), py = static_cast<int>(y);
    const size_t i = (static_cast<size_t>(py) * image_.width + px) * 4;
    return {image_.rgba[i], image_.rgba[i + 1], image_.rgba[i + 2], image_.rgba[i + 3]};
  }
  static bool Near(eng::Color32 c, const glm::vec4& want, int tolerance = 6) {
    auto close = [tolerance](uint8_t got, float w) { return std::abs(got - static_cast<int>(w * 255.0f + 0.5f)) <= tolerance; };
    return close(c.r, want.r) && close(c.g, want.g) && close(c.b, want.b);
  }
  static std::string Text(eng::Color32 c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
  }

  fs::path binary_, dir_;
  eng::RgbaImage image_;
};

TEST_F(UiDemo, KitColoursGlyphsAndTheDialogOverTheListAreWhereTheDumpSays) {
  const fs::path shot = dir_ / "demo.png", dump = dir_ / "demo.json";
  const game_run::WindowedRun r =
      RunWindowed("--ui-demo --screenshot '" + shot.string() + "' --layout-dump '" + dump.string() + "'");
  if (r.noWindow) GTEST_SKIP() << "no OpenGL context can be made here (" << r.tried << ")";
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  const std::string png = ReadFile(shot);
  ASSERT_TRUE(eng::PngCodec::Decode(reinterpret_cast<const uint8_t*>(png.data()), png.size(), image_));
  const eng::json::Json layout = Dump(dump);
  ASSERT_TRUE(layout.is_object()) << ReadFile(dump);
  EXPECT_EQ(layout["screen"][0], image_.width);
  EXPECT_EQ(layout["screen"][1], image_.height);

  // Kit colours: the background, the button (beside its label), the rows and a badge.
  struct Sample {
    const char* path;
    float fx, fy;  // where in the rect, as fractions from its top-left corner
    glm::vec4 colour;
  };
  const Sample samples[] = {
      {"Window(Normal)/DemoView", 0.02f, 0.02f, kit::kBackground},
      {"Window(Normal)/DemoView/ShopButton", 0.12f, 0.5f, kit::kPrimary},
      {"Window(Normal)/DemoView/List/Content/Row0", 0.8f, 0.5f, kit::kRowA},
      {"Window(Normal)/DemoView/List/Content/Row1", 0.8f, 0.5f, kit::kRowB},
      {"Window(Normal)/DemoView/List/Content/Row0/Badge", 0.5f, 0.5f, kit::kAccent},
      {"Window(Pop)/OKDialog/Panel", 0.05f, 0.5f, kit::kPanel},
      {"Window(Pop)/OKDialog/Panel/OK", 0.12f, 0.5f, kit::kPrimary},
  };
  for (const Sample& s : samples) {
    const eng::json::Json* e = Element(layout, s.path);
    ASSERT_TRUE(e) << s.path;
    EXPECT_EQ((*e)["color"], kit::HexOf(s.colour)) << s.path;
    const Box b = RectOf(*e);
    const eng::Color32 got = Pixel(b.x + b.w * s.fx, b.y + b.h * s.fy);
    EXPECT_TRUE(Near(got, s.colour)) << s.path << " shows " << Text(got);
  }

  // The dialog over the list: where the panel covers a row, the panel shows,
  // and the panel is drawn after every row.
  const eng::json::Json* panel = Element(layout, "Window(Pop)/OKDialog/Panel");
  const eng::json::Json* row = Element(layout, "Window(Normal)/DemoView/List/Content/Row3");
  ASSERT_TRUE(panel && row);
  EXPECT_GT((*panel)["order"].get<int>(), (*row)["order"].get<int>());
  const Box p = RectOf(*panel), rowBox = RectOf(*row);
  ASSERT_TRUE(p.Contains(p.x + 20, rowBox.y + rowBox.h / 2)) << "the panel no longer covers row 4";
  const eng::Color32 covered = Pixel(p.x + 20, rowBox.y + rowBox.h / 2);
  EXPECT_TRUE(Near(covered, kit::kPanel)) << Text(covered);
  const eng::Color32 beside = Pixel(rowBox.x + 4, rowBox.y + rowBox.h / 2);  // the row left of the panel
  EXPECT_TRUE(Near(beside, kit::kRowB)) << Text(beside);
  // The list recycles: rows wholly past its mask are not built at all, and the
  // row its edge cuts shows only the part inside.
  EXPECT_FALSE(Element(layout, "Window(Normal)/DemoView/List/Content/Row8"));
  EXPECT_FALSE(Element(layout, "Window(Normal)/DemoView/List/Content/Row9"));
  const eng::json::Json* cut = Element(layout, "Window(Normal)/DemoView/List/Content/Row7");
  ASSERT_TRUE(cut && cut->contains("visible"));
  const Box shown = {(*cut)["visible"][0].get<float>(), (*cut)["visible"][1].get<float>(),
                     (*cut)["visible"][2].get<float>(), (*cut)["visible"][3].get<float>()};
  ASSERT_GT(shown.h, 2.0f);
  ASSERT_LT(shown.h, RectOf(*cut).h);
  EXPECT_TRUE(Near(Pixel(shown.x + shown.w * 0.8f, shown.y + 1), kit::kRowB));
  EXPECT_TRUE(Near(Pixel(shown.x + shown.w * 0.8f, shown.y + shown.h + 2), kit::kBackground));

  // The message's glyphs: dark text pixels on the white panel inside its rect,
  // four from the CJK fallback font and none missing.
  const eng::json::Json* message = Element(layout, "Window(Pop)/OKDialog/Panel/Message");
  ASSERT_TRUE(message);
  EXPECT_EQ((*message)["text"], "金币不足!");
  EXPECT_EQ((*message)["fallbackGlyphs"], 4);
  EXPECT_EQ((*message)["missingGlyphs"], 0);
  EXPECT_EQ(layout["glyphs"]["missing"], 0);
  const Box m = RectOf(*message);
  int ink = 0, paper = 0;
  for (float y = m.y; y < m.y + m.h; y += 1) {
    for (float x = m.x; x < m.x + m.w; x += 1) {
      const eng::Color32 c = Pixel(x, y);
      ink += Near(c, kit::kText, 40);
      paper += Near(c, kit::kPanel, 4);
    }
  }
  EXPECT_GT(ink, 100);
  EXPECT_GT(paper, ink);
}

TEST_F(UiDemo, HeadlessWritesOnlyTheDumpAndTheOptionsAreListed) {
  const fs::path shot = dir_ / "demo.png", dump = dir_ / "demo.json";
  const game_run::GameOutput r = Run("--headless --ui-demo --screenshot '" + shot.string() + "' --layout-dump '" + dump.string() + "'");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_FALSE(fs::exists(shot));
  EXPECT_NE(r.out.find("ui-demo: headless, no screenshot written"), std::string::npos) << r.out;
  const eng::json::Json layout = Dump(dump);
  ASSERT_TRUE(layout.is_object());
  EXPECT_EQ(layout["screen"], eng::json::Json::parse("[540, 960]"));
  const eng::json::Json* button = Element(layout, "Window(Normal)/DemoView/ShopButton");
  ASSERT_TRUE(button);
  // 560 x 160 design units on a 540-pixel-wide screen of a 1242-unit design.
  EXPECT_NEAR(RectOf(*button).w, 560 * 540.0f / 1242, 0.01f);
  EXPECT_NEAR(RectOf(*button).h, 160 * 540.0f / 1242, 0.01f);
  EXPECT_TRUE(Element(layout, "Window(Pop)/OKDialog/Panel/Message"));

  const game_run::GameOutput help = Run("--help");
  EXPECT_NE(help.out.find("--ui-demo"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("--layout-dump OUT.json"), std::string::npos) << help.out;
}

}  // namespace
