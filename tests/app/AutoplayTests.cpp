// The game binary plays pictures to the end with --autoplay, headless on the
// fake clock, and its bus trace shows the whole play: every group in order,
// every colour of every group completed, every bead placed and ironed, one
// "PlayOver"; daily pictures end complete.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/PngCodec.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

struct Played {
  int code = -1;
  std::string output;
  std::vector<json> trace;
  std::string LastLine() const {
    std::istringstream in(output);
    std::string line, last;
    while (std::getline(in, line)) {
      if (!line.empty()) last = line;
    }
    return last;
  }
};

fs::path TempDir(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("pixolet_autoplay_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

Played Play(const std::string& name, const std::string& args, const std::string& env = "") {
  const fs::path dir = TempDir(name + "_run");
  const fs::path trace = dir / "trace.jsonl";
  const fs::path log = dir / "out.txt";
  std::string command = env + " '" + std::string(PIXOLET_BINARY_DIR) + "/app/pixolet' --fake-clock --data-dir '" +
                        (dir / "data").string() + "' --bus-trace '" + trace.string() + "' " + args + " > '" +
                        log.string() + "' 2>&1";
  Played p;
  const int status = std::system(command.c_str());
  p.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream out(log);
  std::stringstream text;
  text << out.rdbuf();
  p.output = text.str();
  std::ifstream in(trace);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty()) p.trace.push_back(json::parse(line));
  }
  return p;
}

void WritePng(const fs::path& path, int w, int h, const std::function<std::array<uint8_t, 4>(int, int)>& pixel) {
  eng::RgbaImage image;
  image.width = w;
  image.height = h;
  image.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      auto p = pixel(x, y);
      std::copy(p.begin(), p.end(), image.rgba.begin() + (static_cast<size_t>(y) * w + x) * 4);
    }
  }
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(eng::PngCodec::Encode(image, bytes));
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

int Count(const Played& p, const std::string& name) {
  int n = 0;
  for (const auto& m : p.trace) n += m["name"] == name ? 1 : 0;
  return n;
}

// Beads in the final line "autoplay picture=<id> beads=<n> frames=<n>".
int BeadsOf(const std::string& line) {
  auto at = line.find("beads=");
  return at == std::string::npos ? -1 : std::stoi(line.substr(at + 6));
}

// Checks the end state every finished play shares.
void ExpectFinished(const Played& p, const std::string& id, bool daily) {
  ASSERT_EQ(p.code, 0) << p.output.substr(p.output.size() > 3000 ? p.output.size() - 3000 : 0);
  const std::string last = p.LastLine();
  EXPECT_EQ(last.rfind("autoplay picture=" + id + " beads=", 0), 0u) << last;
  const int beads = BeadsOf(last);
  EXPECT_GT(beads, 0);
  EXPECT_EQ(Count(p, "PlayOver"), 1);
  EXPECT_EQ(Count(p, "ClearProxyColor"), beads) << "every bead placed once";
  EXPECT_EQ(Count(p, "CheckIroningFinish"), beads) << "every bead ironed once";
  // Nothing is placed or ironed after the finish notice.
  bool over = false;
  for (const auto& m : p.trace) {
    if (m["name"] == "PlayOver") over = true;
    if (over) EXPECT_NE(m["name"], "ClearProxyColor");
  }
  if (daily) {
    ASSERT_GT(Count(p, "NotifyCustomComplete"), 0);
    json lastNotice;
    for (const auto& m : p.trace) {
      if (m["name"] == "NotifyCustomComplete") lastNotice = m;
    }
    EXPECT_EQ(lastNotice["args"][0], true);
  }
}

// Catalogue play: the groups come in order 0, 1, ...; in each, every colour
// with beads is completed (hidden) before the next group begins.
void ExpectGroupsInOrder(const Played& p, int groups) {
  std::vector<int> seen;
  std::set<int> pending;
  for (const auto& m : p.trace) {
    if (m["name"] == "RefreshToggle") {
      EXPECT_TRUE(pending.empty()) << "a colour of group " << (seen.empty() ? -1 : seen.back()) << " left open";
      const json& refs = m["args"][1];
      seen.push_back(refs["group"].get<int>());
      pending.clear();
      for (const auto& [color, count] : refs["tiles"].items()) {
        if (count.get<int>() > 0) pending.insert(std::stoi(color));
      }
    } else if (m["name"] == "HideColorToggle") {
      pending.erase(m["args"][0].get<int>());
    }
  }
  EXPECT_TRUE(pending.empty());
  std::vector<int> expected;
  for (int g = 0; g < groups; ++g) expected.push_back(g);
  EXPECT_EQ(seen, expected);
}

