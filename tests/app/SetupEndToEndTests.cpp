// The game binary's SDK set-up against a loopback back end: non-organic
// conversion data on a fresh folder logs in again with the new category and
// puts the second reply's switches in force; a rerun logs in once; a refused
// re-login keeps the switches. No key of the settings file reaches the log,
// the standard output or a service record.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "sdk/events/EventSettings.h"
#include "tools/testsupport/LoopbackBackend.h"
#include "tests/GameRun.h"

namespace {
namespace fs = std::filesystem;
using testsupport::LoopbackBackend;

constexpr const char* kBuiltInKey = "q7W";

std::string Binary() { return std::string(PIXOLET_BINARY_DIR) + "/app/pixolet"; }

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

using game_run::GameRun;

GameRun RunGame(const std::string& arguments, const fs::path& log) { return game_run::RunGameLogged(arguments, log); }

class SetupEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(Binary())) GTEST_SKIP() << "build the pixolet target first";
    root_ = fs::temp_directory_path() / ("pixolet_setup_e2e_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  std::unique_ptr<LoopbackBackend> StartBackend(const std::string& key = kBuiltInKey,
                                                const std::string& eventKey = ZovEventSystem::EventSettings::kDefaultKey) {
    LoopbackBackend::Options options;
    options.key = key;
    options.eventKey = eventKey;
    auto backend = std::make_unique<LoopbackBackend>(options);
    EXPECT_TRUE(backend->Start()) << backend->Error();
    return backend;
  }
  GameRun Run(const fs::path& data, const std::string& base, const std::string& name) {
    return RunGame("--headless --debug --fake-clock --frames 300 --attribution Non-organic --data-dir '" +
                       data.string() + "' --backend " + base,
                   root_ / (name + ".log"));
  }
  // The sign-in requests so far, each as "path body".
  static std::vector<std::string> SignIns(const LoopbackBackend& backend) {
    std::vector<std::string> out;
    for (const auto& seen : backend.Requests()) {
      if (seen.action == "sign_in") out.push_back(seen.path + " " + seen.body);
    }
    return out;
  }
  static std::string StoredSwitches(const fs::path& data) {
    eng::KeyValueStore store;
    EXPECT_TRUE(store.Open((data / "settings.db").string()));
    return store.GetString("REMOTECONFIG", "");
  }
  fs::path root_;
};

TEST_F(SetupEndToEnd, NonOrganicDataLogsInAgainWithTheNewCategoryOnceAndARefusedReLoginKeepsTheSwitches) {
  auto backend = StartBackend();
  backend->SetSwitchers({{"onlineVersion", "2.0"}, {"finishRewardMoney", 123}});
  // The first reply carries no switches: whatever is stored came with the second.
  backend->SetFault("/user/no_user_id", {LoopbackBackend::Fault::NoSwitches, 0, ""}, 1);
  const fs::path data = root_ / "data";
  const GameRun first = Run(data, backend->BaseUrl(), "first");
  ASSERT_EQ(first.code, 0) << first.output;
  const auto signIns = SignIns(*backend);
  ASSERT_EQ(signIns.size(), 2u) << first.output;
  EXPECT_EQ(signIns[0].rfind("/v2/user/no_user_id ", 0), 0u) << signIns[0];
  EXPECT_NE(signIns[0].find("\"Organic\""), std::string::npos) << signIns[0];
  EXPECT_EQ(signIns[1].rfind("/v2/user/u000001 ", 0), 0u) << signIns[1];
  EXPECT_NE(signIns[1].find("\"Non-organic\""), std::string::npos) << signIns[1];
  EXPECT_NE(first.output.find("will relogin"), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("Relogin Success"), std::string::npos) << first.output;
  EXPECT_NE(StoredSwitches(data).find("\"finishRewardMoney\":123"), std::string::npos) << StoredSwitches(data);

  // The same data on the next run changes no category: one login.
  const GameRun again = Run(data, backend->BaseUrl(), "again");
  ASSERT_EQ(again.code, 0) << again.output;
  EXPECT_EQ(SignIns(*backend).size(), 3u);
  EXPECT_EQ(again.output.find("will relogin"), std::string::npos) << again.output;

  // A fresh folder whose re-login is refused: logged, the first reply's switches stay.
  backend->SetSwitchers({{"onlineVersion", "2.0"}, {"finishRewardMoney", 77}});
  backend->SetFault("/user/u", {LoopbackBackend::Fault::Status, 500, "{}"}, 1);
  const fs::path refused = root_ / "refused";
  const GameRun failed = Run(refused, backend->BaseUrl(), "refused");
  ASSERT_EQ(failed.code, 0) << failed.output;
  EXPECT_EQ(SignIns(*backend).size(), 5u);
  EXPECT_NE(failed.output.find("Relogin Fail: "), std::string::npos) << failed.output;
  EXPECT_NE(StoredSwitches(refused).find("\"finishRewardMoney\":77"), std::string::npos) << StoredSwitches(refused);
  backend->Stop();
}

TEST_F(SetupEndToEnd, NoKeyOfTheSettingsFileReachesTheLogTheOutputOrAServiceRecord) {
  // Each key a marker of its own, in the form its reader accepts.
  const std::vector<std::pair<std::string, std::string>> keys = {
      {"backend_key", "K7q"},
      {"events_key", "EvK3y-Marker-16c"},
      {"sample_token", "TokenMarker_s4mple"},
      {"AdSdkKey", "AdSdkKeyMarker01"},
      {"SocialAppId", "SocialIdMarker02"},
      {"AttributionKey", "AttrKeyMarker03"},
      {"AttributionIOSAppID", "IosIdMarker04"},
      {"StatsAppKey", "StatsKeyMarker05"},
      {"CrashAppId", "CrashIdMarker06"},
      {"GeolocationKey", "GeoKeyMarker07"},
  };
  auto backend = StartBackend("K7q", "EvK3y-Marker-16c");
  const fs::path data = root_ / "data";
  fs::create_directories(data);
  std::string settings = "{\"InDebugMode\":true,\"StatsEventLoggerType\":true,\"backend_development\":\"" +
                         backend->BaseUrl() + "\",\"backend_production\":\"" + backend->BaseUrl() +
                         "\",\"events_development\":\"" + backend->BaseUrl() + "\",\"events_production\":\"" +
                         backend->BaseUrl() + "\"";
  for (const auto& [name, marker] : keys) settings += ",\"" + name + "\":\"" + marker + "\"";
  std::ofstream(data / "sdk-settings.json") << settings << "}";

  const GameRun run = RunGame("--headless --debug --fake-clock --frames 300 --data-dir '" + data.string() + "'",
                              root_ / "run.log");
  ASSERT_EQ(run.code, 0) << run.output;
  // The keys were in use: the login was signed with the file's key and the SDKs were given theirs.
  EXPECT_NE(run.output.find("app config : "), std::string::npos) << run.output;
  bool signedIn = false;
  for (const auto& seen : backend->Requests()) signedIn = signedIn || (seen.action == "sign_in" && seen.signatureOk);
  EXPECT_TRUE(signedIn);
  ASSERT_TRUE(fs::exists(data / "services" / "social.jsonl"));
  for (const auto& [name, marker] : keys) {
    EXPECT_EQ(run.output.find(marker), std::string::npos) << name << " shows in the log";
    for (const auto& entry : fs::recursive_directory_iterator(data / "services")) {
      if (!entry.is_regular_file()) continue;
      EXPECT_EQ(ReadFile(entry.path()).find(marker), std::string::npos) << name << " shows in " << entry.path();
    }
  }
  backend->Stop();
}

}  // namespace
