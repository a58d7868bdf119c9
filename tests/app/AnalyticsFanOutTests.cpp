// The event logger hands each event to the attribution, social and statistics
// sinks in order, re-sends white-listed ones with the A/B suffix, and each sink
// shapes what its outside service receives.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/analytics/AttributionEventLogger.h"
#include "app/analytics/EventReferenceArgs.h"
#include "app/analytics/SocialEventLogger.h"
#include "app/analytics/StatsEventLogger.h"
#include "app/analytics/StatsEventLoggerInternal.h"
#include "core/config/Env.h"
#include "core/config/Global.h"
#include "core/config/ZovSwitcherConfig.h"
#include "core/settings/LocalSetting.h"
#include "tests/app/AnalyticsFixture.h"

namespace {

using Journal = std::vector<std::string>;

// A sink that writes "label:event" into a journal shared by several sinks.
class JournalSink : public IEventLogger {
 public:
  // The journal is not owned and must outlive the sink. Sharing one between several sinks makes
  // the order across them visible.
  JournalSink(std::string label, Journal* journal) : label_(std::move(label)), journal_(journal) {}
  void LogEvent(const std::string& e, const EventText&, const EventText&) override { Note(e); }
  void LogEvent(const std::string& e, const EventParams*) override { Note(e); }
  void calEvent(const std::string& e, const EventText&, const EventText&, int) override { Note("cal " + e); }
  void calEvent(const std::string& e, const EventParams*, int) override { Note("cal " + e); }

