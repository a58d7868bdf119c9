// The outside-service stand-ins write one JSON line per call under
// <data folder>/services/, parameters typed and in order, keys hidden; without
// a data folder they write nothing, and an unwritable file costs one warning.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/AppPaths.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/base/ReferencePool.h"
#include "engine/services/AttributionSdkStandIn.h"
#include "engine/services/NativeLoggerStandIn.h"
#include "engine/services/SocialSdkStandIn.h"
#include "engine/services/StatsSdkStandIn.h"
#include "tests/engine/StandInFixture.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

using StandInTest = standin_test::StandInFolderTest;

TEST_F(StandInTest, AttributionAndSocialEventsAsTypedOrderedLines) {
  AttributionSdkStandIn attribution;
  TextParams params{{"metaID", "cat01"}, {"mapSize", "24"}};
  attribution.LogEvent("BeginPainting", params);
  params.clear();  // the caller reuses its bag; the line was written from a copy
  attribution.LogEvent("StartGame", params);
  EXPECT_EQ(RawLines("attribution.jsonl"),
            (std::vector<std::string>{R"j({"call":"logEvent","args":["BeginPainting",{"metaID":"cat01","mapSize":"24"}]})j",
                                      R"j({"call":"logEvent","args":["StartGame",{}]})j"}));

  SocialSdkStandIn social;
  // Facts are only stored: the file checked below holds the two events and no line for this call.
  social.SetFacts({std::string("1.0"), std::nullopt, std::string("os")});
  EXPECT_EQ(social.Facts().appVersion, "1.0");
  EXPECT_EQ(social.Facts().deviceModel, std::nullopt);
  social.LogAppEvent("price", std::nullopt, {{"value", 12.5f}, {"tenth", 0.1f}, {"text", std::string("12")}});
  social.LogAppEvent("sum", 2.5f, {});
  // 0.1f must be written as 0.1. Widened to a double first, it would come out as
  // 0.10000000149011612. The string "12" keeps its quotes, and a missing value becomes null.
  EXPECT_EQ(RawLines("social.jsonl"),
            (std::vector<std::string>{
                R"j({"call":"logAppEvent","args":["price",null,{"value":12.5,"tenth":0.1,"text":"12"}]})j",
                R"j({"call":"logAppEvent","args":["sum",2.5,{}]})j"}));
}

TEST_F(StandInTest, StatsLinesHideTheAppKey) {
  StatsSdkStandIn stats;
  // The key has 14 characters, and that length is all the line may show of it.
  stats.Start("secret-app-key", "A");
  stats.Start("", "B");
  stats.SetLogEnabled(true);
  stats.LogEvent("BackHome");
  stats.LogEvent("FinishGame", {{"metaID", "cat01"}});
  TextParams counted{{"k", "v"}};
  stats.LogCountedEvent("Count", &counted, 3);
  // A null bag is written as null and keeps its place ahead of the count, whereas LogEvent without
  // parameters leaves the argument out.
  stats.LogCountedEvent("Count", nullptr, 4);
  // The custom delimiter j is needed here: the text contains )" after "14 chars", which would end
  // a plain raw string early.
  EXPECT_EQ(RawLines("stats.jsonl"),
            (std::vector<std::string>{R"j({"call":"start","args":["(set, 14 chars)","A"]})j",
                                      R"j({"call":"start","args":["(not set)","B"]})j",
                                      R"j({"call":"setLogEnabled","args":[true]})j",
                                      R"j({"call":"logEvent","args":["BackHome"]})j",
                                      R"j({"call":"logEvent","args":["FinishGame",{"metaID":"cat01"}]})j",
                                      R"j({"call":"logCountedEvent","args":["Count",{"k":"v"},3]})j",
                                      R"j({"call":"logCountedEvent","args":["Count",null,4]})j"}));
  // Reads the file as a whole, so the key would be found anywhere in it, not just in the fields
  // compared above.
  std::ifstream in(dir_ / "services" / "stats.jsonl");
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(all.find("secret"), std::string::npos);
}

