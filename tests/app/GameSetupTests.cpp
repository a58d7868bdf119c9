// The SDK set-up: every outside service set up once, in its order, over the
// fakes and a loopback back end; the tracking permission only on a first
// launch; the statistics sink third; the log level rule; the app name; an
// empty social id; the crash reporter of a child that dies.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/analytics/AttributionEventLogger.h"
#include "app/analytics/SocialEventLogger.h"
#include "app/attribution/AttributionManager.h"
#include "core/config/CommonEnum.h"
#include "core/config/Env.h"
#include "core/settings/LocalSetting.h"
#include "engine/services/SocialSdkStandIn.h"
#include "sdk/ports/IAttribution.h"
#include "tests/app/GameSetupFixture.h"
#include "tests/sdk/BackendFixture.h"

namespace {

using Lines = std::vector<std::string>;

// ClientName is left out on purpose of the list of keys, yet the first test still finds
// "Android_Pixolet" in the config: a key not given here keeps its built-in value.
constexpr const char* kSettings =
    R"({"InDebugMode":true,"CrashAppId":"0a1b2c3d4e","SocialAppId":"1234567890","AdSdkKey":"ad-key","AttributionKey":"af-key"})";

class GameSetupTest : public setup_test::SetupTestOf<BackendTest> {
 protected:
  // The base runs first, so backend_ is used only after the base's own set-up. Both hosts get the
  // loopback address, so an event reaches the test's back end whichever of the two is chosen.
  void SetUp() override {
    SetupTestOf::SetUp();
    auto& events = ZovEventSystem::EventSettings::Current();
    events.developmentHost = backend_->BaseUrl();
    events.productionHost = backend_->BaseUrl();
  }
  // The event settings are static and would carry this test's address into the next one; they are
  // reset before the base takes its own part down.
  void TearDown() override {
    ZovEventSystem::EventSettings::Reset();
    SetupTestOf::TearDown();
  }
  // Reads the request list afresh on each call and keeps its order, so it can serve as a polling
  // condition, and index 0 is the first login and index 1 the second.
  std::vector<std::string> SignInBodies() const {
    std::vector<std::string> out;
    for (const auto& seen : Requests()) {
      if (seen.action == "sign_in") out.push_back(seen.body);
    }
    return out;
  }
  // The set-up's steps from the client name to the attribution SDK's start.
  static Lines FromClientName(const std::string& userId) {
    // The group is read when the list is built, not fixed by the test; callers build the list
    // after StartSetup, so it matches the group the run used.
    const std::string group = EnumName(Env::ABMode());
    return {"SetClientName Android_Pixolet",
            "MainThreadDispatcher",
            "InitZovEvent Android_Pixolet " + group,
            "ConfigUserId " + userId,
            "social Init",
            "initSocialSdk SocialSdkInit",
            "StartLaunch",
            "attribution GetDeviceId",
            "attribution Init",
            "attribution SetIsDebug true",
            "attribution SetCustomerUserId",
            "attribution SetCollectIMEI false",
            "attribution SetAndroidId",
            "attribution GetConversionData AttributionManager",
            "attribution Start"};
  }
  // The head is taken by value: the caller's list stays unchanged and calls can be nested.
  static Lines Concat(Lines head, const Lines& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  }
};

// One long scenario, because the later launch depends on what the first one stored: the user id
// from the login, the device id and the permission flag.
TEST_F(GameSetupTest, AFirstLaunchAndALaterOneSetUpEveryServiceInOrderOnce) {
  UseSettings(kSettings);
  std::vector<std::string> events;
  EventLogger::Instance().AddEventLogger(std::make_shared<setup_test::EventNames>(&events));
  // Before the set-up the registry hands out the null service; the same lookup after it must give
  // the manager.
  EXPECT_EQ(&eng::ServiceRegistry::Get<IAttribution>(), &eng::NullService<IAttribution>::Get());

  Global::IsFirstLaunch = true;
  {
    eng::LogCapture capture;
    GameSetup::StartSetup();
    // The second call must add nothing: the exact comparison of the journal below would fail on a
    // single repeated step.
    GameSetup::StartSetup();
    const Lines debugStep = {"will start set up",
                             // The manager, registered first, asks its device id once per install.
                             "attribution GetDeviceId", "TestMode true", "AttachDebug true", "crash SetDebug true",
                             "crash Init", "crash EnableExceptionHandler"};
    // The permission is asked; its answer (at once on Android) starts the advert SDK.
    const Lines trackingStep = {"tracking Request",
                                "IDFAResult False onto the delayed queue",
                                "advert SDK: subscribe to its initialised notice",
                                "ads SetSdkKey",
                                "ads InitializeSdk",
                                "HadRequestedIDFA 1"};
    // The user id is empty here because the login has not been answered when the set-up configures
    // it; the later launch expects the stored "u000001" in the same place.
    EXPECT_EQ(JournalOf(capture.Text()), Concat(Concat(debugStep, trackingStep), FromClientName("")));
    EXPECT_TRUE(capture.Contains("[GameSetup] [info] app config : {ClientName: Android_Pixolet, InDebugMode: true"));
  }
  EXPECT_TRUE(Env::TestMode());
  EXPECT_EQ(LocalSetting::GetInt(GameSetup::kHadRequestedIDFA, 0), 1);
  EXPECT_EQ(GameSetup::AppName(), "Pixolet");
  EXPECT_EQ(crash->Calls(), (Lines{"SetDebug true", "Init", "EnableExceptionHandler"}));
  EXPECT_EQ(social->AppId(), "1234567890");
  EXPECT_EQ(attribution->InitKey(), "af-key");
  const std::string customUserId = ZovEventSystem::ZovEventTracker::Instance().GetCustomUserId();
  // The journal names this call without its value, so the id itself is checked in the fake's own
  // call list.
  EXPECT_NE(std::find(attribution->Calls().begin(), attribution->Calls().end(), "SetCustomerUserId " + customUserId),
            attribution->Calls().end());
  EXPECT_EQ(&eng::ServiceRegistry::Get<IAttribution>(), static_cast<IAttribution*>(&AttributionManager::Instance()));
  // The one logger is the EventNames sink added at the top of the test.
  EXPECT_EQ(EventLogger::Instance().EventLoggers.size(), 1u) << "no statistics sink unless asked for";

  // The social SDK's answer a frame later activates the app.
  EXPECT_TRUE(social->InitCallbackDue());
  EXPECT_EQ(social->Calls(), (Lines{"Init", "ActivateApp", "FetchDeferredAppLinkData"}));
  // The advert SDK's initialised notice starts the advert controller.
  {
    eng::LogCapture capture;
    ads->Initialized();
    // Draining runs what the notice queued for the main thread before the capture is read.
    eng::MainThread::Drain();
    EXPECT_TRUE(capture.Contains("advert SDK initialised; the advert controller starts")) << capture.Text();
  }
  // The login went out at once; a changed category logs in again with it.
  ASSERT_TRUE(PumpUntil([&] { return SignInBodies().size() == 1; }));
  // A request seen by the back end is not yet an answer stored by the client. Waiting for the user
  // id keeps the second login apart from the first, and the later launch needs that id.
  ASSERT_TRUE(PumpUntil([&] { return ZovClient::ZovUserInfoCache::Instance().CurrentUser().user_id.has_value(); }));
  EXPECT_TRUE(attribution->DeliverConversion(R"({"af_status":"Non-organic","media_source":"net"})"));
  // The assertion also guards the index below: without a second body, [1] would read past the end.
  ASSERT_TRUE(PumpUntil([&] { return SignInBodies().size() == 2; }));
  EXPECT_NE(SignInBodies()[1].find("Non-organic"), std::string::npos) << SignInBodies()[1];

  // The permission's answer waits on the delayed queue for the game's entry.
  EXPECT_EQ(std::count(events.begin(), events.end(), "IDFAResult{status:False}"), 0);
  // DelayLaunch opens the delayed queue, and one frame delivers its event: the count goes from 0
  // to 1.
  MainThreadDispatcher::Instance().DelayLaunch = true;
  Frames(1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "IDFAResult{status:False}"), 1);
  for (const auto& e : events) EXPECT_EQ(e.find("AllowIDFA"), std::string::npos) << e;

