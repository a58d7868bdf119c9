// The catalogue and unlock ladder: downloaded from the loopback CDN and cached,
// read back from the cache with the CDN down, the built-in copies when both fail,
// damaged texts, and the print-out of the game binary.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "CatalogueFixture.h"
#include "core/config/Global.h"
#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/net/DownloadCaps.h"
#include "engine/store/KeyValueStore.h"
#include "tools/testsupport/LoopbackCdn.h"

using namespace cattest;
using Fault = testsupport::LoopbackCdn::Fault;

namespace {

// The two names serve as the keys for the loopback server's hit counts and faults, and also as the
// file names under content/cdn, so one string ties a request to the body expected from it.
const std::string kCatalogue = "GameAssets_V4.json";
const std::string kLadder = "UnlockAssetInfo_V1.json";

// Adds a running loopback server to DataTest's fresh store. Tests arm faults or swap the base
// address first, then call LaunchAndEnter, and finally look at the bound lists, the two cache keys
// and the log.
class CatalogueTest : public DataTest {
 protected:
  // The base fixture comes first because it prepares the store and the built-in root. The address
  // is taken only once the server has started, and a failed ASSERT here keeps the test body from
  // running. Installing 30 days back keeps these tests off install day.
  void SetUp() override {
    DataTest::SetUp();
    ASSERT_TRUE(cdn.Start());
    Env::SetContentCdnBase(cdn.BaseUrl());
    Launch(2027, 1, 5, 30);
  }
  void TearDown() override {
    cdn.Stop();
    DataTest::TearDown();
  }
  // The launch screen's part: downloads, then entry with the login result.
  void LaunchAndEnter(bool loginSuccess = true) {
    // InitDataManager starts the downloads and PumpUntil runs frames until none is pending. The
    // entry step has to come after that, since it falls back to other copies for whatever has not
    // arrived. On a timeout the ASSERT leaves this helper before entry.
    Data().InitDataManager();
    ASSERT_TRUE(PumpUntil([] { return Data().PendingDownloads() == 0; }));
    Data().LoadLocalConfigIfRemoteFailed(loginSuccess);
  }
  std::string FirstImageUrl() {
    return Data().GameAssets().empty() ? "" : Data().GameAssets().front().second.front()->imageURL;
  }
  testsupport::LoopbackCdn cdn{(kContent / "cdn").string()};
};

TEST_F(CatalogueTest, DownloadIsCachedAndReadBackAfterARestartWithTheCdnDown) {
  LaunchAndEnter();
  EXPECT_EQ(cdn.Hits(kCatalogue), 1);
  EXPECT_EQ(cdn.Hits(kLadder), 1);
  // Compared byte for byte with the served file, so the cache has to hold the body as received,
  // not a re-serialised form of it.
  EXPECT_EQ(LocalSetting::GetString(Global::APP_KEY_REMOTEASSETLIST), ReadFile(kContent / "cdn" / kCatalogue));
  EXPECT_EQ(LocalSetting::GetString(Global::APP_KEY_REMOTEUNLOCKASSETINFO), ReadFile(kContent / "cdn" / kLadder));
  EXPECT_EQ(Data().AllGameAssets().size(), 35u);
  EXPECT_EQ(Data().CategoryNames(), (std::vector<std::string>{"animals", "food", "nature", "space", "things"}));
  EXPECT_EQ(Data().AllCustomGameAssets().size(), 8u);
  EXPECT_FALSE(Data().UnlockAssetInfos().empty());
  EXPECT_NE(FirstImageUrl().find("127.0.0.1:8765"), std::string::npos);  // the CDN copy

  // The restart drops what is in memory but keeps the stored settings. The content base still
  // points at the stopped server, so the second launch has only the cache and the built-in copies
  // to draw on.
  RestartKeepingGroup();
  cdn.Stop();
  eng::LogCapture cap;
  LaunchAndEnter();
  EXPECT_TRUE(cap.Contains("未能请求到的游戏信息"));
  EXPECT_EQ(Data().AllGameAssets().size(), 35u);
  EXPECT_NE(FirstImageUrl().find("127.0.0.1:8765"), std::string::npos) << "not the cached copy";
  EXPECT_FALSE(Data().UnlockAssetInfos().empty());
}

TEST_F(CatalogueTest, BuiltInCopiesServeWhenDownloadAndCacheBothFail) {
  // A different failure for each file, so a missing file and a server error both have to lead to
  // the built-in copy.
  cdn.SetFault(kCatalogue, Fault::NotFound);
  cdn.SetFault(kLadder, Fault::ServerError);
  eng::LogCapture cap;
  LaunchAndEnter();
  EXPECT_TRUE(cap.Contains("更新解锁配置失败，加载本地配置"));
  EXPECT_FALSE(LocalSetting::Has(Global::APP_KEY_REMOTEASSETLIST));
  EXPECT_EQ(Data().AllGameAssets().size(), 35u);
  EXPECT_NE(FirstImageUrl().find("cdn.pixolet.invalid"), std::string::npos) << "not the built-in copy";
  ASSERT_FALSE(Data().UnlockAssetInfos().empty());
  // Neighbours are compared from the second step on, and equal levels are allowed. The ASSERT
  // before the loop matters: an empty ladder would pass it without a single comparison.
  for (size_t i = 1; i < Data().UnlockAssetInfos().size(); ++i)
    EXPECT_LE(Data().UnlockAssetInfos()[i - 1].needLevel, Data().UnlockAssetInfos()[i].needLevel);
}

TEST_F(CatalogueTest, UnusableDownloadsAreNeitherBoundNorCached) {
  // A well-formed text to sit in the cache before each bad download. Its pictures carry the
  // cdn.pixolet.invalid host, so the address check below rules out the downloaded text, and the
  // equality check shows the cache was not overwritten.
  const std::string earlier = ReadFile(kContent / "catalogue" / "GameAssets1_V4.json");
  for (Fault fault : {Fault::BadJson, Fault::CutShort, Fault::ServerError}) {
    SCOPED_TRACE(static_cast<int>(fault));
    RestartKeepingGroup();
    // Written after the restart and before the launch, so each pass begins with the same cached
    // text whatever the previous pass did. Only the catalogue gets a fault; the ladder is served
    // normally.
    LocalSetting::SetString(Global::APP_KEY_REMOTEASSETLIST, earlier);
    cdn.SetFault(kCatalogue, fault);
    LaunchAndEnter();
    EXPECT_EQ(LocalSetting::GetString(Global::APP_KEY_REMOTEASSETLIST), earlier);
    EXPECT_NE(FirstImageUrl().find("cdn.pixolet.invalid"), std::string::npos);
    cdn.ClearFaults();
  }
}

TEST_F(CatalogueTest, AWrongShapedDownloadNeverPoisonsTheCache) {
  // Valid JSON, but nothing a catalogue or a ladder is made of.
  const fs::path cdnRoot = fs::temp_directory_path() / ("pixolet_wrongshape_" + std::to_string(::getpid()));
  // The process id in the folder name keeps parallel runs apart, and clearing it first removes
  // leftovers from an earlier process that had the same id.
  fs::remove_all(cdnRoot);
  fs::create_directories(cdnRoot);
  // Each stream is a temporary that closes at the end of its statement, so both files are complete
  // on disk before the server starts.
  std::ofstream(cdnRoot / kCatalogue) << R"({"category": 5, "Res": [1, 2, 3]})";
  // This one has the outline of a ladder, with a Res list holding an asset and a level. It is
  // refused because "sword" does not count as a prop, which is what the expected log line says.
  std::ofstream(cdnRoot / kLadder) << R"({"Res": [{"asset": {"sword": 1}, "needLevel": 3}]})";
  testsupport::LoopbackCdn liar(cdnRoot.string());
  ASSERT_TRUE(liar.Start());
  // Replaces the address set in SetUp; the fixture's own server goes on running but is not the one
  // asked.
  Env::SetContentCdnBase(liar.BaseUrl());
  eng::LogCapture cap;
  LaunchAndEnter();
  // Shows that the bad text really was requested. Without this, the missing cache keys below could
  // simply mean that no download took place.
  EXPECT_EQ(liar.Hits(kCatalogue), 1);
  EXPECT_TRUE(cap.Contains("catalogue from the download has no playable picture; not bound and not cached"));
  EXPECT_TRUE(cap.Contains("unlock ladder from the download has no step naming a prop; not used and not cached"));
  EXPECT_FALSE(LocalSetting::Has(Global::APP_KEY_REMOTEASSETLIST));
  EXPECT_FALSE(LocalSetting::Has(Global::APP_KEY_REMOTEUNLOCKASSETINFO));
  EXPECT_EQ(Data().AllGameAssets().size(), 35u) << "the built-in copy";
  EXPECT_FALSE(Data().UnlockAssetInfos().empty());

  // A poisoned cache from an older build gives way to the built-in copies, offline.
  liar.Stop();
  RestartKeepingGroup();
  // Planting the texts straight under the cache keys bypasses the check made on downloads, so the
  // check on reading the cache has to catch them by itself.
  LocalSetting::SetString(Global::APP_KEY_REMOTEASSETLIST, R"({"category": 5, "Res": [1, 2, 3]})");
  LocalSetting::SetString(Global::APP_KEY_REMOTEUNLOCKASSETINFO, R"({"Res": []})");
  LaunchAndEnter();
  EXPECT_EQ(Data().AllGameAssets().size(), 35u);
  // A lookup by id as well as a count, so the built-in copy must also have reached the id index.
  EXPECT_NE(Data().GetInfoByMetaId("heart0101"), nullptr);
  EXPECT_FALSE(Data().UnlockAssetInfos().empty());
  fs::remove_all(cdnRoot);
}

TEST_F(CatalogueTest, AnOversizedDownloadIsAFailedTryAndTheLogShowsOnlyAPrefix) {
  // One byte over the limit is the smallest body that has to be refused.
  cdn.SetOversizeBytes(eng::DownloadCaps::kDocument + 1);
  cdn.SetFault(kCatalogue, Fault::Oversized);
  cdn.SetFault(kLadder, Fault::OversizedDeclared);
  eng::LogCapture cap;
  LaunchAndEnter();
  EXPECT_TRUE(cap.Contains("over the limit of")) << cap.Text().substr(0, 2000);
  EXPECT_FALSE(LocalSetting::Has(Global::APP_KEY_REMOTEASSETLIST));
  EXPECT_EQ(Data().AllGameAssets().size(), 35u) << "the built-in copy";
  // The whole captured log must stay below 65536 bytes. The failure texts in this test are
  // likewise cut to 2000 characters, so a failing run does not print a body either.
  EXPECT_LT(cap.Text().size(), 64u * 1024) << "a body reached the log";

  // A good download is logged by its first bytes and its length only.
  RestartKeepingGroup();
  cdn.ClearFaults();
  // Drops the lines of the oversized launch, so the checks below see only the good one.
  cap.Clear();
  LaunchAndEnter();
  const std::string body = ReadFile(kContent / "cdn" / kCatalogue);
  // Guards the two checks that follow: with more than 1000 bytes, the 600-byte piece is a true
  // part of the body, and finding it in the log would mean the logged prefix was too long.
  ASSERT_GT(body.size(), 1000u);
  EXPECT_TRUE(cap.Contains("... (" + std::to_string(body.size()) + " bytes)")) << cap.Text().substr(0, 2000);
  EXPECT_FALSE(cap.Contains(body.substr(0, 600)));
}

TEST_F(CatalogueTest, LateDownloadOnlyRefreshesTheCache) {
  // No frame is pumped between these two calls, so entry finds the downloads still pending and
  // binds the built-in copy.
  Data().InitDataManager();
  Data().LoadLocalConfigIfRemoteFailed(true);  // entered before any answer can arrive
  const auto before = Ids(Data().AllGameAssets());
  ASSERT_NE(FirstImageUrl().find("cdn.pixolet.invalid"), std::string::npos);
  // Only now can the answers arrive. The list on screen must stay as it was, while the cache takes
  // the new text for a later launch.
  ASSERT_TRUE(PumpUntil([] { return Data().PendingDownloads() == 0; }));
  EXPECT_EQ(cdn.Hits(kCatalogue), 1);
  EXPECT_EQ(Ids(Data().AllGameAssets()), before);
  EXPECT_NE(FirstImageUrl().find("cdn.pixolet.invalid"), std::string::npos) << "the screen's copy changed";
  EXPECT_EQ(LocalSetting::GetString(Global::APP_KEY_REMOTEASSETLIST), ReadFile(kContent / "cdn" / kCatalogue));
}

// Needs no server, because BindText puts each text under the cache key and binds from there. Rows
// expecting 5, 35 and 8 are those where the built-in copy takes over; the others keep what is
// usable in the damaged text.
TEST_F(DataTest, DamagedCataloguePartsGiveEmptyListsAndALogLine) {
  // A cached copy left with no playable picture gives way to the built-in one
  // (5 categories, 35 pictures, 8 daily ones).
  struct Case {
    const char* what;
    const char* text;
    size_t categories, pictures, daily;
    const char* logLine;
  };
  // The rows show what counts as playable. An id with an image address is enough, and so is an id
  // with mapType svg, while an empty id or an id with neither is not. In the first row p1
  // therefore survives although no category is listed, and a malformed date costs p1 nothing but
  // its date.
  const Case cases[] = {
      {"no category", R"({"Res":{"a":[{"metaId":"p1","category":"a","imageURL":"http://x/p1.png"}]}})", 0, 1, 0,
       "no usable category list"},
      {"no Res", R"({"category":["a"]})", 5, 35, 8, "catalogue has no Res"},
      {"Res not an object", R"({"category":["a"],"Res":[1,2]})", 5, 35, 8, "Res is not an object"},
      {"bad date",
       R"({"category":["a"],"Res":{"a":[{"metaId":"p1","category":"a","mapType":"svg","date":"2026-01-05"}]}})", 1, 1,
       0, "malformed date"},
      {"entry not a picture", R"({"category":["a"],"Res":{"a":[7,{"metaId":"p2","category":"a","mapType":"svg"}]}})",
       1, 1, 0, "not a picture; skipped"},
      {"no picture can be played", R"({"category":["a"],"Res":{"a":[{"metaId":"","mapType":"svg"},{"metaId":"p3"}]}})",
       5, 35, 8, "has no playable picture; using the built-in one"},
  };
  Launch(2027, 1, 5, 30);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RestartKeepingGroup();
    // Created after the restart, so only lines logged while binding this row's text can match.
    eng::LogCapture cap;
    BindText(c.text);
    EXPECT_EQ(Data().CategoryNames().size(), c.categories);
    EXPECT_EQ(Data().AllGameAssets().size(), c.pictures);
    EXPECT_EQ(Data().AllCustomGameAssets().size(), c.daily);
    EXPECT_TRUE(cap.Contains(c.logLine)) << cap.Text();
  }
}

