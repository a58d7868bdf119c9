// The game's event catalogue: each event's name and text parameters as the
// attribution service receives them (it passes the map on unchanged).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/analytics/AttributionEventLogger.h"
#include "app/analytics/DotEvent.h"
#include "core/config/Env.h"
#include "core/settings/LocalSetting.h"
#include "engine/store/KeyValueStore.h"
#include "tests/app/AnalyticsFixture.h"

namespace {

// Events sent through DotEvent pass the event logger and its attribution sink into the fake, whose
// record these tests read back. NextProcess imitates a restart within a single test.
class DotEventTest : public AnalyticsTest {
 protected:
  void SetUp() override {
    AnalyticsTest::SetUp();
    // Fixed for every test here; the one that switches A/B testing on expects the suffix _A.
    LocalSetting::SetInt("ABMODE", 0);
    AddSink();
  }
  static void AddSink() { EventLogger::Instance().AddEventLogger<AttributionEventLogger>(); }
  // Restarts the process: the store is reopened and the logger starts over.
  void NextProcess() {
    // The restart drops the registered sinks, so one is added again, and clearing the fake makes
    // the names read afterwards belong to the new process alone.
    Restart();
    attribution->Clear();
    AddSink();
  }
  // Needs at least one recorded event, since back() on an empty list is undefined. An event that
  // was held back leaves the one before it as the last.
  const eng::AttributionSdkFake::Event& Last() const { return attribution->Events().back(); }
  // A missing key gives "(none)" and not an empty text, because some events do send an empty value
  // and the two must stay apart.
  std::string Value(const std::string& key) const {
    for (const auto& [k, v] : Last().values) {
      if (k == key) return v;
    }
    return "(none)";
  }
};

TEST_F(DotEventTest, FinishLevelIsSentUpToTwentyThenEveryTenthThenEveryTwentieth) {
  // The levels sit on both sides of each limit: 20 is sent and 21 is not, 30 and 100 pass as tens,
  // then 110 and 130 are dropped while 120 and 140 pass as twenties.
  for (int level : {0, 20, 21, 30, 100, 110, 120, 130, 140}) DotEvent::FinishLevelN(level);
  EXPECT_EQ(AttributionNames(), (std::vector<std::string>{"FinishLevel0", "FinishLevel20", "FinishLevel30",
                                                          "FinishLevel100", "FinishLevel120", "FinishLevel140"}));
  EXPECT_TRUE(Last().values.empty());
}

TEST_F(DotEventTest, PlayTimeTravelsInWholeTensOfSeconds) {
  const float inf = std::numeric_limits<float>::infinity();
  // The seconds are divided by ten and cut towards zero: 125.7 gives 12, and -15 gives -1 where
  // rounding down would give -2. NaN, the infinities and 3e10 give 0; a tenth of 3e10 is 3e9,
  // beyond a 32-bit int, while 1e9 still fits as 100000000.
  const std::vector<std::pair<float, std::string>> cases = {
      {125.7f, "12"}, {9.99f, "0"}, {59.9f, "5"}, {60.0f, "6"}, {0.0f, "0"}, {-15.0f, "-1"},
      {std::nanf(""), "0"}, {inf, "0"}, {-inf, "0"}, {3e10f, "0"}, {-3e10f, "0"}, {1e9f, "100000000"}};
  for (const auto& [seconds, text] : cases) {
    // All cases share the same check, so the trace is what tells which number of seconds failed.
    SCOPED_TRACE(seconds);
    DotEvent::FinishGame("cat01", seconds);
    // The whole parameter set is compared, so an extra or missing key fails as well as a wrong
    // text.
    EXPECT_EQ(Last().values, (EventParams{{"metaID", "cat01"}, {"totalTime", text}}));
  }
}

TEST_F(DotEventTest, PaintingEventsShapeSizeAndCategory) {
  // A map size of 20 is the last "small" one; 21 below is already "large".
  DotEvent::BeginPainting("cat01", 20, std::string("animal"));
  EXPECT_EQ(Last().name, "BeginPainting");
  EXPECT_EQ(Last().values,
            (EventParams{{"metaID", "cat01"}, {"mapSize", "20"}, {"size", "small"}, {"categoryID", "animal"}}));
  // An empty category and an absent one both become "Temp" when a painting begins.
  DotEvent::BeginPainting("cat01", 21, std::string(""));
  EXPECT_EQ(Value("size"), "large");
  EXPECT_EQ(Value("categoryID"), "Temp");
  DotEvent::BeginPainting("cat01", 21, std::nullopt);
  EXPECT_EQ(Value("categoryID"), "Temp");

  // The finish event differs from the begin event: it has no size word, and an empty or absent
  // category travels as an empty text, not as "Temp".
  DotEvent::FinishPainting("cat01", 24, std::string(""), 125.7f);
  EXPECT_EQ(Last().values,
            (EventParams{{"metaID", "cat01"}, {"mapSize", "24"}, {"categoryID", ""}, {"totalTime", "12"}}));
  DotEvent::FinishPainting("cat01", 24, std::nullopt, 1);
  EXPECT_EQ(Value("categoryID"), "");
}

TEST_F(DotEventTest, NumberBooleanAndResultTexts) {
  // The 35 seconds become "3" like other play times, while the completed share keeps two decimals
  // even when it is whole, as 1.00 shows.
  DotEvent::DailyModFinish("d1", 35, 0.5f);
  EXPECT_EQ(Last().values, (EventParams{{"metaID", "d1"}, {"totalTime", "3"}, {"complete", "0.50"}}));
  DotEvent::DailyModFinish("d1", 35, 1.0f);
  EXPECT_EQ(Value("complete"), "1.00");
  DotEvent::StartWatchVideo("DoubleReward", false);
  EXPECT_EQ(Last().values, (EventParams{{"reason", "DoubleReward"}, {"is_reward", "False"}}));
  DotEvent::FinishWatchVideo("FinishIron", true);
  EXPECT_EQ(Value("is_reward"), "True");
  // This time is in plain seconds, not tens, and without padding: 3 stays "3" and 1.5 stays "1.5".
  // An empty message is still sent with its key.
  DotEvent::ReceiveAppConfig(3, DotEvent::Result::success, "");
  EXPECT_EQ(Last().values, (EventParams{{"time", "3"}, {"status", "success"}, {"message", ""}}));
  DotEvent::ReceiveAppConfig(1.5f, DotEvent::Result::failure, "timeout");
  EXPECT_EQ(Last().values, (EventParams{{"time", "1.5"}, {"status", "failure"}, {"message", "timeout"}}));
  // The flags alternate between true and false, so swapping two neighbouring arguments would show
  // up in the result.
  DotEvent::FirstLaunchUserState(true, false, true, false, 4);
  EXPECT_EQ(Last().values, (EventParams{{"hasAFStatus", "True"},
                                        {"isAdUser", "False"},
                                        {"hasConfig", "True"},
                                        {"isRelease", "False"},
                                        {"waitTime", "4"}}));
  // The play time is the last argument, and 99 seconds travel as "9"; the background number goes
  // out as its decimal text.
  DotEvent::ClickBack("cat01", 3, std::string("animal"), 12345, 99);
  EXPECT_EQ(Last().values, (EventParams{{"metaID", "cat01"},
                                        {"mapSize", "3"},
                                        {"categoryID", "animal"},
                                        {"backgroundID", "12345"},
                                        {"totalTime", "9"}}));
  // The level becomes part of the event name, and the flag is sent as a word: true is "skip" here,
  // and false is "keep" for the tweezers below.
  DotEvent::UnlockItemChooseLevelN(4, true);
  EXPECT_EQ(Last().name, "UnlockItemChooseLevel4");
  EXPECT_EQ(Value("choice"), "skip");
  DotEvent::UnlockTweezersChoose(false);
  EXPECT_EQ(Value("choice"), "keep");
}

TEST_F(DotEventTest, NamesKeptOnTheWire) {
  // With A/B testing on, StartGame sends two events, the plain name first and then the name with
  // its group suffix.
  Env::SetABTestEnabled(true);
  DotEvent::StarRewardVideo("UnlockPicture");
  DotEvent::AllowIDFA1();
  DotEvent::AllowIDFA2();
  DotEvent::DailyGuideStepN(3);
  DotEvent::StartGame();
  // The tab at the end of the two AllowIDFA names is part of what is sent; trimming it would
  // produce different event names.
  EXPECT_EQ(AttributionNames(), (std::vector<std::string>{"StarRewardVideo", "AllowIDFA1\t", "AllowIDFA2\t",
                                                          "DailyGuideStep3", "StartGame", "StartGame_A"}));
}

TEST_F(DotEventTest, ColourEventsFollowTheFirstPictureAColourWasFinishedOn) {
  DotEvent::Level1SetColorN(std::nullopt, 1, 10);  // none: nothing, and no picture chosen
  DotEvent::Level1SetColorN(std::string("first"), 1, 25);
  // The first picture with an id has been chosen by now, so this call sends nothing, while the
  // next colour of "first" still goes out.
  DotEvent::Level1SetColorN(std::string("second"), 1, 30);
  DotEvent::Level1SetColorN(std::string("first"), 2, 42);
  // A fatal check, because the lines below index into the events and would read past the end of an
  // empty list.
  ASSERT_EQ(AttributionNames(), (std::vector<std::string>{"Level1SetColor1", "Level1SetColor2"}));
  EXPECT_EQ(attribution->Events()[0].values, (EventParams{{"totalTime", "2"}}));
  EXPECT_EQ(Value("totalTime"), "4");

  NextProcess();  // a restart keeps the choice
  // Had the choice been lost, "second" would be chosen now and send Level1SetColor1, and the call
  // for "first" would be dropped.
  DotEvent::Level1SetColorN(std::string("second"), 1, 1);
  DotEvent::Level1SetColorN(std::string("first"), 3, 1);
  EXPECT_EQ(AttributionNames(), (std::vector<std::string>{"Level1SetColor3"}));
}

TEST_F(DotEventTest, FirstBeadAndFirstIronEventsOncePerInstallation) {
  DotEvent::Level1FinishBead();
  DotEvent::Level1FinishBead();
  DotEvent::Level1FinishIron();
  EXPECT_EQ(AttributionNames(), (std::vector<std::string>{"Level1FinishBead", "Level1FinishIron"}));
  // With nothing left unsaved, a game killed straight after the event does not send it again at
  // its next start.
  EXPECT_FALSE(eng::KeyValueStore::Get().HasUnsavedChanges()) << "flags are saved at once";
  NextProcess();
  DotEvent::Level1FinishBead();
  DotEvent::Level1FinishIron();
  EXPECT_TRUE(AttributionNames().empty());
}

}  // namespace