  // A later launch: no permission request, the advert SDK started at once, the stored user and device id.
  Relaunch();
  // Without this the static state of the first launch would remain, and StartSetup would do
  // nothing, as its second call did above.
  GameSetup::ResetRunState();
  ZovEventSystem::ZovEventTracker::Reset();
  Global::IsFirstLaunch = false;
  // A fresh journal starts with no calls, and it must be in place before StartSetup uses the
  // service.
  social = std::make_shared<setup_test::SocialJournal>();
  eng::SocialSdk::SetService(social);
  // The fake's count runs over both launches, so the check compares it with its value before this
  // one.
  const int requestsBefore = tracking->Requests();
  eng::LogCapture capture;
  GameSetup::StartSetup();
  // Compared with the first launch, the manager's early "attribution GetDeviceId" is gone, as are
  // the tracking steps; the advert SDK's three steps follow the crash reporter directly.
  const Lines later = {"will start set up",
                       "TestMode true",
                       "AttachDebug true",
                       "crash SetDebug true",
                       "crash Init",
                       "crash EnableExceptionHandler",
                       "advert SDK: subscribe to its initialised notice",
                       "ads SetSdkKey",
                       "ads InitializeSdk"};
  EXPECT_EQ(JournalOf(capture.Text()), Concat(later, FromClientName("u000001")));
  EXPECT_EQ(tracking->Requests(), requestsBefore);
  EXPECT_EQ(MainThreadDispatcher::PendingDelayed(), 0u);
}