TEST_F(DataTest, ALadderWithExtremeLevelsIsSortedWithoutOverflow) {
  LocalSetting::SetString(Global::APP_KEY_REMOTEUNLOCKASSETINFO,
                          R"({"Res":[{"asset":{"box":1},"needLevel":2147483647},{"asset":{"tweezer":2},"needLevel":9},)"
                          R"({"asset":{"theme":3},"needLevel":-2147483648}]})");
  // Reads the ladder from the cache key directly, without a launch or a download.
  Data().LoadUnlockInfo();
  std::vector<int> levels;
  for (const auto& step : Data().UnlockAssetInfos()) levels.push_back(step.needLevel);
  // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int before the
  // minus is applied.
  EXPECT_EQ(levels, (std::vector<int>{-2147483647 - 1, 9, 2147483647}));
  UnlockAssetInfo low, high;
  low.needLevel = -2147483647 - 1;
  high.needLevel = 2147483647;
  // A plain subtraction of these two levels would overflow, so only the sign is checked here. For
  // ordinary levels the exact difference is expected, as in 5 - 3 = 2 below.
  EXPECT_LT(low.CompareTo(high), 0);
  EXPECT_GT(high.CompareTo(low), 0);
  high.needLevel = 5;
  low.needLevel = 3;
  EXPECT_EQ(high.CompareTo(low), 2);
}

