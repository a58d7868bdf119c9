// The set-up values under the data folder's settings file: field by field, a
// bad file or value logged by member name only, no value ever logged.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "sdk/launch/GameSetupConfig.h"

namespace {

namespace fs = std::filesystem;
using ZovLaunch::GameSetupConfig;

// Each case writes a settings text to a temporary file, overlays it on a prepared record, and
// checks the resulting fields, the returned flag and the log together. The flag tells whether the
// file was free of faults, not whether it changed anything.
class GameSetupSettingsFile : public ::testing::Test {
 protected:
  // The process id in the name keeps test processes running side by side off each other's file.
  void SetUp() override {
    file_ = fs::temp_directory_path() / ("pixolet_setup_settings_" + std::to_string(::getpid()) + ".json");
  }
  void TearDown() override { fs::remove(file_); }
  // Opening truncates the file, so each case replaces the last, and the temporary stream closes at
  // the end of the statement, before OverlayFile reads.
  void Write(const std::string& text) { std::ofstream(file_) << text; }
  fs::path file_;
};

GameSetupConfig BuiltInLike() {
  GameSetupConfig config;
  config.ClientName = "Android_Pixolet";
  config.AdSdkKey = "bu1ltinAdKey";
  return config;
}

TEST_F(GameSetupSettingsFile, OverlaysTheBuiltInRecordFieldByField) {
  struct Case {
    const char* name;
    const char* text;
    bool clean;
    const char* adSdkKey;
    const char* crashAppId;
    const char* geolocationKey;
    bool debug;
    const char* logged;  // "" when nothing is
  };
  // One bad member does not spoil the rest: in the mistyped case CrashAppId is still taken while
  // AdSdkKey keeps its built-in value.
  const Case cases[] = {
      {"set-up keys beside the back end's",
       R"({"backend_key":"K9z","AdSdkKey":"f1leAdKey","CrashAppId":"0a1b2c3d4e","GeolocationBase":"https://geo.example.org",)"
       R"("GeolocationKey":"ge0Key","InDebugMode":true})",
       true, "f1leAdKey", "0a1b2c3d4e", "ge0Key", true, ""},
      {"nothing of the set-up", R"({"backend_key":"K9z"})", true, "bu1ltinAdKey", "", "", false, ""},
      {"mistyped values", R"({"AdSdkKey":12345,"InDebugMode":"yes","CrashAppId":"0a1b2c3d4e"})", false, "bu1ltinAdKey",
       "0a1b2c3d4e", "", false, "AdSdkKey is of the wrong kind"},
      {"not JSON", R"({"AdSdkKey":"f1leAdKey", )", false, "bu1ltinAdKey", "", "", false, "is not JSON"},
      {"not an object", R"(["f1leAdKey"])", false, "bu1ltinAdKey", "", "", false, "is not a JSON object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write(c.text);
    GameSetupConfig config = BuiltInLike();
    // A new capture for each case, so earlier messages cannot satisfy or spoil this one.
    eng::LogCapture capture;
    EXPECT_EQ(config.OverlayFile(file_.string()), c.clean);
    EXPECT_EQ(config.AdSdkKey, c.adSdkKey);
    EXPECT_EQ(config.CrashAppId, c.crashAppId);
    EXPECT_EQ(config.GeolocationKey, c.geolocationKey);
    EXPECT_EQ(config.InDebugMode, c.debug);
    EXPECT_EQ(config.ClientName, "Android_Pixolet");
    if (*c.logged) {
      EXPECT_TRUE(capture.Contains(c.logged)) << capture.Text();
    } else {
      EXPECT_TRUE(capture.Text().empty()) << capture.Text();
    }
    // Even a refused value such as 12345 must stay out of the log.
    for (const char* secret : {"f1leAdKey", "bu1ltinAdKey", "0a1b2c3d4e", "ge0Key", "12345"}) {
      EXPECT_FALSE(capture.Contains(secret)) << secret;
    }
  }
  GameSetupConfig none = BuiltInLike();
  // A missing file counts as clean and changes nothing.
  EXPECT_TRUE(none.OverlayFile(file_.string() + ".missing"));
  EXPECT_EQ(none.AdSdkKey, "bu1ltinAdKey");
}

}  // namespace