TEST(AutoplayTest, BitmapOfTwoGroups) {
  const fs::path dir = TempDir("two");
  const fs::path png = dir / "twogroups.png";
  // 26 cells wide: two groups across; two colours and a transparent corner.
  WritePng(png, 26, 4, [](int x, int y) -> std::array<uint8_t, 4> {
    if (x == 0 && y == 0) return {0, 0, 0, 0};
    return x < 13 ? std::array<uint8_t, 4>{230, 40, 40, 255} : std::array<uint8_t, 4>{40, 60, 230, 255};
  });
  Played p = Play("two", "--headless --play '" + png.string() + "' --autoplay");
  ExpectFinished(p, "twogroups", false);
  EXPECT_EQ(BeadsOf(p.LastLine()), 26 * 4 - 1);
  ExpectGroupsInOrder(p, 2);
}

TEST(AutoplayTest, VectorPicture) {
  const fs::path dir = TempDir("svg");
  const fs::path svg = dir / "dots.svg";
  std::ofstream(svg) << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 8 8">
  <circle cx="1" cy="1" r="0.5" fill="#ff0000"/><circle cx="3" cy="1" r="0.5" fill="#00ff00"/>
  <g><circle cx="5" cy="3" r="0.5" fill="#ff0000"/><circle cx="2" cy="6" r="0.5" fill="#0000ff"/></g>
</svg>)";
  Played p = Play("svg", "--headless --play '" + svg.string() + "' --autoplay");
  ExpectFinished(p, "dots", false);
  EXPECT_EQ(BeadsOf(p.LastLine()), 4);
  ExpectGroupsInOrder(p, 1);
}

TEST(AutoplayTest, DailyPictureChoosesEachColourAndEndsComplete) {
  const fs::path dir = TempDir("daily");
  const fs::path png = dir / "daily.png";
  WritePng(png, 4, 4, [](int x, int y) -> std::array<uint8_t, 4> {
    if (x == 3 && y == 3) return {0, 0, 0, 0};
    return (x + y) % 2 ? std::array<uint8_t, 4>{250, 200, 0, 255} : std::array<uint8_t, 4>{0, 120, 0, 255};
  });
  Played p = Play("daily", "--headless --play '" + png.string() + "' --daily --autoplay");
  ExpectFinished(p, "daily", true);
  EXPECT_EQ(BeadsOf(p.LastLine()), 15);
  std::set<int> chosen;
  for (const auto& m : p.trace) {
    if (m["name"] == "SetCurrentColorIndex") chosen.insert(m["args"][0].get<int>());
  }
  EXPECT_EQ(chosen, (std::set<int>{0, 1}));
}

TEST(AutoplayTest, CataloguePictureByMetaId) {
  Played p = Play("catalogue", "--headless --play heart0101 --autoplay");
  ExpectFinished(p, "heart0101", false);
  ExpectGroupsInOrder(p, 1);
}

TEST(AutoplayTest, RefusedPictureExitsNonZeroWithAReason) {
  const fs::path dir = TempDir("refused");
  const fs::path bad = dir / "broken.png";
  std::ofstream(bad) << "not a png at all";
  for (const std::string& picture : {bad.string(), std::string("no-such-picture-id")}) {
    Played p = Play("refused", "--headless --play '" + picture + "' --autoplay");
    EXPECT_NE(p.code, 0) << picture;
    EXPECT_NE(p.output.find("refused"), std::string::npos) << p.output;
    EXPECT_EQ(Count(p, "PlayOver"), 0);
  }
}

// Maps board cell coordinates to screenshot pixels: the plane through the bead
// tops seen by the camera, fixed by the four corner beads the run prints
// ("autoplay: cell X,Y at pixel PX,PY").
class CellToPixel {
 public:
  bool Fit(const std::string& output) {
    const std::regex line(R"(autoplay: cell (\d+),(\d+) at pixel (-?[\d.]+),(-?[\d.]+))");
    std::vector<std::array<double, 4>> points;
    for (std::sregex_iterator it(output.begin(), output.end(), line), end; it != end; ++it) {
      points.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
    }
    if (points.size() != 4) return false;
    // Eight unknowns h0..h7 of the projective map, two equations per corner.
    double a[8][9] = {};
    for (int i = 0; i < 4; ++i) {
      const double u = points[i][0], v = points[i][1], x = points[i][2], y = points[i][3];
      const double rx[9] = {u, v, 1, 0, 0, 0, -u * x, -v * x, x};
      const double ry[9] = {0, 0, 0, u, v, 1, -u * y, -v * y, y};
      std::copy(rx, rx + 9, a[2 * i]);
      std::copy(ry, ry + 9, a[2 * i + 1]);
    }
    for (int c = 0; c < 8; ++c) {
      int pivot = c;
      for (int r = c + 1; r < 8; ++r) {
        if (std::abs(a[r][c]) > std::abs(a[pivot][c])) pivot = r;
      }
      if (std::abs(a[pivot][c]) < 1e-9) return false;
      std::swap(a[c], a[pivot]);
      for (int r = 0; r < 8; ++r) {
        if (r == c) continue;
        const double f = a[r][c] / a[c][c];
        for (int k = c; k < 9; ++k) a[r][k] -= f * a[c][k];
      }
    }
    for (int i = 0; i < 8; ++i) h_[i] = a[i][8] / a[i][i];
    return true;
  }
  std::pair<int, int> operator()(double u, double v) const {
    const double w = h_[6] * u + h_[7] * v + 1.0;
    return {static_cast<int>(std::lround((h_[0] * u + h_[1] * v + h_[2]) / w)),
            static_cast<int>(std::lround((h_[3] * u + h_[4] * v + h_[5]) / w))};
  }
  // Screen pixels from one cell centre to the next along x.
  double CellPixels() const {
    auto [x0, y0] = (*this)(0, 0);
    auto [x1, y1] = (*this)(1, 0);
    return std::hypot(x1 - x0, y1 - y0);
  }