TEST_F(DataTest, BindingTwiceDoesNotDoubleAnyList) {
  Launch(2027, 1, 5, 30);
  BindText(ReadFile(kContent / "cdn" / "GameAssets_V4.json"));
  const auto all = Ids(Data().AllGameAssets());
  const size_t animals = Data().GameAssetsDic().at("animals").size();
  // Binds again over lists that are already filled, then goes through the entry step once more.
  // Both must rebuild the lists, not append to them.
  Data().BindModel();
  Data().LoadLocalConfigIfRemoteFailed(false);
  EXPECT_EQ(Ids(Data().AllGameAssets()), all);
  EXPECT_EQ(Data().GameAssetsDic().at("animals").size(), animals);
  EXPECT_EQ(Data().AllCustomGameAssets().size(), 8u);
  EXPECT_EQ(Data().GameAssets().size(), 5u);
}

// "WxH" from a PNG file's header (width and height, big-endian, after the signature
// and the header chunk's length and type), or "?" when it is not one.
std::string PngSize(const fs::path& png) {
  std::ifstream in(png, std::ios::binary);
  // 24 bytes cover the signature (8), the chunk's length and type (4 + 4), the width at offset 16
  // and the height at offset 20. The bytes are unsigned so that values from 128 up do not turn
  // negative when shifted: 00 00 00 40 gives 64.
  unsigned char head[24] = {};
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return "?";
  auto be = [&](int at) { return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]; };
  return std::to_string(be(16)) + "x" + std::to_string(be(20));
}

