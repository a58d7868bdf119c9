/*
 * Checks which debug options outlive a restart and how their changes are announced, then how the
 * event logger passes events to its sinks. Settings go through LocalSetting into a store file, so
 * a test can restart, or open the file a second time, to see what was really saved. Recording
 * sinks append to one vector behind a static pointer, and a test using them must point it at a
 * live vector before it sends an event. Log lines are read through a capture, with the level
 * raised to Info first so that they are written.
 */
#include "core/analytics/EventLogger.h"
#include "core/debug/DebugOptions.h"
#include "core/settings/LocalSetting.h"
#include "CoreFixture.h"
#include "engine/base/Log.h"

namespace {

class DebugAndAnalyticsTest : public CoreTest {};

TEST_F(DebugAndAnalyticsTest, DebugOptionDefaults) {
  DebugOptions options;
  EXPECT_FALSE(options.SkipAdBoolean());
  EXPECT_FALSE(options.IsZhCNBoolean());
  EXPECT_FALSE(options.IsPlayPutTweezer());
  EXPECT_EQ(options.VibrationRange(), 15);
  EXPECT_FLOAT_EQ(options.TweezerScale(), 1.17f);
  EXPECT_FLOAT_EQ(options.TweezerHeight(), 0.0f);
}

TEST_F(DebugAndAnalyticsTest, SwitchesSurviveARestartAndTuningValuesDoNot) {
  {
    // The inner scope ends this object before the restart, so the second one cannot take values
    // from it and has to get them from the store.
    DebugOptions options;
    options.SetSkipAdBoolean(true);
    options.SetIsPlayPutTweezer(true);
    options.SetTweezerScale(2.5f);
    options.SetVibrationRange(40);
    // The fallback of -1 tells a missing key from a stored 0. The switch is in the settings as
    // soon as the setter returns.
    EXPECT_EQ(LocalSetting::GetInt("SkipAdBoolean", -1), 1);
  }
  Restart();
  DebugOptions again;
  EXPECT_TRUE(again.SkipAdBoolean());
  EXPECT_TRUE(again.IsPlayPutTweezer());
  EXPECT_FALSE(again.IsZhCNBoolean());
  // The 2.5 and 40 set before the restart are gone and the defaults are back, while the switches
  // kept their values.
  EXPECT_FLOAT_EQ(again.TweezerScale(), 1.17f);
  EXPECT_EQ(again.VibrationRange(), 15);
}

TEST_F(DebugAndAnalyticsTest, ListenersSeeTheNewValue) {
  DebugOptions options;
  std::vector<std::string> seen;
  float scaleSeen = 0;
  options.AddPropertyChanged([&](DebugOptions& sender, const std::string& name) {
    seen.push_back("changed:" + name);
    // Read from the sender inside the callback, which shows that the new value is in place before
    // listeners are called.
    scaleSeen = sender.TweezerScale();
  });
  options.AddNotifyPropertyChanged([&](DebugOptions&, const std::string& name) { seen.push_back("notify:" + name); });
  eng::SetLogLevel(eng::LogLevel::Info);
  eng::LogCapture capture;
  options.SetTweezerScale(3);
  EXPECT_EQ(seen, (std::vector<std::string>{"changed:TweezerScale", "notify:TweezerScale"}));
  EXPECT_FLOAT_EQ(scaleSeen, 3);
  EXPECT_TRUE(capture.Contains("TweezerScale = 3"));
}

struct RecordingSink : IEventLogger {
  // Static because the templated AddEventLogger makes the sink itself and gives the test no
  // pointer to it. Several sinks therefore write into the same vector.
  static inline std::vector<std::string>* names = nullptr;
  // Kept per sink, so that one can fail while another works.
  bool throws = false;
  void LogEvent(const std::string& e, const EventText&, const EventText&) override {
    // Noted before the throw, so a failed delivery still counts as an attempt.
    names->push_back(e);
    if (throws) throw std::runtime_error("sink down");
  }
  void LogEvent(const std::string& e, const EventParams*) override { names->push_back(e); }
  // The prefix keeps counted events apart from plain ones in the shared vector.
  void calEvent(const std::string& e, const EventText&, const EventText&, int) override { names->push_back("cal:" + e); }
  void calEvent(const std::string& e, const EventParams*, int) override { names->push_back("cal:" + e); }
};

TEST_F(DebugAndAnalyticsTest, WhiteListedEventsAreSentAgainWithTheGroupSuffix) {
  // With this mode the group suffix is _B, as the expected names show.
  LocalSetting::SetInt("ABMODE", 1);
  std::vector<std::string> names;
  RecordingSink::names = &names;
  auto& logger = EventLogger::Instance();
  logger.AddEventLogger<RecordingSink>();
  logger.LogEvent("StartGame", "k", "v");  // listed with a space in front
  logger.LogEvent("startgame", "k", "v");  // case differs
  logger.LogEvent("StarRewardVideo", nullptr);
  EventParams params{{"a", "1"}, {"b", "2"}};
  eng::SetLogLevel(eng::LogLevel::Info);
  eng::LogCapture capture;
  logger.LogEvent("EnterShop", &params);
  logger.calEvent("FinishGame", "k", "v", 2);  // no re-send for counted events
  // Each copy directly follows its original. StartGame and EnterShop go out twice. The lower-case
  // startgame goes out once, as the list is matched by case, and so does the counted event,
  // although its name differs from the plain ones.
  EXPECT_EQ(names, (std::vector<std::string>{"StartGame", "StartGame_B", "startgame", "StarRewardVideo", "EnterShop",
                                             "EnterShop_B", "cal:FinishGame"}));
  // Keys and values are each joined with an underscore in the same order, so a=1 and b=2 read as
  // a_b and 1_2. The copy gets its own line.
  EXPECT_TRUE(capture.Contains("EventLogger: EnterShop, keys:a_b, values:1_2"));
  EXPECT_TRUE(capture.Contains(">>>>>>[EventLogger]: EnterShop_B, keys:a_b, values:1_2"));
  Env::SetABTestEnabled(false);
  names.clear();
  logger.LogEvent("StartGame", "k", "v");
  // The mode is still 1, but with the test switched off a listed event goes out once, without a
  // suffix.
  EXPECT_EQ(names, (std::vector<std::string>{"StartGame"}));
}

TEST_F(DebugAndAnalyticsTest, AThrowingSinkIsLoggedTheOthersServedAndTheOnceOnlyKeyKept) {
  std::vector<std::string> names;
  RecordingSink::names = &names;
  auto broken = std::make_shared<RecordingSink>();
  broken->throws = true;
  // Registered first, so that a loop stopped by the exception would never reach the second sink.
  EventLogger::Instance().AddEventLogger(broken);
  EventLogger::Instance().AddEventLogger<RecordingSink>();
  eng::SetLogLevel(eng::LogLevel::Info);
  eng::LogCapture capture;
  EXPECT_NO_THROW(EventLogger::Instance().LogEvent("first_open", "k", "v", std::string("once_first_open")));
  // One entry comes from the broken sink, which notes the name before it throws, and one from the
  // working sink.
  EXPECT_EQ(names, (std::vector<std::string>{"first_open", "first_open"})) << "the sink after the broken one still served";
  EXPECT_TRUE(capture.Contains("RecordingSink failed on first_open: sink down")) << capture.Text();
  // Saved before the send: another reader of the store file sees it at once.
  EXPECT_FALSE(eng::KeyValueStore::Get().HasUnsavedChanges());
  {
    // A second store reads the file itself, so a value held only in the first store's memory would
    // not be found.
    eng::KeyValueStore other;
    ASSERT_TRUE(other.Open(StoreFile()));
    EXPECT_EQ(other.GetInt("once_first_open", 0), 1);
  }
  capture.Clear();
  EventLogger::Instance().LogEvent("first_open", "k", "v", std::string("once_first_open"));
  // The overload with parameters obeys the same key, so neither call reaches a sink or writes an
  // info line.
  EventLogger::Instance().LogEvent("first_open", nullptr, std::string("once_first_open"));
  EXPECT_EQ(names.size(), 2u);
  EXPECT_FALSE(capture.Contains("first_open"));
  Restart();
  EventLogger::Instance().AddEventLogger<RecordingSink>();
  EventLogger::Instance().LogEvent("first_open", "k", "v", std::string("once_first_open"));
  EXPECT_EQ(names.size(), 2u) << "a later process keeps the key too";
}

TEST_F(DebugAndAnalyticsTest, MissingKeyOrValueReadsEmptyInTheInfoLine) {
  eng::SetLogLevel(eng::LogLevel::Info);
  eng::LogCapture capture;
  EventLogger::Instance().LogEvent("ClickBack", std::string("reason"), std::nullopt);
  EventLogger::Instance().LogEvent("BackHome", nullptr);
  // The line break in the expected text proves that nothing follows the empty value. An event with
  // null parameters leaves out the key part altogether.
  EXPECT_TRUE(capture.Contains("EventLogger: ClickBack, key:reason, value:\n")) << capture.Text();
  EXPECT_TRUE(capture.Contains("EventLogger: BackHome\n")) << capture.Text();
}

TEST_F(DebugAndAnalyticsTest, UserTypeLabels) {
  const auto& logger = EventLogger::Instance();
  EXPECT_EQ(logger.UTString(std::string("m2")), "money_user");
  EXPECT_EQ(logger.UTString(std::string("g")), "good_user");
  EXPECT_EQ(logger.UTString(std::string("l")), "lady_user");
  EXPECT_EQ(logger.UTString(std::string("x")), "unknown");
  // Unrecognised, empty and absent types share one label, so none of them shows up as an empty
  // string.
  EXPECT_EQ(logger.UTString(std::string("")), "unknown");
  EXPECT_EQ(logger.UTString(std::nullopt), "unknown");
}

}  // namespace