TEST_F(GameSetupTest, TheStatisticsSinkComesThirdAfterItsServiceIsStarted) {
  UseSettings(R"({"InDebugMode":true,"SocialAppId":"1234567890","StatsEventLoggerType":true,"StatsAppKey":"stats-key-1"})");
  auto& logger = EventLogger::Instance();
  // Two sinks are added beforehand so that the statistics sink lands at index 2.
  logger.AddEventLogger<AttributionEventLogger>();
  logger.AddEventLogger<SocialEventLogger>();
  eng::LogCapture capture;
  GameSetup::StartSetup();
  const std::string group = EnumName(Env::ABMode());
  ASSERT_EQ(logger.EventLoggers.size(), 3u);
  EXPECT_NE(dynamic_cast<StatsEventLogger*>(logger.EventLoggers[2].get()), nullptr);
  // The service gets the real key, while the log shows only its length: "stats-key-1" has 11
  // characters, hence "(set, 11 chars)" below.
  EXPECT_EQ(stats->Calls(), (Lines{"start stats-key-1 " + group, "log on"}));
  const Lines journal = JournalOf(capture.Text());
  const auto at = std::find(journal.begin(), journal.end(), "MainThreadDispatcher");
  // Guards the slice of five lines. If the step is not found, at equals end, the difference is 0
  // and the test stops before at + 5 is formed.
  ASSERT_GE(journal.end() - at, 5) << capture.Text();
  EXPECT_EQ(Lines(at, at + 5), (Lines{"MainThreadDispatcher", "ConfigStats (set, 11 chars) " + group + " true",
                                      "stats Start " + group, "stats SetLogEnabled true",
                                      "InitZovEvent Android_Pixolet " + group}));
  EXPECT_FALSE(capture.Contains("stats-key-1"));
  // The sink now reaches the service.
  logger.LogEvent("StartGame", std::nullopt, std::nullopt);
  EXPECT_NE(std::find(stats->Calls().begin(), stats->Calls().end(), "event StartGame"), stats->Calls().end());
}

TEST_F(GameSetupTest, ReadingTheSetUpValuesRunsNothingAndTheAppNameIsTheClientNameAfterItsFirstMark) {
  EXPECT_FALSE(GameSetup::InDebugMode());
  EXPECT_EQ(GameSetup::appConfig().ClientName, "Android_Pixolet");
  // The client name can be read already, but the app name stays empty until the set-up derives it.
  EXPECT_EQ(GameSetup::AppName(), "");
  EXPECT_FALSE(GameSetup::HasSetup());
  EXPECT_TRUE(crash->Calls().empty());
  EXPECT_TRUE(attribution->Calls().empty());
  // Only the first underscore cuts: "a_b_c" gives "b_c", not "c". A name without one is kept
  // whole, and an empty name stays empty.
  const std::pair<const char*, const char*> names[] = {
      {"Android_Pixolet", "Pixolet"}, {"Pixolet", "Pixolet"}, {"a_b_c", "b_c"}, {"_lead", "lead"}, {"", ""}};
  for (const auto& [client, app] : names) EXPECT_EQ(GameSetup::AppNameOf(client), app) << client;
}