// The game binary's print-out, against the loopback CDN, on a fresh data folder.
class PrintCatalogueTest : public ::testing::Test {
 protected:
  // Runs the binary through the shell and returns its standard output; the log on standard error
  // is dropped so it cannot mix with the rows. If the pipe cannot be opened, exitCode keeps the
  // caller's value, which is why the caller starts it at -1.
  static std::string Run(const std::string& args, int& exitCode) {
    std::string out;
    FILE* pipe = ::popen((Binary() + " " + args + " 2>/dev/null").c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buffer{};
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
    // pclose waits for the process to end and returns its wait status, from which the exit code is
    // taken. The output is read to its end first, so the process is never cut off while writing.
    exitCode = WEXITSTATUS(::pclose(pipe));
    return out;
  }
  static std::string Binary() { return (fs::path(PIXOLET_BINARY_DIR) / "app" / "pixolet").string(); }
  // One row per line and one cell per tab: "whale0103", "animals", "image" and "64x48" from a
  // single line. Empty output gives no rows.
  static std::vector<std::vector<std::string>> Rows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      std::vector<std::string> cells;
      std::istringstream parts(line);
      for (std::string cell; std::getline(parts, cell, '\t');) cells.push_back(cell);
      rows.push_back(cells);
    }
    return rows;
  }
};

