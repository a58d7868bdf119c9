/*
 * Checks how the remote switches, the A/B mode, the paths and several small rules are worked out
 * from stored settings, values set in code and built-in defaults. Global and Env keep static state
 * and cache part of what they read, so the moment of the first read matters, and tests call
 * Restart or ResetRun where they need a new run. Several tests walk a table in a loop and name the
 * failing row in the message.
 */
#include <clocale>

#include "core/config/CoreOptions.h"
#include "core/settings/LocalSetting.h"
#include "CoreFixture.h"
#include "engine/base/Log.h"

namespace {

class ConfigTest : public CoreTest {};

TEST_F(ConfigTest, RemoteConfigPrecedence) {
  // The flags act in the order of the fields: an early entry that is read, a later entry, then the
  // login value.
  struct Case {
    const char* name;
    bool storeEntry;
    bool readBeforeStoring;  // a copy read earlier in the run (from a first store entry)
    bool setByLogin;
    const char* expected;
  };
  const Case cases[] = {
      {"defaults only", false, false, false, "1.0"},
      {"store entry", true, false, false, "stored"},
      {"login beats store", true, false, true, "login"},
      {"copy read earlier is kept", true, true, false, "first"},
      {"login beats the copy", true, true, true, "login"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Restart drops the copy held from the row before. The stored entry outlives a restart, so it
    // is removed separately.
    Restart();
    LocalSetting::Remove(Global::APP_KEY_REMOTE_CONFIG);
    if (c.readBeforeStoring) {
      LocalSetting::SetString(Global::APP_KEY_REMOTE_CONFIG, eng::json::ToJson(SwitchesWithVersion("first")));
      // This read makes the run keep "first", so the entry stored after it is not seen.
      EXPECT_EQ(Global::RemoteConfig().onlineVersion, "first");
    }
    if (c.storeEntry) LocalSetting::SetString(Global::APP_KEY_REMOTE_CONFIG, eng::json::ToJson(SwitchesWithVersion("stored")));
    // In the last row the copy says "first" and the store says "stored", yet the value set here
    // wins over both.
    if (c.setByLogin) Global::SetRemoteConfig(SwitchesWithVersion("login"));
    EXPECT_EQ(Global::RemoteConfig().onlineVersion, c.expected);
  }
}

TEST_F(ConfigTest, UnreadableStoredSwitchesFallBackToDefaultsWithALogLine) {
  eng::LogCapture capture;
  LocalSetting::SetString(Global::APP_KEY_REMOTE_CONFIG, "{not json");
  // The same version as with no entry at all.
  EXPECT_EQ(Global::RemoteConfig().onlineVersion, "1.0");
  EXPECT_TRUE(capture.Contains("cannot be read"));
  EXPECT_EQ(LocalSetting::GetString(Global::APP_KEY_REMOTE_CONFIG), "{not json");  // left as it was
}

TEST_F(ConfigTest, ABModeIsDrawnOnceAndKeptAcrossARestart) {
  eng::SetLogLevel(eng::LogLevel::Info);
  AB_MODE_TYPE first;
  {
    // Has a block of its own, so that it ends before the second capture starts.
    eng::LogCapture capture;
    first = Env::ABMode();
    EXPECT_TRUE(capture.Contains(">>>>>>[ABMode] : " + EnumName(first)));
    EXPECT_TRUE(LocalSetting::Has("ABMODE"));
    EXPECT_EQ(LocalSetting::GetInt("ABMODE", -1), static_cast<int>(first));
    // Emptied so that the second read is judged alone: same mode, no new log line.
    capture.Clear();
    EXPECT_EQ(Env::ABMode(), first);
    EXPECT_FALSE(capture.Contains("[ABMode]"));
  }
  Restart();
  eng::LogCapture capture;
  // The mode has to come from the stored number now. A fresh draw might happen to give the same
  // mode, but its log line would show it.
  EXPECT_EQ(Env::ABMode(), first);
  EXPECT_FALSE(capture.Contains("[ABMode]"));
  EXPECT_EQ(Global::GetABModeSuffix(), first == AB_MODE_TYPE::B ? "_B" : "_A");
}

TEST_F(ConfigTest, StoredABModeIsRead) {
  // Stored ahead of the first read, so nothing is left to draw.
  LocalSetting::SetInt("ABMODE", 1);
  EXPECT_EQ(Env::ABMode(), AB_MODE_TYPE::B);
  EXPECT_EQ(Global::GetABModeSuffix(), "_B");
  EXPECT_EQ(Global::GetABModePrefix(), "B_");
}

TEST_F(ConfigTest, SimpleNumberTableWhateverTheLocale) {
  // Numbers below 1000, negative ones included, keep their digits. Others are divided by their
  // unit and get two decimals, with a half rounded up: 1125 / 1000 = 1.125 gives 1.13K. The unit
  // is chosen before rounding, so 999999 gives 1000.00K and not 1.00M.
  const std::pair<int, const char*> table[] = {
      {999, "999"},         {1000, "1.00K"},       {1125, "1.13K"},  {1500, "1.50K"},
      {999999, "1000.00K"}, {1000000, "1.00M"},    {2500000, "2.50M"}, {-5, "-5"},
      {-1500, "-1500"},     {1000000000, "1.00B"},
  };
  // A locale with "," for decimals must not leak into the texts.
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // Copied at once, since a later setlocale call may overwrite the string it returned.
  std::string saved = previous ? previous : "C";
  for (const char* locale : {"C", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
    // Where a locale is not installed, setlocale changes nothing, and the row runs under the
    // locale set before it.
    std::setlocale(LC_ALL, locale);
    for (const auto& [n, text] : table) EXPECT_EQ(Global::GetSimpleNumber(n), text) << n << " in " << locale;
  }
  std::setlocale(LC_ALL, saved.c_str());
}

TEST_F(ConfigTest, StorePathEndsInExactlyOneSlash) {
  // An empty folder stays empty; a slash added to it would name the root of the file system.
  const std::pair<const char*, const char*> table[] = {
      {"/data/app", "/data/app/"}, {"/data/app/", "/data/app/"}, {"/data/app//", "/data/app/"}, {"", ""}};
  for (const auto& [dir, expected] : table) {
    Env::SetFolders(dir, "/c");
    EXPECT_EQ(Env::StorePath(), expected) << dir;
  }
  // The content folder's last slash must not end up in front of the "!" in the jar paths.
  Env::SetFolders("/data/app", "/opt/pixolet/content/");
  EXPECT_EQ(Env::AppContentPath(), "jar:file:///opt/pixolet/content!/assets/");
  EXPECT_EQ(Env::LocalAssetVersionPath(), "/data/app/assetVersion.txt");
  EXPECT_EQ(Env::AppAssetListPath(), "jar:file:///opt/pixolet/content!/assets/assetList.txt");
}

TEST_F(ConfigTest, QualityLevelIsLowUntilTheBenchmarkStoresIt) {
  // This answer must not be cached, or the value stored next would go unseen.
  EXPECT_EQ(Env::QualityLevel(), QualityLevelType::Low);
  LocalSetting::SetInt("PERFORMANCETEST", 2);
  EXPECT_EQ(Env::QualityLevel(), QualityLevelType::High);
  LocalSetting::SetInt("PERFORMANCETEST", 1);
  EXPECT_EQ(Env::QualityLevel(), QualityLevelType::High);  // cached once read
}

TEST_F(ConfigTest, TestModeReadsTestCdnAtEachCall) {
  Env::SetContentCdnBase("http://cdn.local/resources/Pixolet/");
  EXPECT_EQ(Env::RemoteAssetsUrl(), "http://cdn.local/resources/Pixolet/");
  Env::SetTestMode(true);
  ZovClient::ZovSwitcherConfig login;
  login.test_cdn = "https://test.local/resources/Pixolet/";
  Global::SetRemoteConfig(login);
  EXPECT_EQ(Env::UpdataVersionUrl(), "https://test.local/resources/Pixolet/");
  // Changes the live switches in place, without SetRemoteConfig, so an address cached earlier
  // would still show test.local.
  Global::RemoteConfig().test_cdn = "https://other.local/resources/Pixolet/";
  EXPECT_EQ(Env::RemoteAssetVersionPath(), "https://other.local/resources/Pixolet/assetVersion.txt");
  // The base is static, so the default is put back for later tests.
  Env::SetContentCdnBase(Env::kDefaultContentCdnBase);
}

TEST_F(ConfigTest, CdnBaseRule) {
  // A base needs plain http, a host, and /resources/Pixolet/ with its slash at the very end, so a
  // query after it is refused too.
  const std::pair<const char*, bool> table[] = {
      {"http://127.0.0.1:9000/resources/Pixolet/", true},
      {"http://cdn.example/x/resources/Pixolet/", true},
      {"https://cdn.example/resources/Pixolet/", false},
      {"http://cdn.example/resources/Pixolet", false},
      {"http:///resources/Pixolet/", false},
      {"http://cdn.example/resources/Pixolet/?a=1", false},
      {"ftp://cdn.example/resources/Pixolet/", false},
  };
  for (const auto& [url, ok] : table) EXPECT_EQ(IsValidCdnBase(url), ok) << url;
}

TEST_F(ConfigTest, FixedViewNameAndConstants) {
  EXPECT_EQ(Global::FixedViewName("Home", true), "Home");
  Global::IS_IPAD = true;
  EXPECT_EQ(Global::FixedViewName("Home", true), "HomeD");
  Global::IS_IPHONEX = true;
  // Both flags are set here: the X name wins when the second argument is true, and with false the
  // D name is used.
  EXPECT_EQ(Global::FixedViewName("Home", true), "HomeX");
  EXPECT_EQ(Global::FixedViewName("Home", false), "HomeD");
  Global::IS_IPAD = Global::IS_IPHONEX = false;
  EXPECT_TRUE(Global::PLATFORM_ANDROID);
  EXPECT_FALSE(Global::IsActiveBufferMode());
  EXPECT_EQ(Global::BUNDLE_OFFSET, 8u);
  EXPECT_EQ(Env::GetPlatformName(), "Android_V1.0");
  EXPECT_EQ(EnumName(INTERSTITIAL_PLACE::Clickcategory), "Clickcategory");
  EXPECT_EQ(EnumName(REWARDED_PLACE::UnlockBox), "UnlockBox");
}

TEST_F(ConfigTest, ReleaseModeIsOffOnAndroid) {
  LocalSetting::SetBool(ReleaseModeTool::kSpecificIpKey, true);
  EXPECT_FALSE(ReleaseModeTool::IsReleaseMode());
  // The other platforms' rule, for the record: first run is review mode,
  // and the ordinal version comparison decides after a negative answer.
  ResetRun();
  // Leaves no remembered answer, as on a first run.
  LocalSetting::Remove(ReleaseModeTool::kSpecificIpKey);
  EXPECT_TRUE(ReleaseModeTool::Decide(false, "1.0"));
  ReleaseModeTool::SetCheckAnswer(false, "1.2.3.4");
  Global::SetRemoteConfig(SwitchesWithVersion("1.2.0"));
  EXPECT_FALSE(ReleaseModeTool::Decide(false, "1.1.9"));
  EXPECT_TRUE(ReleaseModeTool::Decide(false, "1.2.0"));
  Global::SetRemoteConfig(SwitchesWithVersion("1.9.0"));
  // The comparison goes character by character: '1' comes before '9', so "1.10.0" counts as lower
  // than "1.9.0". Comparing the parts as numbers would turn this result round.
  EXPECT_FALSE(ReleaseModeTool::Decide(false, "1.10.0"));
}

}  // namespace
