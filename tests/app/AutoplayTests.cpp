// The game binary plays pictures to the end with --autoplay, headless on the
// fake clock, and its bus trace shows the whole play: every group in order,
// every colour of every group completed, every bead placed and ironed, one
// "PlayOver"; daily pictures end complete.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/config/Global.h"
#include "core/settings/LocalSetting.h"
#include "engine/app/Runtime.h"
#include "engine/assets/PngCodec.h"
#include "engine/store/KeyValueStore.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

struct Played {
  int code = -1;
  fs::path dir;  // the run's folder: data/, the trace, the output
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

fs::path GameBinary() { return fs::path(PIXOLET_BINARY_DIR) / "app" / "pixolet"; }
fs::path BuiltContent() { return fs::path(PIXOLET_BINARY_DIR) / "app" / "content"; }

// Empty when the game binary and its packed content are there; else why not.
// CMake builds both before this test program, so only a partial build lacks them.
std::string MissingGame() {
  if (!fs::exists(GameBinary())) return "the pixolet binary is missing at " + GameBinary().string();
  for (const char* part : {"bundles", "mainshell/manifest.bundle", "GameAssets1_V4.json"}) {
    if (!fs::exists(BuiltContent() / part)) return "the built content lacks " + (BuiltContent() / part).string();
  }
  return {};
}

#define REQUIRE_GAME()                                 \
  do {                                                 \
    const std::string missing = MissingGame();         \
    if (!missing.empty()) {                            \
      if (std::getenv("CI")) FAIL() << missing;        \
      GTEST_SKIP() << missing << " (build pixolet)";   \
    }                                                  \
  } while (false)

// One run on dir's data folder; its trace and output are "<run>-trace.jsonl"
// and "<run>-out.txt" beside it.
Played RunIn(const fs::path& dir, const std::string& run, const std::string& args, const std::string& env = "") {
  const fs::path trace = dir / (run + "-trace.jsonl");
  const fs::path log = dir / (run + "-out.txt");
  std::string command = env + " '" + GameBinary().string() + "' --fake-clock --data-dir '" +
                        (dir / "data").string() + "' --bus-trace '" + trace.string() + "' " + args + " > '" +
                        log.string() + "' 2>&1";
  Played p;
  p.dir = dir;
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

// A run on a fresh data folder; seed, when given, prepares it first.
Played Play(const std::string& name, const std::string& args, const std::string& env = "",
            const std::function<void(const fs::path& data)>& seed = {}) {
  const fs::path dir = TempDir(name + "_run");
  if (seed) {
    fs::create_directories(dir / "data");
    seed(dir / "data");
  }
  return RunIn(dir, "first", args, env);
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
    if (over) {
      EXPECT_NE(m["name"], "ClearProxyColor");
    }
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
  REQUIRE_GAME();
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
  REQUIRE_GAME();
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
  REQUIRE_GAME();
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

// The lines the game logs when a template, material or built-in resource is
// not in the content it shipped with.
const char* const kMissingAssetLines[] = {"not contain path", "missing", "not found", "can not instantiate",
                                          "has no template", "stands in"};

// A normal run finds every asset it asks for in the packed content.
TEST(AutoplayTest, CataloguePictureByMetaId) {
  REQUIRE_GAME();
  Played p = Play("catalogue", "--headless --log-level warning --play heart0101 --autoplay");
  ExpectFinished(p, "heart0101", false);
  ExpectGroupsInOrder(p, 1);
  std::istringstream lines(p.output);
  for (std::string line; std::getline(lines, line);) {
    // The finish screen is not built yet: the window manager's attempt to open
    // it is expected until it ships.
    if (line.find("Main/Prefab/View/FinishView") != std::string::npos ||
        line.find("can not find a prefab FinishView") != std::string::npos) {
      continue;
    }
    for (const char* missing : kMissingAssetLines) {
      EXPECT_EQ(line.find(missing), std::string::npos) << "a missing asset: " << line;
    }
  }
}

TEST(AutoplayTest, RefusedPictureExitsNonZeroWithAReason) {
  REQUIRE_GAME();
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

// The whole loop by taps on fresh data: home, the free picture's cell, the
// play to its end, the finish screen's normal reward, home alone again. A
// second walk on the same folder is a replay: Continue, nothing paid, home alone.
TEST(AutoplayTest, AWalkFromHomePaysTheNormalRewardOnceAndEndsAtHome) {
  REQUIRE_GAME();
  const std::string walk = "--headless --log-level warning --fake-date 20260310 --ad-show-seconds 0 --walk ladybug0509";
  Played p = Play("walk", walk);
  ASSERT_EQ(p.code, 0) << p.output.substr(p.output.size() > 3000 ? p.output.size() - 3000 : 0);
  EXPECT_EQ(p.LastLine(), "walk picture=ladybug0509 coins=0->50 stack=MainMenuView");
  EXPECT_NE(p.output.find("walk: reward=1 displayed=ladybug0509 unlockProgress=1 playOvers=1 finishViews=1\n"),
            std::string::npos)
      << p.output;
  EXPECT_EQ(Count(p, "PlayOver"), 1);
  EXPECT_EQ(p.output.find("walk: replay"), std::string::npos) << p.output;

  Played again = RunIn(p.dir, "second", walk);
  ASSERT_EQ(again.code, 0) << again.output.substr(again.output.size() > 3000 ? again.output.size() - 3000 : 0);
  EXPECT_NE(again.output.find("walk: replay, no reward (ContinueBtn)\n"), std::string::npos) << again.output;
  EXPECT_EQ(again.LastLine(), "walk picture=ladybug0509 coins=50->50 stack=MainMenuView");
  EXPECT_EQ(Count(again, "PlayOver"), 1);
}

// Stored switches that let an interstitial follow the last advert at once; the
// rest keep their defaults (finish reward 50, doubled by an advert; the finish
// iron's interstitial always drawn, the beads' and the way home's never).
void SeedNoAdvertSpacing(const fs::path& data) {
  auto& store = eng::KeyValueStore::Get();
  ASSERT_TRUE(store.Open((data / eng::Runtime::kSettingsFileName).string()));
  LocalSetting::SetString(Global::APP_KEY_REMOTE_CONFIG, R"({"Interstitial_Play_Interval": 0})");
  store.Close();
}

// The stand-ins' records of one run: {"call":..., "args": [...]} lines.
std::vector<json> Calls(const fs::path& file) {
  std::vector<json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    json j = json::parse(line, nullptr, false);
    if (j.is_object()) out.push_back(std::move(j));
  }
  return out;
}

// The analytics events as the social sink got them, and the logger events:
// "name{key:value,...}" with the keys asked for, in the order they came.
std::vector<std::string> Events(const std::vector<json>& calls, const char* call, size_t nameAt, size_t mapAt,
                                const std::vector<std::string>& keys) {
  std::vector<std::string> out;
  for (const json& c : calls) {
    if (c.value("call", "") != call || !c["args"].is_array() || c["args"].size() <= std::max(nameAt, mapAt)) continue;
    const json& args = c["args"];
    std::string text = args[nameAt].is_string() ? args[nameAt].get<std::string>() : "?";
    std::string fields;
    for (const std::string& k : keys) {
      if (args[mapAt].is_object() && args[mapAt].contains(k)) {
        fields += (fields.empty() ? "" : ",") + k + ":" + args[mapAt][k].dump();
      }
    }
    out.push_back(text + "{" + fields + "}");
  }
  return out;
}

// Whether want appears in got in this order (other entries between).
::testing::AssertionResult InOrder(const std::vector<std::string>& got, const std::vector<std::string>& want) {
  size_t at = 0;
  for (const std::string& g : got) {
    if (at < want.size() && g == want[at]) ++at;
  }
  if (at == want.size()) return ::testing::AssertionSuccess();
  std::string all;
  for (const std::string& g : got) all += "\n  " + g;
  return ::testing::AssertionFailure() << "missing from " << want[at] << " on, in:" << all;
}

// The double reward on the walk, with adverts filling: the finish iron's
// interstitial plays before the finish screen, the rewarded advert pays the
// doubled reward once, and the sinks and the logger hold each placement's
// events in order.
TEST(AutoplayTest, AWalkTakingTheDoubleRewardPaysItOnceAfterTheAdverts) {
  REQUIRE_GAME();
  Played p = Play("walk_double",
                  "--headless --log-level warning --fake-date 20260310 --ad-fill 1 --walk ladybug0509 "
                  "--walk-reward double",
                  "", SeedNoAdvertSpacing);
  ASSERT_EQ(p.code, 0) << p.output.substr(p.output.size() > 3000 ? p.output.size() - 3000 : 0);
  EXPECT_EQ(p.LastLine(), "walk picture=ladybug0509 coins=0->100 stack=MainMenuView");
  EXPECT_NE(p.output.find("walk: reward=1 displayed=ladybug0509 unlockProgress=1 playOvers=1 finishViews=1\n"),
            std::string::npos)
      << p.output;
  EXPECT_EQ(Count(p, "PlayOver"), 1);

  const fs::path services = p.dir / "data" / "services";
  const std::vector<std::string> sunk =
      Events(Calls(services / "social.jsonl"), "logAppEvent", 0, 2, {"reason", "is_reward"});
  const std::vector<std::string> logged =
      Events(Calls(services / "logger.jsonl"), "events.logEvent", 0, 1, {"result", "from"});
  // The beads' and the way home's draws lose at probability 0.
  EXPECT_TRUE(InOrder(logged, {R"(should_show_ads{result:"false, pass: 0",from:"FinishBeads"})",
                               R"(should_show_ads{result:"false, pass: 0",from:"FinishPainting"})"}));
  EXPECT_EQ(std::count(sunk.begin(), sunk.end(), R"(AdVideoNotPlay{reason:"pass0"})"), 2);
  // The finish iron's interstitial, start to close; then the rewarded advert.
  EXPECT_TRUE(InOrder(sunk, {R"(StartIntVideo{reason:"FinishIron"})",
                             R"(StartWatchVideo{reason:"FinishIron",is_reward:"False"})",
                             R"(FinishIntVideo{reason:"FinishIron"})",
                             R"(StartWatchVideo{reason:"DoubleReward",is_reward:"True"})",
                             R"(StarRewardVideo{reason:"DoubleReward"})",
                             R"(FinishRewardVideo{reason:"DoubleReward"})"}));
  EXPECT_TRUE(InOrder(logged, {R"(should_show_ads{result:"true",from:"FinishIron"})",
                               R"(complete_interstital{from:"FinishIron"})",
                               R"(should_show_ads{result:"true",from:"DoubleReward"})",
                               R"(complete_video{from:"DoubleReward"})"}));
  for (const std::string& e : sunk) {
    EXPECT_EQ(e.find("RewardVideo_"), std::string::npos) << "no A/B copy: " << e;
  }
}

// With nothing filling, the walk still ends: every interstitial completes at
// once, and the double reward opens the not-available pop-up, after which
// the normal reward is paid.
TEST(AutoplayTest, AWalkWithoutFilledAdvertsEndsOnTheNormalReward) {
  REQUIRE_GAME();
  Played p = Play("walk_nofill",
                  "--headless --log-level warning --fake-date 20260310 --ad-fill 0 --walk ladybug0509 "
                  "--walk-reward double",
                  "", SeedNoAdvertSpacing);
  ASSERT_EQ(p.code, 0) << p.output.substr(p.output.size() > 3000 ? p.output.size() - 3000 : 0);
  EXPECT_NE(p.output.find("walk: double reward not available (OKDialog)\n"), std::string::npos) << p.output;
  EXPECT_EQ(p.LastLine(), "walk picture=ladybug0509 coins=0->50 stack=MainMenuView");
  const std::vector<std::string> sunk =
      Events(Calls(p.dir / "data" / "services" / "social.jsonl"), "logAppEvent", 0, 2, {"reason"});
  EXPECT_NE(std::find(sunk.begin(), sunk.end(), "IntVideoNotReady{}"), sunk.end());
  EXPECT_NE(std::find(sunk.begin(), sunk.end(), "RewardVideoNotReady{}"), sunk.end());
  EXPECT_EQ(std::count(sunk.begin(), sunk.end(), R"(StartIntVideo{reason:"FinishIron"})"), 0);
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
  REQUIRE_GAME();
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

// Every picture shape plays to the finish: bitmaps from one cell up to the
// board limit along either side, boards one group wide and several groups
// wide, in gallery and daily play; vector pictures of a single circle and of
// circles closer than a bead's width. A few play in an off-screen window too.
struct Shape {
  const char* name;
  int width = 0, height = 0;  // a bitmap of this size, or
  const char* svg = nullptr;  // a vector picture
  bool daily = false;
  int groups = 1;  // gallery play: the groups entered in turn
  int beads = 0;   // vector pictures: their opaque circles
  bool window = false;
  bool outline = false;  // only the outer ring of cells is opaque (fewer beads, same board)
};

std::ostream& operator<<(std::ostream& out, const Shape& shape) { return out << shape.name; }

// Two colours in three-cell blocks; the top-right cell of boards over 2 by 2 is transparent.
std::array<uint8_t, 4> ShapePixel(const Shape& shape, int x, int y) {
  if (shape.width > 2 && shape.height > 2 && x == shape.width - 1 && y == shape.height - 1) return {0, 0, 0, 0};
  const bool inner = x > 0 && y > 0 && x < shape.width - 1 && y < shape.height - 1;
  if (shape.outline && inner) return {0, 0, 0, 0};
  return ((x / 3 + y / 3) % 2) ? std::array<uint8_t, 4>{40, 60, 230, 255} : std::array<uint8_t, 4>{230, 40, 40, 255};
}

int OpaqueCells(const Shape& shape) {
  int n = 0;
  for (int y = 0; y < shape.height; ++y) {
    for (int x = 0; x < shape.width; ++x) n += ShapePixel(shape, x, y)[3] ? 1 : 0;
  }
  return n;
}

constexpr const char* kOneCircle =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 8 8"><circle cx="4" cy="4" r="0.5" fill="#e02828"/></svg>)";
// One document unit apart in a viewport of 100: a quarter of a bead apart on the board.
constexpr const char* kTwoCirclesOneUnitApart = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
  <circle cx="10" cy="10" r="0.5" fill="#e02828"/><circle cx="11" cy="10" r="0.5" fill="#283ce6"/></svg>)";
// One board unit apart: just a bead's width.
constexpr const char* kTwoCirclesABeadApart = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 23 23">
  <circle cx="4" cy="4" r="0.5" fill="#e02828"/><circle cx="5" cy="4" r="0.5" fill="#283ce6"/></svg>)";
// Circles of other colours on top of each other or a fifth of a bead apart, in
// both orders; one transparent, one outside the viewport.
constexpr const char* kPiledCircles = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
  <circle cx="20" cy="20" r="0.5" fill="#e02828"/><circle cx="20" cy="20" r="0.5" fill="#283ce6"/>
  <circle cx="60" cy="20" r="0.5" fill="#283ce6"/><circle cx="60" cy="20" r="0.5" fill="#e02828"/>
  <circle cx="20" cy="60" r="0.5" fill="#28c83c"/><circle cx="21.6" cy="60.1" r="0.5" fill="#e02828"/>
  <circle cx="61.6" cy="60.1" r="0.5" fill="#e02828"/><circle cx="60" cy="60" r="0.5" fill="#28c83c"/>
  <circle cx="60" cy="60" r="0.5" fill="#00000000"/>
  <g><circle cx="80" cy="40" r="0.5" fill="#e02828"/><circle cx="104" cy="50" r="0.5" fill="#283ce6"/></g></svg>)";

const Shape kShapes[] = {
    {"Bitmap1x1", 1, 1},
    {"Bitmap1x5", 1, 5},
    {"Bitmap5x1", 5, 1},
    {"Bitmap2x2", 2, 2},
    {"Bitmap256x1", 256, 1, nullptr, false, 13},
    {"Bitmap1x256", 1, 256, nullptr, false, 13},
    {"Bitmap41x3", 41, 3, nullptr, false, 2},
    {"Bitmap3x41", 3, 41, nullptr, false, 2},
    {"Bitmap21x21", 21, 21},
    {"Bitmap24x12", 24, 12, nullptr, false, 2},
    {"Daily1x1", 1, 1, nullptr, true},
    {"Daily1x5", 1, 5, nullptr, true},
    {"Daily5x1", 5, 1, nullptr, true},
    {"Daily24x12", 24, 12, nullptr, true, 1, 0, false, true},
    {"Daily64x1", 64, 1, nullptr, true},
    {"Daily1x64", 1, 64, nullptr, true},
    {"VectorOneCircle", 0, 0, kOneCircle, false, 1, 1},
    {"VectorTwoCirclesOneUnitApart", 0, 0, kTwoCirclesOneUnitApart, false, 1, 2},
    {"VectorTwoCirclesABeadApart", 0, 0, kTwoCirclesABeadApart, false, 1, 2},
    {"VectorPiledCircles", 0, 0, kPiledCircles, false, 1, 10},
    {"WindowBitmap1x1", 1, 1, nullptr, false, 1, 0, true},
    {"WindowDaily1x5", 1, 5, nullptr, true, 1, 0, true},
    {"WindowVectorOneCircle", 0, 0, kOneCircle, false, 1, 1, true},
};

class AutoplayShape : public ::testing::TestWithParam<Shape> {};

TEST_P(AutoplayShape, PlaysToTheFinish) {
  REQUIRE_GAME();
  const Shape& shape = GetParam();
  const fs::path dir = TempDir(std::string("shape_") + shape.name);
  const fs::path picture = dir / (std::string(shape.name) + (shape.svg ? ".svg" : ".png"));
  if (shape.svg) {
    std::ofstream(picture) << shape.svg;
  } else {
    WritePng(picture, shape.width, shape.height, [&](int x, int y) { return ShapePixel(shape, x, y); });
  }
  const std::string args = std::string(shape.window ? "" : "--headless ") + "--play '" + picture.string() + "'" +
                           (shape.daily ? " --daily" : "") + " --autoplay";
  Played p = Play(std::string("shape_") + shape.name, args, shape.window ? "SDL_VIDEODRIVER=offscreen" : "");
  if (shape.window && p.code == 1 && p.output.find("no window") != std::string::npos) {
    GTEST_SKIP() << "no OpenGL window can be made here";
  }
  ExpectFinished(p, shape.name, shape.daily);
  EXPECT_EQ(BeadsOf(p.LastLine()), shape.svg ? shape.beads : OpaqueCells(shape));
  if (!shape.daily) ExpectGroupsInOrder(p, shape.groups);
}

INSTANTIATE_TEST_SUITE_P(Shapes, AutoplayShape, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

// One cell over the board limit, or over the daily limit in daily play, is
// refused with its reason before any board is built.
TEST(AutoplayTest, PicturesOverTheBoardLimitsAreRefused) {
  REQUIRE_GAME();
  struct Case {
    int width;
    bool daily;
    const char* reason;
  };
  for (const Case c : {Case{257, false, "board 257x1 is over 256 cells a side"},
                       Case{65, true, "a daily board of 65x1 is over 64 cells a side"}}) {
    SCOPED_TRACE(c.reason);
    const fs::path dir = TempDir("overlimit");
    const fs::path png = dir / "wide.png";
    WritePng(png, c.width, 1, [](int, int) { return std::array<uint8_t, 4>{230, 40, 40, 255}; });
    Played p = Play("overlimit", "--headless --play '" + png.string() + "'" + (c.daily ? " --daily" : "") +
                                     " --autoplay");
    EXPECT_NE(p.code, 0);
    EXPECT_NE(p.output.find("--play " + png.string() + " refused: "), std::string::npos) << p.output;
    EXPECT_NE(p.output.find(c.reason), std::string::npos) << p.output;
    EXPECT_EQ(Count(p, "ClearToggles"), 0) << "no board was played";
  }
}

}  // namespace
