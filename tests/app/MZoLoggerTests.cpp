// The logger events: set-up order, the five running totals carried with every
// event and kept across launches, and each event's parameters in order, as the
// native logger receives them through the bridge.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/analytics/MZoLogger.h"
#include "core/settings/LocalSetting.h"
#include "engine/store/KeyValueStore.h"
#include "tests/app/AnalyticsFixture.h"

namespace {

using Value = eng::NativeLoggerValue;
using Map = eng::NativeLoggerMap;

// The helpers read from the recorder the fixture calls logger, and they look only at the last
// event received, so a check has to come before the next event is sent. Parameters are walked as a
// sequence of pairs, which lets the tests compare their order as well as their values.
class MZoLoggerTest : public AnalyticsTest {
 protected:
  // Needs at least one recorded event: back() on an empty list is undefined.
  const Map& LastParams() const { return logger->Events().back().parameters; }
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : LastParams()) keys.push_back(key);
    return keys;
  }
  // Linear search by key. The value must be held as a double, so counts that are ints in the
  // logger are expected to arrive here as doubles too.
  double Number(const std::string& key) const {
    for (const auto& [k, v] : LastParams()) {
      if (k == key) return std::get<double>(v);
    }
    // ADD_FAILURE does not leave the function, so something must be returned. No total checked
    // here is negative, so -1 makes the caller's comparison fail as well.
    ADD_FAILURE() << "no " << key;
    return -1;
  }
};

TEST_F(MZoLoggerTest, InitConfiguresTheSdkInOrderThenLoadsTheTotals) {
  // Stored before Init, because Init is what reads the totals into the fields.
  LocalSetting::SetInt("ads_inter_total", 4);
  LocalSetting::SetFloat("ads_value_total", 0.5f);
  MZoLogger::SetLoggerHost("logger.test");
  MZoLogger events;
  events.Init();
  // The host is static and would outlive this test, so it is emptied again once Init has used it.
  MZoLogger::SetLoggerHost("");
  // The whole call list is compared, so an extra, missing or reordered set-up call fails.
  EXPECT_EQ(logger->Calls(), (std::vector<std::string>{"settings.setBaseUrlString logger.test",
                                                       "setMediationProvider max", "settings.setDebugMode false",
                                                       "initializeSdk"}));
  EXPECT_EQ(events.ads_inter_total, 4);
  EXPECT_EQ(events.ads_value_total, 0.5f);
  // Nothing was stored under this key, so it starts from zero.
  EXPECT_EQ(events.start_level_time_total, 0);
}

TEST_F(MZoLoggerTest, AFreshLaunchCarriesZeroTotals) {
  MZoLogger events;
  events.Init();
  events.Launch();
  ASSERT_EQ(logger->Events().size(), 1u);
  EXPECT_EQ(logger->Events()[0].name, "launch");
  // Launch carries its own parameter first, then the three advert totals; the level counts are not
  // among them.
  EXPECT_EQ(LastParams(), (Map{{"launch", Value(std::string("app_launch"))},
                               {"ads_inter_total", Value(0.0)},
                               {"ads_video_total", Value(0.0)},
                               {"ads_value_total", Value(0.0)}}));
  events.FirstLaunch();
  EXPECT_EQ(logger->Events().back().name, "first_launch");
  // With no parameter of its own, this event consists of the advert totals alone.
  EXPECT_EQ(Keys(), (std::vector<std::string>{"ads_inter_total", "ads_video_total", "ads_value_total"}));
}

TEST_F(MZoLoggerTest, LevelEventsCarryTheNewCountsAndProgressComesFirst) {
  MZoLogger events;
  events.Init();
  // The count goes up before the event is built: the first start already reports 1, the third 3,
  // while the clear count stays 0.
  for (int i = 1; i <= 3; ++i) {
    events.StartLevel("cat01", "huge", "24X24", "gallery");
    EXPECT_EQ(logger->Events().back().name, "start_level");
    EXPECT_EQ(Number("start_level_time_total"), i);
    EXPECT_EQ(Number("clear_level_time_total"), 0);
  }
  EXPECT_EQ(LastParams(), (Map{{"level_id", Value(std::string("cat01"))},
                               {"start_level_time_total", Value(3.0)},
                               {"clear_level_time_total", Value(0.0)},
                               {"level_type", Value(std::string("huge"))},
                               {"level_size", Value(std::string("24X24"))},
                               {"game_mode", Value(std::string("gallery"))},
                               {"ads_inter_total", Value(0.0)},
                               {"ads_video_total", Value(0.0)},
                               {"ads_value_total", Value(0.0)}}));
  events.LevelProgress("cat01", "huge", "24X24", "gallery", 0.25f);
  EXPECT_EQ(logger->Events().back().name, "level_progress");
  ASSERT_GE(Keys().size(), 2u);
  EXPECT_EQ(Keys()[0], "progress");
  EXPECT_EQ(Keys()[1], "level_id");
  // 0.25 has an exact binary form, so the float argument equals the double after widening.
  EXPECT_EQ(Number("progress"), 0.25);
  // The mode differs from the starts above, yet the counts are shared between modes: clears go to
  // 1 and starts stay at 3.
  events.ClearLevel("cat01", "huge", "24X24", "daily");
  EXPECT_EQ(logger->Events().back().name, "clear_level");
  EXPECT_EQ(Number("clear_level_time_total"), 1);
  EXPECT_EQ(Number("start_level_time_total"), 3);
  EXPECT_EQ(LocalSetting::GetInt("start_level_time_total", 0), 3);
  // Raising a count also saves the store, so nothing waits for a later save that a killed app
  // would miss.
  EXPECT_FALSE(eng::KeyValueStore::Get().HasUnsavedChanges());
}

