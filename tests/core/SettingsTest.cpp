#include "core/settings/LocalSetting.h"
#include "CoreFixture.h"
#include "engine/base/Log.h"

namespace {

struct Sample {
  int a = 0;
  std::string b;
  std::vector<int> c;
  bool operator==(const Sample&) const = default;
  template <class V>
  void Fields(V& v) {
    v("a", a);
    v("b", b);
    v("c", c);
  }
};

class SettingsTest : public CoreTest {};

TEST_F(SettingsTest, BoolsAreStoredAsInts) {
  LocalSetting::SetBool("k", true);
  EXPECT_EQ(LocalSetting::GetInt("k", 0), 1);
  LocalSetting::SetBool("k", false);
  EXPECT_EQ(LocalSetting::GetInt("k", 7), 0);
  LocalSetting::SetInt("two", 2);
  EXPECT_TRUE(LocalSetting::GetBool("two", false));
  LocalSetting::SetInt("minus", -1);
  EXPECT_TRUE(LocalSetting::GetBool("minus", false));
  for (bool fallback : {true, false}) EXPECT_EQ(LocalSetting::GetBool("missing", fallback), fallback);
}

TEST_F(SettingsTest, UnsavedValuesAreSeenAndReachTheDiskOnSave) {
  LocalSetting::SetString("s", "新しい");
  LocalSetting::SetFloat("f", 0.25f);
  EXPECT_EQ(LocalSetting::GetString("s"), "新しい");
  EXPECT_FLOAT_EQ(LocalSetting::GetFloat("f", 0), 0.25f);
  LocalSetting::Save();
  Restart();
  EXPECT_EQ(LocalSetting::GetString("s"), "新しい");
  LocalSetting::Remove("s");
  EXPECT_FALSE(LocalSetting::Has("s"));
  EXPECT_EQ(LocalSetting::GetString("s", "none"), "none");
}

TEST_F(SettingsTest, ObjectsRoundTripAsJsonText) {
  Sample s{3, "x", {1, 2}};
  LocalSetting::SetObject("obj", s);
  EXPECT_EQ(LocalSetting::GetString("obj"), R"({"a":3,"b":"x","c":[1,2]})");
  EXPECT_EQ(LocalSetting::GetObject("obj", Sample{}), s);
  Sample fallback{9, "d", {}};
  EXPECT_EQ(LocalSetting::GetObject("nothing", fallback), fallback);
}

TEST_F(SettingsTest, UnreadableObjectGivesTheDefaultAndAReason) {
  eng::LogCapture capture;
  LocalSetting::SetString("obj", "\x01\x02 binary");
  Sample fallback{1, "f", {}};
  EXPECT_EQ(LocalSetting::GetObject("obj", fallback), fallback);
  EXPECT_TRUE(capture.Contains("cannot be read"));
  Sample out;
  std::string error;
  EXPECT_FALSE(LocalSetting::TryGetObject("obj", out, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