 private:
  double h_[8] = {};
};

enum class Seen { Red, Blue, Other };

std::ostream& operator<<(std::ostream& out, Seen seen) {
  return out << (seen == Seen::Red ? "red" : seen == Seen::Blue ? "blue" : "no bead colour");
}

Seen SeenAt(const eng::RgbaImage& image, std::pair<int, int> at) {
  const auto [x, y] = at;
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return Seen::Other;
  const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
  const int r = p[0], g = p[1], b = p[2];
  if (r > 120 && r > g + 50 && r > b + 50) return Seen::Red;
  if (b > 120 && b > r + 50 && b > g + 30) return Seen::Blue;
  return Seen::Other;
}

// The same run through the OpenGL backend (Mesa, SDL's off-screen driver) ends
// with a screenshot of the ironed board.
TEST(AutoplayTest, OpenGlRunEndsWithAScreenshot) {
  const fs::path dir = TempDir("gl");
  const fs::path png = dir / "gl.png";
  WritePng(png, 6, 6, [](int x, int y) -> std::array<uint8_t, 4> {
    return x < 3 ? std::array<uint8_t, 4>{230, 40, 40, 255} : std::array<uint8_t, 4>{40, 60, 230, 255};
  });
  const fs::path shot = dir / "shot.png";
  Played p = Play("gl", "--play '" + png.string() + "' --autoplay --screenshot '" + shot.string() + "'",
                  "SDL_VIDEODRIVER=offscreen");
  if (p.code == 1 && p.output.find("no window") != std::string::npos) GTEST_SKIP() << "no OpenGL here";
  ExpectFinished(p, "gl", false);
  std::ifstream in(shot, std::ios::binary);
  ASSERT_TRUE(in.good()) << "no screenshot written";
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  eng::RgbaImage image;
  ASSERT_TRUE(eng::PngCodec::Decode(bytes.data(), bytes.size(), image));
  // The board shows both bead colours: some reddish and some bluish pixels.
  int red = 0, blue = 0;
  for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    const int r = image.rgba[i], g = image.rgba[i + 1], b = image.rgba[i + 2];
    red += (r > 120 && r > g + 50 && r > b + 50) ? 1 : 0;
    blue += (b > 120 && b > r + 50 && b > g + 30) ? 1 : 0;
  }
  EXPECT_GT(red, 50);
  EXPECT_GT(blue, 50);

  // Each ironed bead covers its own cell and no more: its ring (the fused bead
  // has a small hole at its centre) shows the cell's colour; where four cells
  // meet, the rounded corners leave a gap; and one cell beyond the board's
  // edge, where a bead drawn too large would spill, shows no bead at all.
  CellToPixel toPixel;
  ASSERT_TRUE(toPixel.Fit(p.output)) << p.output;
  ASSERT_GT(toPixel.CellPixels(), 8.0) << "cells too small in the screenshot to check";
  auto expected = [](int x) { return x < 3 ? Seen::Red : Seen::Blue; };
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      for (const auto& [dx, dy] : {std::pair{0.28, 0.0}, {-0.28, 0.0}, {0.0, 0.28}, {0.0, -0.28}}) {
        EXPECT_EQ(SeenAt(image, toPixel(x + dx, y + dy)), expected(x)) << "cell " << x << "," << y << " at " << dx
                                                                        << "," << dy;
      }
    }
  }
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 5; ++x) {
      EXPECT_EQ(SeenAt(image, toPixel(x + 0.5, y + 0.5)), Seen::Other) << "no gap where cells " << x << "," << y
                                                                       << " and their neighbours meet";
    }
  }
  for (int i = 0; i < 6; ++i) {
    for (const auto& [x, y] : {std::pair{-1.0, double(i)}, {6.0, double(i)}, {double(i), -1.0}, {double(i), 6.0}}) {
      const auto at = toPixel(x, y);
      ASSERT_TRUE(at.first >= 0 && at.second >= 0 && at.first < image.width && at.second < image.height)
          << x << "," << y << " is off the screenshot";
      EXPECT_EQ(SeenAt(image, at), Seen::Other) << "a bead spills to " << x << "," << y;
    }
  }
}

}  // namespace
