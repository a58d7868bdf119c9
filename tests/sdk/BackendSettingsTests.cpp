// The back-end settings: built-in values, the data folder's file over them
// field by field, and faults reported by member name only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "sdk/network/BackendSettings.h"

namespace {

namespace fs = std::filesystem;
using ZovNetwork::BackendSettings;

// Runs OverlayFile against real files on disk and checks the static rules for usable bases and
// keys. Each table case writes its text to one temporary file, overlays it on a newly built
// BackendSettings, then compares the return value, the three resulting fields and the captured
// log. The fixture owns that file's path and removes the file after the test, while the checks of
// bases and keys need no file.
class BackendSettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time from overwriting each other's
    // file.
    file_ = fs::temp_directory_path() / ("pixolet_sdk_settings_" + std::to_string(::getpid()) + ".json");
  }
  void TearDown() override { fs::remove(file_); }
  // The temporary stream truncates the old text and closes at the end of the statement, so the
  // next read sees this case's text alone.
  void Write(const std::string& text) { std::ofstream(file_) << text; }
  fs::path file_;
};

TEST_F(BackendSettingsFile, TheFileOverridesFieldByFieldAndRefusesWhatCannotBeUsed) {
  struct Case {
    const char* name;
    const char* text;
    // The expected return of OverlayFile: one refused member makes it false, yet the usable
    // members beside it still apply, as the production base does in the third case.
    bool clean;
    const char* development;
    const char* production;
    const char* key;
    const char* logged;  // "" when nothing is
  };
  const Case cases[] = {
      {"a full file", R"({"backend_development":"https://dev.example.org","backend_production":"https://api.example.org",)"
                      R"("backend_key":"K9z","sample_token":"tok3n","backend_ca":"/etc/ca.pem","other":1})",
       true, "https://dev.example.org", "https://api.example.org", "K9z", ""},
      {"one member", R"({"backend_production":"https://api.example.org"})", true, BackendSettings::kDefaultBase,
       "https://api.example.org", BackendSettings::kDefaultSignatureKey, ""},
      {"a mistyped and an unusable member",
       R"({"backend_key":123,"backend_development":"http://dev.example.org","backend_production":"https://api.example.org"})",
       false, BackendSettings::kDefaultBase, "https://api.example.org", BackendSettings::kDefaultSignatureKey,
       "backend_development is not usable"},
      {"a key of the wrong length", R"({"backend_key":"SECRETKEY"})", false, BackendSettings::kDefaultBase,
       BackendSettings::kDefaultBase, BackendSettings::kDefaultSignatureKey, "backend_key is not usable"},
      {"not JSON", R"({"backend_key":"Zq1", )", false, BackendSettings::kDefaultBase, BackendSettings::kDefaultBase,
       BackendSettings::kDefaultSignatureKey, "is not JSON"},
      {"not an object", R"(["https://api.example.org"])", false, BackendSettings::kDefaultBase,
       BackendSettings::kDefaultBase, BackendSettings::kDefaultSignatureKey, "is not a JSON object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write(c.text);
    BackendSettings settings;
    eng::LogCapture capture;
    EXPECT_EQ(settings.OverlayFile(file_.string()), c.clean);
    EXPECT_EQ(settings.developmentBase, c.development);
    EXPECT_EQ(settings.productionBase, c.production);
    EXPECT_EQ(settings.signatureKey, c.key);
    // An empty expectation demands a silent log, so the unknown member "other" in the full file
    // must pass without a message.
    if (*c.logged) {
      EXPECT_TRUE(capture.Contains(c.logged)) << capture.Text();
    } else {
      EXPECT_TRUE(capture.Text().empty()) << capture.Text();
    }
    // Accepted values, a refused key and text that fails to parse must all stay out of the log.
    for (const char* secret : {"SECRETKEY", "Zq1", "K9z", "tok3n"}) EXPECT_FALSE(capture.Contains(secret)) << secret;
  }
  // A file that does not exist counts as success and leaves the built-in base in place.
  BackendSettings none;
  EXPECT_TRUE(none.OverlayFile((file_.string() + ".missing")));
  EXPECT_EQ(none.developmentBase, BackendSettings::kDefaultBase);
}

TEST(BackendSettings, UsableBasesAndKeys) {
  // Plain http passes for the loopback hosts here, and a path after the host is allowed.
  for (const char* base : {"https://api.example.org", "https://api.example.org/pixolet", "http://127.0.0.1:8090",
                           "http://localhost:8090"}) {
    EXPECT_TRUE(BackendSettings::IsUsableBase(base)) << base;
  }
  for (const char* base : {"http://api.example.org", "https://user@api.example.org", "https://api.example.org/?a=1",
                           "https://api.example.org/#x", "https://", "api.example.org", "jar:file:///x!/assets/"}) {
    EXPECT_FALSE(BackendSettings::IsUsableBase(base)) << base;
  }
  EXPECT_TRUE(BackendSettings::IsUsableKey(BackendSettings::kDefaultSignatureKey));
  // Wrong lengths fail, and so do three characters when one is a dash or a space.
  for (const char* key : {"", "ab", "abcd", "a-c", "a c"}) EXPECT_FALSE(BackendSettings::IsUsableKey(key)) << key;
}

}  // namespace