TEST_F(PrintCatalogueTest, PrintsTheDaysCatalogueInHomeScreenOrderAndExits0) {
  if (!fs::exists(Binary())) GTEST_SKIP() << "game binary not built";
  testsupport::LoopbackCdn cdn((kContent / "cdn").string());
  ASSERT_TRUE(cdn.Start());
  const fs::path data = fs::temp_directory_path() / ("pixolet_print_" + std::to_string(::getpid()));
  fs::remove_all(data);
  fs::create_directories(data);
  {
    // Group A: the home screen's order depends on the player's A/B group, drawn at random on first use.
    eng::KeyValueStore seed;
    ASSERT_TRUE(seed.Open((data / eng::Runtime::kSettingsFileName).string()));
    seed.SetInt(Global::APP_KEY_AB_MODE, 0);
    // Closed before the binary starts, since that process opens the same settings file.
    seed.Close();
  }
  const std::string common = "--headless --fake-clock --data-dir " + data.string() + " --cdn " + cdn.BaseUrl() +
                             " --print-catalogue";

  // First launch, ten days before: install day 0, nothing is new, file order.
  int code = -1;
  auto rows = Rows(Run(common + " --fake-date 20261226", code));
  EXPECT_EQ(code, 0);
  // The ordered variant keeps the categories as they stand in the file; the plain json type would
  // sort them by name and spoil the expected order.
  const auto root = nlohmann::ordered_json::parse(ReadFile(kContent / "cdn" / "GameAssets_V4.json"));
  std::vector<std::string> fileOrder;
  for (const auto& [name, list] : root["Res"].items())
    for (const auto& p : list) fileOrder.push_back(p["metaId"]);
  ASSERT_EQ(rows.size(), fileOrder.size());
  std::vector<std::string> printed;
  for (const auto& r : rows) printed.push_back(r.at(0));
  // 20 unfinished in file order, then the rest, which is file order too for a fresh player.
  EXPECT_EQ(printed, fileOrder);
  EXPECT_EQ(cdn.Hits("GameAssets_V4.json"), 1);

  // Ten days later the pictures added in the last week come first, in file order.
  rows = Rows(Run(common + " --fake-date 20270105", code));
  EXPECT_EQ(code, 0);
  ASSERT_EQ(rows.size(), fileOrder.size());
  EXPECT_EQ(rows[0], (std::vector<std::string>{"whale0103", "animals", "image", "64x48"}));
  EXPECT_EQ(rows[1].at(0), "ufo0104");
  EXPECT_EQ(rows[2].at(0), "castle1231");
  EXPECT_EQ(rows[3].at(0), "cat0112");
  for (const auto& r : rows) {
    // Fatal on purpose, because the lines below index cells 2 and 3.
    ASSERT_EQ(r.size(), 4u);
    EXPECT_TRUE(r[2] == "image" || r[2] == "svg") << r[0];
    if (r[0] == "dotturtle1220") {
      EXPECT_EQ(r[2], "svg");
    }
    // A bitmap's size is its bundled icon's, read here from the PNG header.
    if (r[2] == "image") {
      EXPECT_EQ(r[3], PngSize(kContent / "mainshell/Main/Texture/AssetIcon" / (r[0] + ".png"))) << r[0];
    }
  }
  cdn.Stop();
  fs::remove_all(data);
}

}  // namespace
