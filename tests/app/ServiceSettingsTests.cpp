// The data folder's settings file at start: read once, each of the back end,
// the event collector and the set-up taking its own members; a bad file logged
// once and every reader left at its built-in values.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/setup/ServiceSettings.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/base/Log.h"
#include "sdk/events/EventSettings.h"
#include "sdk/launch/GameSetupConfig.h"
#include "sdk/network/BackendSettings.h"

namespace {

namespace fs = std::filesystem;
using ZovEventSystem::EventSettings;
using ZovNetwork::BackendSettings;

// Writes a different settings file for each row, has ServiceSettings read the folder, then
// compares what the back end, the event collector and the set-up each report. The log is captured
// around the read and searched with this counter, which resumes one character after each hit. The
// settings are static, so every row reads the folder again and TearDown reads once more without
// it.
size_t Occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class ServiceSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder; a
    // leftover from an earlier process with the same id is removed next.
    dir_ = fs::temp_directory_path() / ("pixolet_service_settings_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    eng::BuiltinResources::SetRoot(std::string(PIXOLET_SOURCE_DIR) + "/content/builtin");
  }
  void TearDown() override {
    ServiceSettings::ReadDataFolder("");
    eng::BuiltinResources::SetRoot("");
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(ServiceSettingsTest, TheFileIsReadOnceAndEachReaderTakesItsOwnMembers) {
  struct Case {
    const char* name;
    const char* text;  // nullptr: no file
    const char* production;
    const char* eventKey;
    const char* adSdkKey;
    const char* logged;  // "" when nothing is
    size_t times;
  };
  // In the mistyped row events_key is 7, so the event key falls back to its default while
  // AdMarker01 is still taken: a bad member costs only its own reader. In the row that is not
  // JSON, AdSdkKey stands before the break and is still not used.
  const Case cases[] = {
      {"a member for each",
       R"({"backend_production":"https://api.example.org","events_key":"EvK3y-Marker-16c","AdSdkKey":"AdMarker01"})",
       "https://api.example.org", "EvK3y-Marker-16c", "AdMarker01", "", 0},
      {"no file", nullptr, BackendSettings::kDefaultBase, EventSettings::kDefaultKey, "", "", 0},
      {"not JSON", R"({"AdSdkKey":"AdMarker01", )", BackendSettings::kDefaultBase, EventSettings::kDefaultKey, "",
       "is not JSON", 1},
      {"not an object", R"(["AdMarker01"])", BackendSettings::kDefaultBase, EventSettings::kDefaultKey, "",
       "is not a JSON object", 1},
      {"one reader's member mistyped", R"({"events_key":7,"AdSdkKey":"AdMarker01"})", BackendSettings::kDefaultBase,
       EventSettings::kDefaultKey, "AdMarker01", "events_key is not usable", 1},
  };
  const fs::path file = dir_ / BackendSettings::kFileName;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The row without a file would otherwise read the one written by the row before.
    fs::remove(file);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // folder is read.
    if (c.text) std::ofstream(file) << c.text;
    eng::LogCapture capture;
    ServiceSettings::ReadDataFolder(dir_.string());
    EXPECT_EQ(BackendSettings::Current().productionBase, c.production);
    EXPECT_EQ(EventSettings::Current().key, c.eventKey);
    EXPECT_EQ(ZovLaunch::GameSetupConfig::BuiltIn().AdSdkKey, c.adSdkKey);
    const std::string log = capture.Text();
    if (*c.logged) {
      EXPECT_EQ(Occurrences(log, c.logged), c.times) << log;
      // The path is counted besides the message, so a second complaint naming the file in other
      // words would also fail the row.
      EXPECT_EQ(Occurrences(log, file.string()), c.times) << log;
    } else {
      EXPECT_TRUE(log.empty()) << log;
    }
    // Checked in the failing rows too, where a message about bad text could easily quote it.
    for (const char* secret : {"AdMarker01", "EvK3y-Marker-16c"}) EXPECT_EQ(log.find(secret), std::string::npos);
  }
}

}  // namespace
