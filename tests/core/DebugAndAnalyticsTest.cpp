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
    DebugOptions options;
    options.SetSkipAdBoolean(true);
    options.SetIsPlayPutTweezer(true);
    options.SetTweezerScale(2.5f);
    options.SetVibrationRange(40);
    EXPECT_EQ(LocalSetting::GetInt("SkipAdBoolean", -1), 1);
  }
  Restart();
  DebugOptions again;
  EXPECT_TRUE(again.SkipAdBoolean());
  EXPECT_TRUE(again.IsPlayPutTweezer());
  EXPECT_FALSE(again.IsZhCNBoolean());
  EXPECT_FLOAT_EQ(again.TweezerScale(), 1.17f);
  EXPECT_EQ(again.VibrationRange(), 15);
}

TEST_F(DebugAndAnalyticsTest, ListenersSeeTheNewValue) {
  DebugOptions options;
  std::vector<std::string> seen;
  float scaleSeen = 0;
  options.AddPropertyChanged([&](DebugOptions& sender, const std::string& name) {
    seen.push_back("changed:" + name);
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
  static inline std::vector<std::string>* names = nullptr;
  bool throws = false;
  void LogEvent(const std::string& e, const std::string&, const std::string&) override {
    names->push_back(e);
    if (throws) throw std::runtime_error("sink down");
  }
  void LogEvent(const std::string& e, const EventParams*) override { names->push_back(e); }
  void calEvent(const std::string& e, const std::string&, const std::string&, int) override { names->push_back("cal:" + e); }
  void calEvent(const std::string& e, const EventParams*, int) override { names->push_back("cal:" + e); }
};

TEST_F(DebugAndAnalyticsTest, WhiteListedEventsAreSentAgainWithTheGroupSuffix) {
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
  EXPECT_EQ(names, (std::vector<std::string>{"StartGame", "StartGame_B", "startgame", "StarRewardVideo", "EnterShop",
                                             "EnterShop_B", "cal:FinishGame"}));
  EXPECT_TRUE(capture.Contains("EventLogger: EnterShop, keys:a_b, values:1_2"));
  EXPECT_TRUE(capture.Contains(">>>>>>[EventLogger]: EnterShop_B, keys:a_b, values:1_2"));
  Env::SetABTestEnabled(false);
  names.clear();
  logger.LogEvent("StartGame", "k", "v");
  EXPECT_EQ(names, (std::vector<std::string>{"StartGame"}));
}

TEST_F(DebugAndAnalyticsTest, OnceOnlyKeyIsStoredBeforeSending) {
  std::vector<std::string> names;
  RecordingSink::names = &names;
  auto sink = std::make_shared<RecordingSink>();
  sink->throws = true;
  EventLogger::Instance().AddEventLogger(sink);
  EXPECT_THROW(EventLogger::Instance().LogEvent("first_open", "k", "v", std::string("once_first_open")),
               std::runtime_error);
  EXPECT_EQ(LocalSetting::GetInt("once_first_open", 0), 1);
  eng::SetLogLevel(eng::LogLevel::Info);
  eng::LogCapture capture;
  EventLogger::Instance().LogEvent("first_open", "k", "v", std::string("once_first_open"));
  EXPECT_EQ(names.size(), 1u);
  EXPECT_FALSE(capture.Contains("first_open"));
}

}  // namespace
