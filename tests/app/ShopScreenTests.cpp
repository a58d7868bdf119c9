// The shop drawn by the game binary on a fresh data folder (SDL's off-screen
// driver, else xvfb-run): the tweezer tab with the current tweezer's cell
// framed in the kit's colour, a locked cell's overlay in place of its icon,
// the display area showing the turning 3D copy, and glyphs in both prices.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/PngCodec.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ShopScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("pixolet_shopscreen_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  int Run(const std::string& prefix, const std::string& args, std::string& err) {
    const fs::path out = dir_ / "out.txt", errFile = dir_ / "err.txt";
    const std::string command = prefix + " '" + std::string(PIXOLET_BINARY_DIR) + "/app/pixolet' --fake-clock --data-dir '" +
                                (dir_ / "data").string() + "' " + args + " >'" + out.string() + "' 2>'" +
                                errFile.string() + "'";
    const int status = std::system(command.c_str());
    err = ReadAll(errFile) + ReadAll(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The element whose path ends with suffix (a recycled page's cells carry its item name).
  const json* Element(const std::string& suffix) const {
    for (const json& e : dump_["elements"]) {
      const std::string path = e.value("path", "");
      if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
        return &e;
    }
    return nullptr;
  }

  fs::path dir_;
  json dump_;
};

TEST_F(ShopScreenTest, TheTweezerTabShowsTheChosenCellALockedCellTheTurningCopyAndBothPrices) {
  const fs::path shot = dir_ / "shop.png", dump = dir_ / "shop.json";
  const std::string args = "--show-view ShopView --screenshot '" + shot.string() + "' --layout-dump '" + dump.string() + "'";
  std::string err;
  int code = Run("SDL_VIDEODRIVER=offscreen", args, err);
  std::string tried = "offscreen: " + err;
  if (code != 0 && std::system("command -v xvfb-run >/dev/null 2>&1") == 0) {
    code = Run("xvfb-run -a", args, err);
    tried += "; xvfb-run: " + err;
  }
  if (code != 0 && err.find("no window") != std::string::npos) GTEST_SKIP() << "no OpenGL here (" << tried << ")";
  ASSERT_EQ(code, 0) << tried;
  dump_ = json::parse(ReadAll(dump), nullptr, false);
  ASSERT_TRUE(dump_.is_object());
  const std::string bytes = ReadAll(shot);
  eng::RgbaImage image;
  ASSERT_TRUE(eng::PngCodec::Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image));
  auto pixel = [&image](int x, int y) {
    const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  auto rectOf = [this](const std::string& suffix) {
    const json* e = Element(suffix);
    return e ? (*e)["rect"] : json();
  };
  auto shown = [this](const std::string& suffix) {
    const json* e = Element(suffix);
    return e && (*e).value("shown", false);
  };

  // Tweezer 9, the default, is the first cell of the first page: framed in the kit's coral.
  const std::string first = "TweezerPage/List/Content/PageItem/Cell0/Content/";
  ASSERT_TRUE(shown(first + "SelectFrame")) << dump_.dump().substr(0, 3000);
  EXPECT_FALSE(shown(first + "NormalBg"));
  const json frame = rectOf(first + "SelectFrame");
  // Between the frame's outer edge and the white inner panel (12 design pixels in).
  const auto edge = pixel(frame[0].get<int>() + frame[2].get<int>() * 3 / 210 + 1, frame[1].get<int>() + frame[3].get<int>() / 2);
  EXPECT_NEAR(edge[0], 255, 4);
  EXPECT_NEAR(edge[1], 122, 4);
  EXPECT_NEAR(edge[2], 89, 4);

  // Tweezer 7 (the second cell) is locked on a fresh folder.
  const std::string second = "TweezerPage/List/Content/PageItem/Cell1/Content/";
  EXPECT_TRUE(shown(second + "Unknown"));
  EXPECT_FALSE(shown(second + "Icon"));

  // The display area is no flat fill: the 3D copy is drawn in it.
  const json display = rectOf("ShopView/Display/Prop");
  ASSERT_TRUE(display.is_array());
  std::set<int> colours;
  for (int y = display[1].get<int>(); y < display[1].get<int>() + display[3].get<int>(); y += 3) {
    for (int x = display[0].get<int>(); x < display[0].get<int>() + display[2].get<int>(); x += 3) {
      const auto p = pixel(x, y);
      colours.insert((p[0] / 8) << 10 | (p[1] / 8) << 5 | (p[2] / 8));
    }
  }
  EXPECT_GT(colours.size(), 20u);

  // Both prices: white glyphs on their buttons.
  for (const char* price : {"Buttons/WatchAd/Reward/Amount", "Buttons/UnlockRandom/Cost/Amount"}) {
    SCOPED_TRACE(price);
    const json r = rectOf(price);
    ASSERT_TRUE(r.is_array());
    int ink = 0;
    for (int y = r[1].get<int>(); y < r[1].get<int>() + r[3].get<int>(); ++y) {
      for (int x = r[0].get<int>(); x < r[0].get<int>() + r[2].get<int>(); ++x) {
        const auto p = pixel(x, y);
        if (p[0] > 240 && p[1] > 240 && p[2] > 240) ++ink;
      }
    }
    EXPECT_GT(ink, 20);
  }
}

}  // namespace