TEST_F(GameSetupTest, TheLogLevelFollowsTheDebugModeOnlyWithoutALevelOnTheCommandLine) {
  struct Case {
    const char* option;  // given on the command line, or null
    bool inDebugMode;
    eng::LogLevel expected;
  };
  const Case cases[] = {
      {nullptr, true, eng::LogLevel::Info},
      {nullptr, false, eng::LogLevel::Off},
      {"--debug", false, eng::LogLevel::Warning},
      {"--log-level", true, eng::LogLevel::Warning},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option ? c.option : "no option");
    // The launch options are shared by the whole process, so one case's option would otherwise
    // still be set in the next.
    eng::LaunchOptions::Get().Clear();
    if (c.option) eng::LaunchOptions::Get().Set(c.option, "warning");
    // Warning is a level the rule itself never picks in these cases: finding it afterwards shows
    // that the level was left alone, while Info or Off shows that it was set.
    eng::SetLogLevel(eng::LogLevel::Warning);
    GameSetup::ApplyLogLevel(c.inDebugMode);
    EXPECT_EQ(eng::GetLogLevel(), c.expected);
  }
  // The built-in asset's debug mode is off: a plain run logs nothing.
  eng::LaunchOptions::Get().Clear();
  // Starts from Info so that ending at Off can only come from the set-up.
  eng::SetLogLevel(eng::LogLevel::Info);
  GameSetup::StartSetup();
  EXPECT_EQ(eng::GetLogLevel(), eng::LogLevel::Off);
  EXPECT_FALSE(Env::TestMode());
  // A refused Init does not stop the sequence: the exception handler is still enabled after it.
  EXPECT_EQ(crash->Calls(), (Lines{"SetDebug false", "Init refused", "EnableExceptionHandler"}));
}

TEST_F(GameSetupTest, AnEmptySocialIdIsAnErrorAndTheSocialSdkRefusesEveryEvent) {
  UseSettings(R"({"InDebugMode":true})");
  eng::SocialSdk::SetService(std::make_shared<eng::SocialSdkStandIn>());
  eng::LogCapture capture;
  GameSetup::StartSetup();
  EXPECT_TRUE(capture.Contains("[SocialSdkInit] [error] social app id is empty; the social SDK is not initialised"))
      << capture.Text();
  // Gives a late initialisation answer time to arrive, so the event below is refused for good and
  // not just for being early.
  Frames(3);
  EventLogger::Instance().AddEventLogger<SocialEventLogger>();
  EventLogger::Instance().LogEvent("StartGame", std::nullopt, std::nullopt);
  std::ifstream in(dir_ / "services" / "social.jsonl");
  std::string line;
  Lines lines;
  while (std::getline(in, line)) lines.push_back(line);
  // With no lines the loop below would check nothing and pass.
  ASSERT_FALSE(lines.empty());
  for (const auto& l : lines) {
    EXPECT_EQ(l.find("\"call\":\"init\""), std::string::npos) << l;
    EXPECT_NE(l.find("not initialised"), std::string::npos) << l;
  }
}

// The child sets up and dies; the parent reads what the crash reporter left.
TEST_F(GameSetupTest, AChildThatAbortsAfterTheSetUpLeavesOneCrashLineOnlyWithAnAppId) {
  // The fast style forks without running the test binary again, so the child starts with the
  // settings and data folder prepared here.
  GTEST_FLAG_SET(death_test_style, "fast");
  backend_->Stop();  // no server thread across the fork
  // Takes the journal fake out, so that the child's calls are written to crash.jsonl, where the
  // parent can read them; a fake's memory would be lost with the child.
  eng::CrashReporter::SetService(nullptr);
  const auto crashFile = dir_ / "services" / "crash.jsonl";
  // Opens the file on each call, so it sees what a child has just written. A missing file gives an
  // empty list, the same as no match.
  const auto linesWith = [&](const std::string& text) {
    Lines out;
    std::ifstream in(crashFile);
    std::string line;
    while (std::getline(in, line)) {
      if (line.find(text) != std::string::npos) out.push_back(line);
    }
    return out;
  };
  UseSettings(R"({"CrashAppId":"0a1b2c3d4e"})");
  // The child must still die of SIGABRT: the crash handler records the signal but may not swallow
  // it.
  EXPECT_EXIT(
      {
        GameSetup::StartSetup();
        std::abort();
      },
      ::testing::KilledBySignal(SIGABRT), "");
  EXPECT_EQ(linesWith("\"call\":\"crash\""), (Lines{R"j({"call":"crash","args":["SIGABRT"]})j"}));
  EXPECT_TRUE(linesWith("0a1b2c3d4e").empty());

  // Removes the first child's crash line, which the last check would otherwise find.
  std::filesystem::remove(crashFile);
  UseSettings("{}");
  EXPECT_EXIT(
      {
        GameSetup::StartSetup();
        std::abort();
      },
      ::testing::KilledBySignal(SIGABRT), "");
  // The j delimiter is needed because the text holds a bracket followed by a quote, in "(not
  // set)", which would end a plain raw string. This line also proves that the file was written, so
  // the empty result below means no crash was recorded.
  EXPECT_EQ(linesWith("\"call\":\"init\""), (Lines{R"j({"call":"init","args":["(not set)","refused"]})j"}));
  EXPECT_TRUE(linesWith("\"call\":\"crash\"").empty());
}

}  // namespace
