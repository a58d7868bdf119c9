/*
 * Checks how the remote switches get their values: built-in defaults, then the overrides of an A/B
 * group or of a media source, and what of this is stored. SetRemoteConfig applies the group's map
 * to the record and puts it in force, while UpdateConfigWithMediaConfig changes the record, stores
 * it and puts it in force as well. The tables that drive the overrides are left out of the stored
 * form, so a record read back from the store can no longer feed an A/B test. The cases share the
 * global configuration and the local settings, so the tables restart the state before each case.
 */
#include <fstream>
#include <sstream>

#include "sdk/remote/ZovConfigCache.h"
#include "core/settings/LocalSetting.h"
#include "tests/sdk/SdkFixture.h"
#include "engine/base/Log.h"

namespace {

using ZovClient::ZovSwitcherConfig;
using Json = eng::json::Json;

class RemoteSwitchesTest : public SdkTest {};

// The path starts at the source directory, so the working directory does not matter. A file that
// cannot be opened gives an empty string and no error at this point.
std::string Golden(const char* name) {
  std::ifstream in(std::string(PIXOLET_SOURCE_DIR) + "/tests/sdk/golden/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(RemoteSwitchesTest, DefaultRecordMatchesTheGoldenStoredForm) {
  ZovSwitcherConfig fresh;
  // Both sides are compared as parsed JSON, so the layout of the golden file is free.
  Json golden = Json::parse(Golden("default_switches.json"));
  EXPECT_EQ(Json::parse(eng::json::ToJson(fresh)), golden);
  EXPECT_EQ(fresh.Interstitial_Radio_FinishBeads, 0);
  EXPECT_EQ(fresh.Interstitial_Radio_FinishPainting, 0);
  EXPECT_EQ(fresh.m_notifyMessages.size(), 7u);
  EXPECT_TRUE(fresh.ListABTestKeys.is_null());
  EXPECT_TRUE(fresh.mediaConfig.is_null());
}

// The stored ABMODE picks the group, 0 for A and 1 for B, and the first map with that group name
// is laid over the record. Where nothing is overridden, the defaults of 500 and 0.5 remain.
TEST_F(RemoteSwitchesTest, ABOverrideTable) {
  struct Case {
    const char* name;
    int group;
    const char* table;
    int wantCost;
    double wantRatio;
    bool wantEnabled;
  };
  // A value must fit its field or it is skipped alone, while the test stays open. 2.5 does not go
  // into an int, nor does 4294967296, which is 2 to the power of 32; a whole 1 does go into a
  // double.
  const Case cases[] = {
      {"group A applied", 0, R"([{"groupName":"B","unlockRandomNormalCost":1},{"groupName":"A","unlockRandomNormalCost":700}])", 700, 0.5, true},
      {"group B applied", 1, R"([{"groupName":"A","unlockRandomNormalCost":1},{"groupName":"B","unlockRandomNormalCost":900}])", 900, 0.5, true},
      {"only the first A map", 0, R"([{"groupName":"A","unlockRandomNormalCost":600},{"groupName":"A","unlockRandomNormalCost":1}])", 600, 0.5, true},
      {"whole number fills a double", 0, R"([{"groupName":"A","Interstitial_Radio_BeginPainting":1}])", 500, 1.0, true},
      {"unknown members skipped", 0, R"([{"groupName":"A","noSuchField":3,"unlockRandomNormalCost":650}])", 650, 0.5, true},
      {"value that does not fit is skipped", 0, R"([{"groupName":"A","unlockRandomNormalCost":2.5,"Interstitial_Radio_BeginPainting":"x"}])", 500, 0.5, true},
      {"too big for an int is skipped", 0, R"([{"groupName":"A","unlockRandomNormalCost":4294967296}])", 500, 0.5, true},
      {"no map for the group closes the test", 1, R"([{"groupName":"A","unlockRandomNormalCost":1}])", 500, 0.5, false},
      {"no table closes the test", 0, "null", 500, 0.5, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Comes before the group is set, so that a test closed by an earlier case does not carry over
    // into this one.
    Restart();
    LocalSetting::SetInt("ABMODE", c.group);
    ZovSwitcherConfig login;
    login.ListABTestKeys = Json::parse(c.table);
    eng::LogCapture capture;
    Global::SetRemoteConfig(login);
    EXPECT_EQ(Global::RemoteConfig().unlockRandomNormalCost, c.wantCost);
    EXPECT_DOUBLE_EQ(Global::RemoteConfig().Interstitial_Radio_BeginPainting, c.wantRatio);
    EXPECT_EQ(Env::ABTestEnabled(), c.wantEnabled);
    EXPECT_EQ(capture.Contains("Close ABTest!"), !c.wantEnabled);
  }
}

// A text is not converted to a boolean: "yes" is skipped, the default false stays, and the log
// names the field.
TEST_F(RemoteSwitchesTest, SkippedOverrideValueIsLogged) {
  LocalSetting::SetInt("ABMODE", 0);
  ZovSwitcherConfig login;
  login.ListABTestKeys = Json::parse(R"([{"groupName":"A","showDailyModule":"yes"}])");
  eng::LogCapture capture;
  Global::SetRemoteConfig(login);
  EXPECT_FALSE(Global::RemoteConfig().showDailyModule);
  EXPECT_TRUE(capture.Contains("override of 'showDailyModule' skipped"));
}

// A key matches when the source contains it, whatever the case, so "Facebook Ads" matches
// "facebook". A part after "#" must likewise be found in the campaign, as "summer" is in
// "SUMMER_sale".
TEST_F(RemoteSwitchesTest, MediaSourceOverrideTable) {
  // The order of the entries matters, as the last match wins: "google_facebook" matches both plain
  // keys and gets 80 from "google", which stands later.
  const char* table = R"({
    "facebook": {"finishRewardMoney": 60},
    "facebook#summer": {"finishRewardMoney": 70, "showDailyModule": true},
    "google": {"finishRewardMoney": 80},
    "tiktok": "not a map"
  })";
  struct Case {
    const char* name;
    std::optional<std::string> source, campaign;
    std::optional<std::string> wantKey;
    int wantReward;
  };
  const Case cases[] = {
      {"source and campaign: the later key wins", "Facebook Ads", "SUMMER_sale", "facebook#summer", 70},
      {"no campaign: only the plain key", "FACEBOOK", std::nullopt, "facebook", 60},
      {"other campaign: the plain key", "facebook", "winter", "facebook", 60},
      {"two sources: the key met last", "google_facebook", std::nullopt, "google", 80},
      {"no match", "othernetwork", std::nullopt, std::nullopt, 50},
      {"empty source", "", "summer", std::nullopt, 50},
      {"no source", std::nullopt, std::nullopt, std::nullopt, 50},
      {"matched entry that is not a map changes nothing", "tiktok", std::nullopt, "tiktok", 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    // The stored switches are removed first, so that finding them afterwards proves that this call
    // wrote them.
    LocalSetting::Remove(Global::APP_KEY_REMOTE_CONFIG);
    ZovSwitcherConfig config;
    config.mediaConfig = Json::parse(table);
    auto key = config.UpdateConfigWithMediaConfig(c.source, c.campaign);
    EXPECT_EQ(key, c.wantKey);
    EXPECT_EQ(config.finishRewardMoney, c.wantReward);
    // A match alone decides about storing: the "tiktok" entry changes no field, yet the record is
    // stored.
    EXPECT_EQ(LocalSetting::Has(Global::APP_KEY_REMOTE_CONFIG), c.wantKey.has_value());
  }
  ZovSwitcherConfig none;
  EXPECT_EQ(none.UpdateConfigWithMediaConfig("facebook", std::nullopt), std::nullopt);
}

TEST_F(RemoteSwitchesTest, StoredFormHasNoTablesSoTheOverrideClosesTheTest) {
  ZovSwitcherConfig config;
  config.mediaConfig = Json::parse(R"({"src": {"CustomCount": 3}})");
  config.ListABTestKeys = Json::parse(R"([{"groupName":"A"}])");
  ASSERT_EQ(config.UpdateConfigWithMediaConfig("src", std::nullopt), "src");
  std::string stored = LocalSetting::GetString(Global::APP_KEY_REMOTE_CONFIG);
  EXPECT_EQ(stored.find("mediaConfig"), std::string::npos);
  EXPECT_EQ(stored.find("ListABTestKeys"), std::string::npos);
  EXPECT_EQ(Global::RemoteConfig().CustomCount, 3);
  EXPECT_TRUE(Global::RemoteConfig().mediaConfig.is_null());
  eng::LogCapture capture;
  // The record in force came without its tables, so setting it again finds no map for any group
  // and closes the test.
  Global::SetRemoteConfig(Global::RemoteConfig());
  EXPECT_TRUE(capture.Contains("Close ABTest!"));
  EXPECT_FALSE(Env::ABTestEnabled());
}

TEST_F(RemoteSwitchesTest, LoginReplyKeepsItsTables) {
  auto& cache = ZovClient::ZovConfigCache::Instance();
  int reloaded = 0;
  auto token = cache.AddConfigReLoadedObserver([&] { ++reloaded; });
  EXPECT_EQ(cache.setConfig(R"({"switchers_config":{"finishRewardMoney":75,"mediaConfig":{"a":{"CustomCount":1}}}})"),
            "complete");
  EXPECT_EQ(cache.config.switchers_config.finishRewardMoney, 75);
  EXPECT_TRUE(cache.config.switchers_config.mediaConfig.is_object());
  EXPECT_EQ(cache.config.switchers_config.tweezerIdArr, "9,7,8,10,11,12");  // missing fields keep defaults
  cache.setConfig("not json");
  EXPECT_EQ(cache.config.switchers_config.finishRewardMoney, 75);
  // One notice for two calls: text that is not JSON neither changes the record nor tells the
  // observers.
  EXPECT_EQ(reloaded, 1);
  cache.RemoveConfigReLoadedObserver(token);
  ZovClient::ZovRemoteConfig fresh;
  // Puts a default record back into the shared cache. The observer is removed first, so this
  // reload does not reach the local counter.
  cache.ReloadConfig(&fresh);
}

}  // namespace