 private:
  void Note(const std::string& e) { journal_->push_back(label_ + ":" + e); }
  std::string label_;
  Journal* journal_;
};

class FanOutTest : public AnalyticsTest {
 protected:
  // Sinks are served in the order they were added, so this order is the one that Each expects.
  void AddJournalSinks() {
    for (const char* label : {"attribution", "social", "stats"}) {
      EventLogger::Instance().AddEventLogger(std::make_shared<JournalSink>(label, &journal));
    }
  }
  // Builds the expected journal event by event: for StartGame and StartGame_A, all three sinks
  // receive the first name before any of them receives the second.
  static Journal Each(std::initializer_list<std::string> names) {
    Journal out;
    for (const auto& name : names) {
      for (const char* label : {"attribution", "social", "stats"}) out.push_back(std::string(label) + ":" + name);
    }
    return out;
  }
  Journal journal;
};

TEST_F(FanOutTest, WhiteListedEventsReachEverySinkInOrderThenAgainWithTheGroupSuffix) {
  struct Case {
    const char* what;
    int group;  // 0 A, 1 B
    bool abEnabled;
    std::optional<std::string> whiteList;  // none: the default list (" StartGame" with a space)
    std::string event;
    Journal expected;
  };
  // Names are matched whole and with their case, so startgame and StarRewardVideo are sent once
  // only. The list is split at commas and the blanks around each name are dropped, so the tab and
  // spaces around StartGame do no harm, while a list with nothing but blanks matches no event.
  const std::vector<Case> cases = {
      {"group A", 0, true, std::nullopt, "StartGame", Each({"StartGame", "StartGame_A"})},
      {"group B", 1, true, std::nullopt, "StartGame", Each({"StartGame", "StartGame_B"})},
      {"case differs", 0, true, std::nullopt, "startgame", Each({"startgame"})},
      {"list names StartRewardVideo", 0, true, std::nullopt, "StarRewardVideo", Each({"StarRewardVideo"})},
      {"A/B off", 0, false, std::nullopt, "StartGame", Each({"StartGame"})},
      {"empty list", 0, true, std::string(""), "StartGame", Each({"StartGame"})},
      {"blank list", 0, true, std::string(" , ,"), "StartGame", Each({"StartGame"})},
      {"tabs and spaces", 1, true, std::string("EnterShop,\tStartGame \t"), "StartGame",
       Each({"StartGame", "StartGame_B"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case begins as a new process without sinks, so the journal sinks have to be added
    // again; left-over ones would write every event twice.
    Restart();
    LocalSetting::SetInt("ABMODE", c.group);
    if (c.whiteList) {
      ZovClient::ZovSwitcherConfig switches;
      switches.EventsNeedAddSuffixWhiteList = *c.whiteList;
      Global::SetRemoteConfig(switches);
    }
    Env::SetABTestEnabled(c.abEnabled);
    journal.clear();
    AddJournalSinks();
    EventLogger::Instance().LogEvent(c.event, nullptr);
    EXPECT_EQ(journal, c.expected);
    journal.clear();
    // The journal keeps no parameters, so the same expected list serves for both shapes.
    EventLogger::Instance().LogEvent(c.event, "k", "v");
    EXPECT_EQ(journal, c.expected) << "the one-parameter shape";
  }
}

TEST_F(FanOutTest, InfoLinesOfBothShapesAndTheResend) {
  LocalSetting::SetInt("ABMODE", 0);
  AddJournalSinks();
  eng::LogCapture capture;
  EventParams params{{"metaID", "cat01"}, {"mapSize", "24"}};
  // Keys and values are joined with underscores in the map's order, metaID_mapSize and cat01_24,
  // and the re-sent event gets a line of its own with a different prefix.
  EventLogger::Instance().LogEvent("StartGame", &params);
  EventLogger::Instance().LogEvent("FinishGame", "metaID", "cat01");
  EventLogger::Instance().LogEvent("BackHome", nullptr);
  EventLogger::Instance().calEvent("StartGame", "k", "v", 3);
  for (const char* line : {"EventLogger: StartGame, keys:metaID_mapSize, values:cat01_24\n",
                           ">>>>>>[EventLogger]: StartGame_A, keys:metaID_mapSize, values:cat01_24\n",
                           "EventLogger: FinishGame, key:metaID, value:cat01\n",
                           ">>>>>>[EventLogger]: FinishGame_A, key:metaID, value:cat01\n", "EventLogger: BackHome\n",
                           "EventLogger: StartGame, key:k, value:v, number:3\n"}) {
    EXPECT_TRUE(capture.Contains(line)) << line << capture.Text();
  }
  // StartGame is white-listed, yet its counted form reaches the sink once and without a suffix.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "stats:cal StartGame"), 1) << "counted events are not re-sent";
}

TEST_F(FanOutTest, OnceOnlyKeySurvivesAThrowingFirstSinkAndASecondProcess) {
  class Broken : public JournalSink {
   public:
    using JournalSink::JournalSink;
    void LogEvent(const std::string& e, const EventParams* d) override {
      // The event is noted before the throw, so the journal shows that this sink was reached on
      // both the first send and the re-send.
      JournalSink::LogEvent(e, d);
      throw std::runtime_error("attribution down");
    }
  };
  LocalSetting::SetInt("ABMODE", 0);
  EventLogger::Instance().AddEventLogger(std::make_shared<Broken>("attribution", &journal));
  EventLogger::Instance().AddEventLogger(std::make_shared<JournalSink>("social", &journal));
  EventLogger::Instance().AddEventLogger(std::make_shared<JournalSink>("stats", &journal));
  eng::LogCapture capture;
  // The key is used up by this call although one sink failed, so the next call with it is silent.
  EXPECT_NO_THROW(EventLogger::Instance().LogEvent("EnterShop", nullptr, std::string("once_enter_shop")));
  EXPECT_EQ(journal, Each({"EnterShop", "EnterShop_A"})) << "the others served, the re-send too";
  EXPECT_TRUE(capture.Contains("Broken failed on EnterShop: attribution down")) << capture.Text();

  capture.Clear();
  journal.clear();
  // A used key stops the event before the sinks and before the info line, so neither the journal
  // nor the log holds anything.
  EventLogger::Instance().LogEvent("EnterShop", nullptr, std::string("once_enter_shop"));
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(capture.Contains("EnterShop"));

  Restart();  // the next process
  AddJournalSinks();
  // The mark is an ordinary local setting with the value 1, stored under the key's own name, and
  // so it lasts beyond the process.
  EXPECT_EQ(LocalSetting::GetInt("once_enter_shop", 0), 1);
  // The other shape shares the same key: using it for a map also blocks the one-parameter form.
  EventLogger::Instance().LogEvent("EnterShop", "k", "v", std::string("once_enter_shop"));
  EXPECT_TRUE(journal.empty());
}

class SinkTest : public AnalyticsTest {
 protected:
  // Needs at least one event sent, as back() on an empty list is undefined.
  const eng::SocialSdkFake::Event& LastSocial() const { return social->Events().back(); }
  // std::get throws when the value is a number, so a parameter sent with the wrong type fails the
  // test instead of being converted.
  static std::string TextOf(const eng::SocialValue& v) { return std::get<std::string>(v); }
};

TEST_F(SinkTest, SocialSendsPointedDecimalsAsNumbersAndEverythingElseAsText) {
  SocialEventLogger sink;
  sink.LogEvent("price", std::string("value"), std::string("12.50"));
  // Three base parameters come first, so the caller's own value is the fourth, at index 3.
  ASSERT_EQ(LastSocial().params.size(), 4u);
  EXPECT_EQ(LastSocial().params[3].first, "value");
  ASSERT_TRUE(std::holds_alternative<float>(LastSocial().params[3].second));
  EXPECT_EQ(std::get<float>(LastSocial().params[3].second), 12.5f);
  EXPECT_EQ(LastSocial().valueToSum, std::nullopt);

  // The text has the right form, digits on both sides of a point, but its value is above the
  // largest float, about 3.4e38. It goes out as text rather than as infinity.
  const std::string huge = std::string(60, '9') + ".5";  // beyond a float
  // A number needs digits, one point and digits again. A sign, an exponent, a leading space, a
  // second point or an empty side keeps the value as text, even where a usual number parser would
  // accept it.
  for (const std::string& text : {std::string("12"), std::string("1e5"), std::string("-1.5"), std::string(".5"),
                                  std::string("12."), std::string("1.2.3"), std::string(" 1.5"),
                                  std::string("\xD9\xA1\xD9\xA2.\xD9\xA5"), huge}) {
    SCOPED_TRACE(text);
    sink.LogEvent("price", std::string("value"), text);
    ASSERT_TRUE(std::holds_alternative<std::string>(LastSocial().params[3].second));
    EXPECT_EQ(TextOf(LastSocial().params[3].second), text);
  }
  // A missing value still sends its key, with an empty text, so the parameter count does not
  // change.
  sink.LogEvent("price", std::string("value"), std::nullopt);
  EXPECT_EQ(TextOf(LastSocial().params[3].second), "");
}

TEST_F(SinkTest, SocialBaseParametersComeFirstAndACallersValueReplacesThemInPlace) {
  SocialEventLogger sink;
  sink.LogEvent("launch", nullptr);  // the fake's facts are all none
  // Unknown facts are sent as empty texts and not left out, which keeps the three base positions
  // fixed.
  ASSERT_EQ(LastSocial().params.size(), 3u);
  EXPECT_EQ(LastSocial().params[0].first, "appVersion");
  EXPECT_EQ(LastSocial().params[1].first, "deviceModel");
  EXPECT_EQ(LastSocial().params[2].first, "systemVersion");
  for (const auto& [key, value] : LastSocial().params) EXPECT_EQ(TextOf(value), "") << key;

  social->facts = {std::string("2.1"), std::string("phone"), std::string("os 14")};
  EventParams mine{{"metaID", "cat01"}, {"appVersion", "9.9-beta"}};
  sink.LogEvent("StartGame", &mine);
  // Four and not five: the caller's appVersion takes over index 0, where the base value stood, and
  // only metaID is added at the end.
  ASSERT_EQ(LastSocial().params.size(), 4u);
  EXPECT_EQ(LastSocial().params[0], (std::pair<std::string, eng::SocialValue>{"appVersion", std::string("9.9-beta")}));
  EXPECT_EQ(TextOf(LastSocial().params[1].second), "phone");
  EXPECT_EQ(TextOf(LastSocial().params[2].second), "os 14");
  EXPECT_EQ(LastSocial().params[3].first, "metaID");

  sink.calEvent("StartGame", &mine, 3);
  sink.calEvent("StartGame", "k", "v", 3);
  // The two counted calls leave the total at the launch and StartGame events.
  EXPECT_EQ(social->Events().size(), 2u) << "counted events are not sent";
}

TEST_F(SinkTest, AttributionSendsTheMapAsGivenAndAMissingValueAsNoParameters) {
  AttributionEventLogger sink;
  // A key without a value, a value without a key and a null map all arrive as an event with no
  // parameters; the event itself is still sent.
  sink.LogEvent("StartWatchVideo", std::string("reason"), std::nullopt);
  sink.LogEvent("StartWatchVideo", std::nullopt, std::string("x"));
  sink.LogEvent("BackHome", nullptr);
  EventParams mine{{"metaID", "cat01"}, {"totalTime", "5"}};
  sink.LogEvent("FinishGame", &mine);
  sink.LogEvent("ClickTips", std::string("metaID"), std::string("cat02"));
  sink.calEvent("ClickTips", "k", "v", 1);
  // Six calls give five events, because the counted one is not forwarded.
  ASSERT_EQ(attribution->Events().size(), 5u);
  EXPECT_TRUE(attribution->Events()[0].values.empty());
  EXPECT_TRUE(attribution->Events()[1].values.empty());
  EXPECT_TRUE(attribution->Events()[2].values.empty());
  EXPECT_EQ(attribution->Events()[3].values, mine);
  EXPECT_EQ(attribution->Events()[4].values, (EventParams{{"metaID", "cat02"}}));

  // The same through the logger: the social sink sends the key with "".
  EventLogger::Instance().AddEventLogger<AttributionEventLogger>();
  EventLogger::Instance().AddEventLogger<SocialEventLogger>();
  // One call, two results: the attribution sink drops the key that has no value, while the social
  // sink keeps it with an empty text.
  EventLogger::Instance().LogEvent("StartWatchVideo", std::string("reason"), std::nullopt);
  EXPECT_TRUE(attribution->Events().back().values.empty());
  ASSERT_EQ(LastSocial().params.size(), 4u);
  EXPECT_EQ(LastSocial().params[3].first, "reason");
  EXPECT_EQ(TextOf(LastSocial().params[3].second), "");
}

TEST_F(SinkTest, StatsSendsThroughItsPlatformSideOnlyOnceConfigured) {
  StatsEventLogger sink;
  EventParams mine{{"metaID", "cat01"}};
  sink.LogEvent("StartGame", &mine);
  sink.calEvent("StartGame", &mine, 2);
  EXPECT_TRUE(stats->Calls().empty()) << "no platform side yet: accepted, not sent";

  // Configuring starts the service with the key and channel, and the last argument turns its log
  // on. The two events sent earlier are not caught up on, as the call list below begins with the
  // start.
  StatsEventLogger::ConfigStats("key-123", "B", true);
  EXPECT_EQ(StatsEventLogger::STATS_APP_KEY, "key-123");
  EXPECT_EQ(StatsEventLogger::CHANNEL_ID, "B");
  // One empty key spoils the whole map. The plain event goes out without parameters, losing the
  // valid a=1 as well, and the counted event is not sent but logged.
  const EventParams emptyKey{{"", "x"}, {"a", "1"}};
  const EventParams none;
  sink.LogEvent("FinishGame", "metaID", "cat01");
  sink.LogEvent("FinishGame", std::nullopt, std::string("x"));
  sink.LogEvent("BackHome", nullptr);
  sink.LogEvent("BackHome", &none);
  sink.LogEvent("Odd", &emptyKey);
  sink.calEvent("Count", "k", "v", 4);
  sink.calEvent("Count", &mine, 5);
  sink.calEvent("Count", nullptr, 6);  // a null map sends nothing
  // Capturing starts just before the counted event with the empty key, so the name found in the
  // log comes from that call.
  eng::LogCapture capture;
  sink.calEvent("OddCount", &emptyKey, 7);
  EXPECT_EQ(stats->Calls(), (std::vector<std::string>{
                                "start key-123 B", "log on", "event FinishGame {metaID=cat01}", "event FinishGame",
                                "event BackHome", "event BackHome", "event Odd", "counted Count {k=v} 4",
                                "counted Count {metaID=cat01} 5"}));
  EXPECT_TRUE(capture.Contains("OddCount")) << capture.Text();

  // Straight to the platform side, a null or empty counted map goes unchanged.
  stats->Clear();
  // The null check and the empty-key check belong to the sink; called directly, the platform side
  // passes on null and an empty map as two different things.
  StatsEventLoggerInternal internal;
  internal.CalEvent("Count", nullptr, 1);
  internal.CalEvent("Count", &none, 2);
  EXPECT_EQ(stats->Calls(), (std::vector<std::string>{"counted Count null 1", "counted Count {} 2"}));
}

TEST_F(SinkTest, ParameterBagsGoBackToThePoolEmptyAfterEachEvent) {
  AttributionEventLogger attributionSink;
  SocialEventLogger socialSink;
  // The first event has to create a bag. Doing that before counting lets the loop show that later
  // events only reuse it.
  attributionSink.LogEvent("warm", std::string("k"), std::string("v"));  // the pool has one bag now
  const size_t pooled = eng::ReferencePool<EventReferenceArgs>::UnusedCount();
  for (int i = 0; i < 5; ++i) {
    attributionSink.LogEvent("e", std::string("k"), std::string("v"));
    socialSink.LogEvent("e", std::string("k"), std::string("v"));
    socialSink.LogEvent("e", nullptr);
  }
  // Both sinks draw on the same pool, and fifteen events leave it at its old size because each
  // returns its bag before the next event asks for one.
  EXPECT_EQ(eng::ReferencePool<EventReferenceArgs>::UnusedCount(), pooled) << "no new bag for frequent events";
  EXPECT_EQ(eng::ReferencePool<EventReferenceArgs>::InUseCount(), 0u);
  // The services kept copies: the reused bag did not change what they received.
  EXPECT_EQ(attribution->Events()[1].values, (EventParams{{"k", "v"}}));
  // This event had a null map and came right after one with k=v. Having only the three base
  // parameters shows that nothing was left in the reused bag.
  EXPECT_EQ(social->Events()[1].params.size(), 3u);
  // A bag taken from the pool carries only the new name; both parameter lists were emptied when it
  // was given back or taken out.
  auto bag = EventReferenceArgs::Create("next");
  EXPECT_TRUE(bag->EventStrs.empty());
  EXPECT_TRUE(bag->EventObjs.empty());
  EXPECT_EQ(bag->EventName, "next");
}

}  // namespace