TEST_F(StandInTest, NativeLoggerKeepsItsSettingsAndWritesTypedEvents) {
  NativeLoggerStandIn logger;
  logger.GetSettings().SetBaseUrlString("");
  logger.SetMediationProvider("max");
  logger.GetSettings().SetDebugMode(false);
  logger.InitializeSdk();
  logger.GetEventService().LogEvent(
      "start_level", {{"level_id", std::string("cat01")}, {"start_level_time_total", 1.0}, {"ok", true}});
  logger.GetEventService().LogAdImpression(1, "unit", "max", "place", 0.5, "USD");
  logger.GetEventService().Flush();
  logger.GetSettings().SetVerboseLogging(true);
  EXPECT_TRUE(logger.GetSettings().IsVerboseLoggingEnabled());
  EXPECT_FALSE(logger.GetSettings().IsDebugMode());
  // Calls on the logger, its settings and its event service go to one file in the order they were
  // made, with "settings." or "events." in front of the name. The two getters leave no line, and
  // 1.0 stays a fraction where the impression's 1 is whole.
  EXPECT_EQ(RawLines("logger.jsonl"),
            (std::vector<std::string>{
                R"j({"call":"settings.setBaseUrlString","args":[""]})j",
                R"j({"call":"setMediationProvider","args":["max"]})j",
                R"j({"call":"settings.setDebugMode","args":[false]})j", R"j({"call":"initializeSdk","args":[]})j",
                R"j({"call":"events.logEvent","args":["start_level",{"level_id":"cat01","start_level_time_total":1.0,"ok":true}]})j",
                R"j({"call":"events.logAdImpression","args":[1,"unit","max","place",0.5,"USD"]})j",
                R"j({"call":"events.flush","args":[]})j", R"j({"call":"settings.setVerboseLogging","args":[true]})j"}));
}

TEST_F(StandInTest, NativeLoggerListenerHearsOnTheNextDrain) {
  struct Listener : NativeLoggerInitListener {
    int heard = 0;
    void OnSdkInitialized() override { ++heard; }
  };
  auto listener = std::make_shared<Listener>();
  NativeLoggerStandIn logger;
  logger.InitializeSdk(listener);
  // InitializeSdk does not call the listener itself. The call waits until the main thread's queue
  // is drained, so a caller never hears back from inside its own call.
  EXPECT_EQ(listener->heard, 0);
  MainThread::Drain();
  EXPECT_EQ(listener->heard, 1);
  // The line holds the word "listener" in place of the object; without a listener the arguments
  // are empty.
  EXPECT_EQ(Lines("logger.jsonl").at(0), Json::parse(R"j({"call":"initializeSdk","args":["listener"]})j"));
}

TEST_F(StandInTest, NoDataFolderWritesNothingAndAnUnwritableFileWarnsOnce) {
  AppPaths::Set(AppPaths::ContentDir(), "");
  AttributionSdkStandIn quiet;
  quiet.LogEvent("StartGame", {});
  // Not even the folder may be created.
  EXPECT_FALSE(fs::exists(dir_ / "services"));

  AppPaths::Set(AppPaths::ContentDir(), dir_.string());
  // A plain file under this name makes it impossible to create the folder. The temporary stream
  // closes at the end of the statement, so the file is in place before the first event.
  std::ofstream(dir_ / "services") << "a file where the folder should be";
  // Set so that the warning is not filtered out before the capture sees it.
  SetLogLevel(LogLevel::Info);
  LogCapture capture;
  AttributionSdkStandIn attribution;
  // Three failed writes must neither throw nor repeat the warning, since a failing log may not
  // disturb its caller.
  for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(attribution.LogEvent("StartGame", {}));
  const std::string text = capture.Text();
  size_t warnings = 0;
  // Counts the hits; searching on from at + 1 keeps the same one from being found again.
  for (size_t at = text.find("cannot write"); at != std::string::npos; at = text.find("cannot write", at + 1)) {
    ++warnings;
  }
  EXPECT_EQ(warnings, 1u) << text;
}

// Keeps a count of the Clear calls, so the test can tell a bag that was cleared from one that was
// newly made.
struct Bag {
  std::vector<int> values;
  int cleared = 0;
  void Clear() {
    values.clear();
    ++cleared;
  }
};

TEST(ReferencePoolTest, HandlesComeBackClearedAndAreReused) {
  Bag* first = nullptr;
  {
    // The inner block ends the handle's life, and that is what gives the bag back; there is no
    // release call.
    auto bag = ReferencePool<Bag>::Acquire();
    bag->values = {1, 2, 3};
    first = bag.get();
    EXPECT_EQ(ReferencePool<Bag>::InUseCount(), 1u);
  }
  EXPECT_EQ(ReferencePool<Bag>::InUseCount(), 0u);
  auto again = ReferencePool<Bag>::Acquire();
  // Compares addresses only: the same object has to come back, emptied, and cleared once over the
  // whole round trip.
  EXPECT_EQ(again.get(), first);
  EXPECT_TRUE(again->values.empty());
  EXPECT_EQ(again->cleared, 1);
  auto second = ReferencePool<Bag>::Acquire();  // the first is out: a new one
  EXPECT_NE(second.get(), first);
  // The throw drops the handle while the stack unwinds. Three bags were out for a moment, and 2
  // remain: again and second.
  try {
    auto lost = ReferencePool<Bag>::Acquire();
    throw std::runtime_error("sink down");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(ReferencePool<Bag>::InUseCount(), 2u) << "a handle dropped by an exception went back";
}

}  // namespace
}  // namespace eng
