// The settings file's one reader: an object, an empty object for a missing
// file, or nothing with one log line that names the file and never its text.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "sdk/network/SettingsFile.h"

namespace {

namespace fs = std::filesystem;
using ZovNetwork::ReadSettingsObject;

TEST(SettingsFile, GivesTheObjectOrNothingWithOneLineNamingTheFile) {
  const fs::path file = fs::temp_directory_path() / ("pixolet_settings_file_" + std::to_string(::getpid()) + ".json");
  struct Case {
    const char* name;
    const char* text;  // nullptr: no file
    bool object;
    const char* member;  // a member the object holds, "" for none
    const char* logged;  // "" when nothing is
  };
  const Case cases[] = {
      {"an object", R"({"backend_key":"Zq1","other":[1,2]})", true, "backend_key", ""},
      {"no file", nullptr, true, "", ""},
      {"not JSON", R"({"backend_key":"Zq1", )", false, "", "is not JSON; the built-in test values stand"},
      {"an empty file", "", false, "", "is not JSON; the built-in test values stand"},
      {"an array", R"(["Zq1"])", false, "", "is not a JSON object; the built-in test values stand"},
      {"a string", R"("Zq1")", false, "", "is not a JSON object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(file);
    if (c.text) std::ofstream(file) << c.text;
    eng::LogCapture capture;
    const auto doc = ReadSettingsObject(file.string(), "test values");
    ASSERT_EQ(doc.has_value(), c.object);
    if (doc) {
      EXPECT_TRUE(doc->is_object());
      if (*c.member) {
        EXPECT_TRUE(doc->contains(c.member));
      } else {
        EXPECT_TRUE(doc->empty());
      }
    }
    if (*c.logged) {
      EXPECT_TRUE(capture.Contains(file.string() + " " + c.logged)) << capture.Text();
    } else {
      EXPECT_TRUE(capture.Text().empty()) << capture.Text();
    }
    EXPECT_FALSE(capture.Contains("Zq1"));
  }
  fs::remove(file);
}

}  // namespace
