/*
 * Checks the LocalSetting facade over the process-wide preferences store: in which kind a value is
 * kept, when it reaches the file, and what a reader gets when a key is missing or holds something
 * else. Setters change the open store, where getters see the value at once; Save() is what writes
 * it to disk. The fixture's OnDisk() and Restart() serve to look past that open store. Records
 * have a kind of their own, while objects are kept as JSON text in a plain string, so the two are
 * not interchangeable.
 */
#include "core/settings/LocalSetting.h"
#include "CoreFixture.h"
#include "engine/base/Log.h"
#include "engine/store/StoredArrays.h"

namespace {

// One Fields() can serve both writing and reading, because the members are passed by reference;
// the quoted names become the JSON keys.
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
  // The fallback 7 shows that the 0 was stored, as a missing key would give 7. Below, 2 and -1
  // read as true, so true is not tied to 1.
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
  // Takes effect at once for readers, with no Save() in between.
  LocalSetting::Remove("s");
  EXPECT_FALSE(LocalSetting::Has("s"));
  EXPECT_EQ(LocalSetting::GetString("s", "none"), "none");
}

TEST_F(SettingsTest, SettersLeaveTheFileAloneAndSaveWritesItAtOnce) {
  LocalSetting::SetInt("k", 3);
  LocalSetting::SetString("s", "小珠");
  LocalSetting::SetIntArray("ids", {4, 2});
  EXPECT_FALSE(OnDisk()->Has("k")) << "a setter saved";
  EXPECT_FALSE(OnDisk()->Has("ids")) << "a setter saved";
  LocalSetting::Save();
  // Read back from the file while the process store stays open: no close saves for it.
  auto disk = OnDisk();
  EXPECT_EQ(disk->GetInt("k", 0), 3);
  EXPECT_EQ(disk->GetString("s"), "小珠");
  std::vector<int> ids;
  EXPECT_TRUE(eng::StoredArrays::Read(*disk, "ids", ids));
  EXPECT_EQ(ids, (std::vector<int>{4, 2}));
}

// Earlier runs wrote the player data through the typed preferences store: its
// arrays and records read back unchanged through the facade, and the other way.
TEST_F(SettingsTest, ArraysAndRecordsKeepTheKindsEarlierRunsStored) {
  using P = eng::Preferences;
  P::SetIntArray("unlocked", {9, 7});
  P::SetStringArray("levels", {"cat0112", "木"});
  P::SetObject("record", Sample{5, "r", {1}});
  EXPECT_EQ(LocalSetting::GetIntArray("unlocked"), (std::vector<int>{9, 7}));
  EXPECT_EQ(LocalSetting::GetStringArray("levels"), (std::vector<std::string>{"cat0112", "木"}));
  Sample record;
  ASSERT_TRUE(LocalSetting::GetRecord("record", record));
  EXPECT_EQ(record, (Sample{5, "r", {1}}));

  LocalSetting::SetIntArray("mine", {1, 2});
  LocalSetting::SetStringArray("names", {"a"});
  LocalSetting::SetRecord("rec", Sample{2, "b", {}});
  EXPECT_EQ(P::GetIntArray("mine"), (std::vector<int>{1, 2}));
  EXPECT_EQ(P::GetStringArray("names"), (std::vector<std::string>{"a"}));
  Sample back;
  ASSERT_TRUE(P::GetObject("rec", back));
  EXPECT_EQ(back, (Sample{2, "b", {}}));

  // Another kind under the key gives the default; a record is not a string.
  EXPECT_EQ(LocalSetting::GetIntArray("levels", {-1}), std::vector<int>{-1});
  EXPECT_EQ(LocalSetting::GetStringArray("unlocked", {"d"}), std::vector<std::string>{"d"});
  EXPECT_EQ(LocalSetting::GetString("rec", "none"), "none");
  // The other direction: text that looks like a record is still a string, so GetRecord() refuses
  // it and leaves the output as it was.
  LocalSetting::SetString("text", R"({"a":1})");
  Sample untouched{7, "u", {}};
  EXPECT_FALSE(LocalSetting::GetRecord("text", untouched));
  EXPECT_EQ(untouched, (Sample{7, "u", {}}));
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
  // This text is not JSON. GetObject() answers with the fallback and logs the reason, whereas
  // TryGetObject() returns false and hands the reason to the caller.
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