TEST_F(MZoLoggerTest, AdvertTotalsPersistAcrossLaunches) {
  {
    // This logger is gone before the restart, so the second one can get the totals only from the
    // store.
    MZoLogger events;
    events.Init();
    events.AddInterTotal();
    events.AddVideoTotal();
    events.AddVideoTotal();
    events.AddValueTotal(0.0123);
    events.AddValueTotal(0.0123);
  }
  Restart();
  MZoLogger events;
  events.Init();
  EXPECT_EQ(events.ads_value_total, 0.0246f);
  events.ImpVideo(0.0123, "DoubleReward", "max");
  EXPECT_EQ(logger->Events().back().name, "imp_video");
  // Sending the impression does not raise the totals: videos stay at the 2 added earlier. The
  // value total is expected as the double 0.0246, which is not the same number as 0.0246f widened
  // to double.
  EXPECT_EQ(LastParams(), (Map{{"value", Value(0.0123)},
                               {"from", Value(std::string("DoubleReward"))},
                               {"ad_platform", Value(std::string("max"))},
                               {"ads_inter_total", Value(1.0)},
                               {"ads_video_total", Value(2.0)},
                               {"ads_value_total", Value(0.0246)}}));
  events.CompleteInterstitial(1, "FinishIron", "max");
  EXPECT_EQ(logger->Events().back().name, "complete_interstital");
  events.ImpInterstitial(1, "FinishIron", "max");
  EXPECT_EQ(logger->Events().back().name, "imp_interstitial");
  events.CompleteVideo(1, "FinishIron", "max");
  EXPECT_EQ(logger->Events().back().name, "complete_video");
  events.ShouldShowAds("true", "ready", "BeginPainting");
  EXPECT_EQ(Keys(), (std::vector<std::string>{"result", "load_result", "from", "ads_inter_total", "ads_video_total",
                                              "ads_value_total"}));
  events.ClickHomePage();
  events.ClickCabinetPage();
  events.ClickCollectionPage();
  EXPECT_EQ(logger->Events().back().name, "click_collection_page");
}

TEST_F(MZoLoggerTest, AStoredTotalOfTheWrongKindOrNotFiniteReadsZero) {
  struct Case {
    const char* what;
    std::function<void()> store;
    const char* key;
  };
  const std::vector<Case> cases = {
      {"int stored as text", [] { LocalSetting::SetString("ads_inter_total", "seven"); }, "ads_inter_total"},
      {"int stored as float", [] { LocalSetting::SetFloat("start_level_time_total", 3.5f); },
       "start_level_time_total"},
      {"float stored as int", [] { LocalSetting::SetInt("ads_value_total", 3); }, "ads_value_total"},
      {"float not finite", [] { LocalSetting::SetFloat("ads_value_total", std::nanf("")); }, "ads_value_total"},
      {"float infinite",
       [] { LocalSetting::SetFloat("ads_value_total", std::numeric_limits<float>::infinity()); }, "ads_value_total"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Restart and DeleteAll come before each store(), so a bad value from the previous case cannot
    // affect this one.
    Restart();
    eng::KeyValueStore::Get().DeleteAll();
    c.store();
    // Must exist before Init, since the message naming the bad key is logged while the totals
    // load.
    eng::LogCapture capture;
    MZoLogger events;
    events.Init();
    EXPECT_TRUE(capture.Contains(c.key)) << capture.Text();
    events.Launch();
    for (const auto& [key, value] : LastParams()) {
      // The "launch" parameter holds text, and asking it for a double would throw.
      if (key != "launch") EXPECT_EQ(std::get<double>(value), 0.0) << key;
    }
    // Launch does not carry the level counts, so a start shows that one: a stored 3.5 counts as 0
    // and the next start reports 1.
    events.StartLevel("cat01", "huge", "24X24", "gallery");
    EXPECT_EQ(Number("start_level_time_total"), 1);
  }
}

}  // namespace
