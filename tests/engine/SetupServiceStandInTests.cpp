// The stand-ins of the services the game sets up at start: the crash reporter,
// the tracking permission, the attribution SDK's start-up and conversion data,
// and the social SDK's start-up. Calls are JSON lines under services/, ids and
// keys hidden; answers come on the main thread as the services send them.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/AppPaths.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/services/AttributionSdkStandIn.h"
#include "engine/services/CrashReporterStandIn.h"
#include "engine/services/SocialSdkStandIn.h"
#include "engine/services/TrackingPromptStandIn.h"
#include "tests/engine/StandInFixture.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// The clock, the main thread's queue and the scripts are shared by the whole process, so each test
// puts them into a known state on the way in and again on the way out. Time is faked: it moves
// when a test begins a frame, which makes delays countable in frames.
class SetupStandInTest : public standin_test::StandInFolderTest {
 protected:
  void SetUp() override {
    StandInFolderTest::SetUp();
    Clock::Get().Reset();
    Clock::Get().UseFakeClock(true);
    // Callbacks an earlier test left queued run here, before this test has objects of its own that
    // they could disturb.
    MainThread::Drain();
    AttributionSdkStandIn::SetScript(AttributionSdkStandIn::Outcome::Organic, 0.3);
  }
  void TearDown() override {
    // Drained first, while the test's folder still exists: the base teardown removes it, and a
    // late callback might otherwise run in the next test.
    MainThread::Drain();
    AttributionSdkStandIn::SetScript(AttributionSdkStandIn::Outcome::Organic, 0.3);
    // A static switch that one test turns on; left on, it would make later tests' events before
    // initialisation be refused.
    SocialSdkStandIn::RefuseEventsBeforeInit(false);
    StandInFolderTest::TearDown();
  }
  // The clock moves before the queue is drained, so a callback that reads the time sees the new
  // frame's time, not the last one's.
  static void Frame() {
    Clock::Get().BeginFrame();
    MainThread::Drain();
  }
};

// Records what reaches it and how many frames in.
class Listener : public AttributionConversionListener {
 public:
  void onConversionDataSuccess(const std::string& text) override {
    // Texts and times grow together, so times[i] belongs to texts[i]; failures carry no time.
    texts.push_back(text);
    times.push_back(Clock::Get().UnscaledTime());
  }
  void onConversionDataFail(const std::string& error) override { failures.push_back(error); }
  std::vector<std::string> texts, failures;
  std::vector<double> times;  // unscaled time at each delivery
};

// Starts the SDK as the game does and plays frames until `frames` have passed.
std::shared_ptr<Listener> StartAndRun(AttributionSdkStandIn& sdk, int frames) {
  auto listener = std::make_shared<Listener>();
  // The second argument is left empty on purpose: the record must tell a given value from a
  // missing one.
  sdk.Init("dev-key-123", "", listener);
  sdk.GetConversionData("AttributionManager");
  sdk.Start();
  for (int i = 0; i < frames; ++i) {
    Clock::Get().BeginFrame();
    MainThread::Drain();
  }
  return listener;
}

// Sixty frames make one second of fake time, well past the 0.3 s delay, so a second delivery would
// have had time to show up in the count.
TEST_F(SetupStandInTest, AttributionDeliversScriptedConversionAfterItsDelayFirstLaunchOnlyOnce) {
  AttributionSdkStandIn first;
  const std::string id = first.GetDeviceId();
  EXPECT_FALSE(id.empty());
  // Read before the SDK starts, as the delay is measured from here and no frame passes between the
  // two.
  const double startedAt = Clock::Get().UnscaledTime();
  auto listener = StartAndRun(first, 60);
  // ASSERT, because the lines below index the first delivery and must not run on an empty list.
  ASSERT_EQ(listener->texts.size(), 1u);
  // Not before 0.3 s, and on the first frame after.
  EXPECT_GE(listener->times[0] - startedAt, 0.3 - 1e-6);
  // Frames are discrete, so delivery may be late by up to one step; the small margin absorbs
  // rounding in the summed frame times.
  EXPECT_LT(listener->times[0] - startedAt, 0.3 + Clock::kFakeStep + 1e-6);
  // Parsing makes spacing irrelevant, but ordered_json compares members in sequence, so their
  // order in the text is checked too.
  EXPECT_EQ(Json::parse(listener->texts[0]), Json::parse(R"({"af_status":"Organic","is_first_launch":true})"));

  // The next run in the same folder: the same device id, no longer the first launch.
  AttributionSdkStandIn second;
  EXPECT_EQ(second.GetDeviceId(), id);
  // With no delay the answer is due at the next frame, which is why a single frame is enough here.
  AttributionSdkStandIn::SetScript(AttributionSdkStandIn::Outcome::NonOrganic, 0);
  listener = StartAndRun(second, 1);
  ASSERT_EQ(listener->texts.size(), 1u);
  const Json data = Json::parse(listener->texts[0]);
  EXPECT_EQ(data["af_status"], "Non-organic");
  EXPECT_EQ(data["is_first_launch"], false);
  // Which source is named is left open; it just has to be present as a non-empty string.
  EXPECT_FALSE(data["media_source"].get<std::string>().empty());

  // Both instances wrote into the same folder, so this is the record of two runs, one after the
  // other.
  const auto lines = RawLines("attribution.jsonl");
  ASSERT_GE(lines.size(), 6u);
  // The key shows up as its length alone: "dev-key-123" has 11 characters. An empty value is told
  // apart as not set.
  EXPECT_EQ(lines[1], R"j({"call":"init","args":["(set, 11 chars)","(not set)"]})j");
  for (const auto& line : lines) EXPECT_EQ(line.find("dev-key-123"), std::string::npos) << line;
}

// The first part counts answers for a failing and a silent script; the second drops both ends of
// the delivery while an answer is pending.
TEST_F(SetupStandInTest, AttributionFailsOrStaysSilentAsScriptedAndNeverReachesAGoneListener) {
  struct Case {
    AttributionSdkStandIn::Outcome outcome;
    size_t texts, failures;
  };
  // 120 frames are two seconds against a 0.3 s delay, so zero answers means silence and not merely
  // a late answer.
  for (const Case& c : {Case{AttributionSdkStandIn::Outcome::Fail, 0, 1}, Case{AttributionSdkStandIn::Outcome::Never, 0, 0}}) {
    AttributionSdkStandIn::SetScript(c.outcome, 0.3);
    AttributionSdkStandIn sdk;
    auto listener = StartAndRun(sdk, 120);
    EXPECT_EQ(listener->texts.size(), c.texts);
    EXPECT_EQ(listener->failures.size(), c.failures);
  }
  // No delay, so the answer falls due in the very next frame, after both objects have been
  // released.
  AttributionSdkStandIn::SetScript(AttributionSdkStandIn::Outcome::Organic, 0);
  auto sdk = std::make_unique<AttributionSdkStandIn>();
  auto listener = std::make_shared<Listener>();
  sdk->Init("", "", listener);
  sdk->GetConversionData("AttributionManager");
  sdk->Start();
  sdk.reset();       // the stand-in swapped out meanwhile
  listener.reset();  // and the listener gone
  Frame();           // delivers to no one, touches nothing freed

  // Left without a value: a successful parse has to fill it in, and the check after it relies on
  // that.
  AttributionSdkStandIn::Outcome parsed;
  EXPECT_TRUE(AttributionSdkStandIn::ParseOutcome("Non-organic", parsed));
  EXPECT_EQ(parsed, AttributionSdkStandIn::Outcome::NonOrganic);
  // The spelling must match in case too; a lower-case first letter is turned down.
  EXPECT_FALSE(AttributionSdkStandIn::ParseOutcome("organic", parsed));
}

// The id lives in a file under services/, so it outlasts any one instance and can be damaged from
// outside.
TEST_F(SetupStandInTest, AttributionDeviceIdIsKeptPerFolderAndADamagedOneIsReplaced) {
  AttributionSdkStandIn sdk;
  const std::string id = sdk.GetDeviceId();
  EXPECT_EQ(sdk.GetDeviceId(), id);
  // The temporary stream truncates the file and closes at the end of the statement, so the bad
  // text is on disk before the next instance looks for it.
  std::ofstream(dir_ / "services" / "attribution-device-id") << "../../etc\n";
  // A new instance is used, because the first one has already answered with the old id.
  const std::string fresh = AttributionSdkStandIn().GetDeviceId();
  EXPECT_NE(fresh, id);
  // The planted text has no dash and two slashes, so these two checks show that none of it was
  // taken over as the id.
  EXPECT_NE(fresh.find('-'), std::string::npos);
  EXPECT_EQ(fresh.find('/'), std::string::npos);
}

// The order is the point: one event before Init, then Init, a frame, and the calls that follow it.
TEST_F(SetupStandInTest, SocialInitCallsBackAFrameLaterAndRefusesEventsBeforeIt) {
  SocialSdkStandIn::RefuseEventsBeforeInit(true);
  SocialSdkStandIn social;
  eng::LogCapture capture;
  social.LogAppEvent("early", std::nullopt, {});
  EXPECT_TRUE(capture.Contains("before initialisation is refused")) << capture.Text();
  int initCalls = 0;
  std::vector<bool> shown;
  social.Init("1234567890", {}, [&](bool isGameShown) { shown.push_back(isGameShown); }, [&] { ++initCalls; });
  // Init has returned but no frame has passed, so neither the state nor the callback may have
  // changed yet.
  EXPECT_FALSE(social.IsInitialized());
  EXPECT_EQ(initCalls, 0);
  Frame();
  EXPECT_EQ(initCalls, 1);
  EXPECT_TRUE(social.IsInitialized());
  social.ActivateApp();
  // Set inside the callback and checked with no frame in between: unlike Init, this call answers
  // before it returns.
  bool fetched = false;
  social.FetchDeferredAppLinkData([&](const std::optional<std::string>& url) {
    fetched = true;
    EXPECT_FALSE(url.has_value());
  });
  EXPECT_TRUE(fetched);
  // The hide callback receives the same value that Hide was given, in call order.
  social.Hide(false);
  social.Hide(true);
  EXPECT_EQ(shown, (std::vector<bool>{false, true}));
  social.LogAppEvent("later", std::nullopt, {});
  // The whole file is compared, so order, spelling and count all matter. The refused event is
  // still recorded, with a reason added, and the empty options passed to Init appear as the
  // filled-in defaults.
  EXPECT_EQ(RawLines("social.jsonl"),
            (std::vector<std::string>{
                R"j({"call":"logAppEvent","args":["early",null,{}],"refused":"not initialised"})j",
                R"j({"call":"init","args":["(set, 10 chars)",{"cookie":true,"logging":true,"status":true,"frictionlessRequests":true,"locale":"en_US"}]})j",
                R"j({"call":"activateApp","args":[]})j", R"j({"call":"fetchDeferredAppLinkData","args":[]})j",
                R"j({"call":"hide","args":[false]})j", R"j({"call":"hide","args":[true]})j",
                R"j({"call":"logAppEvent","args":["later",null,{}]})j"}));

  // An empty app id initialises nothing; the callback still comes.
  SocialSdkStandIn unnamed;
  // The callbacks share this counter, so it restarts to count the second instance alone.
  initCalls = 0;
  unnamed.Init("", {}, nullptr, [&] { ++initCalls; });
  Frame();
  EXPECT_EQ(initCalls, 1);
  EXPECT_FALSE(unnamed.IsInitialized());
}

// The answer arrives inside Request itself; no frame is played, and a queued answer would leave
// the list empty.
TEST_F(SetupStandInTest, TrackingAnswersUnknownAtOnce) {
  TrackingPromptStandIn prompt;
  EXPECT_EQ(prompt.Status(), AppTrackingStatus::unknown);
  std::vector<AppTrackingStatus> answers;
  prompt.Request([&](AppTrackingStatus status) { answers.push_back(status); });
  EXPECT_EQ(answers, (std::vector<AppTrackingStatus>{AppTrackingStatus::unknown}));
  EXPECT_EQ(RawLines("tracking.jsonl"), (std::vector<std::string>{R"j({"call":"request","args":["unknown"]})j"}));
}

TEST_F(SetupStandInTest, CrashReporterRefusesAnEmptyAppIdAndHidesAGivenOne) {
  CrashReporterStandIn crash;
  eng::LogCapture capture;
  crash.SetDebug(true);
  // Refusal shows in three places: the false result, the log line and the "refused" mark in the
  // record.
  EXPECT_FALSE(crash.Init(""));
  EXPECT_TRUE(capture.Contains("empty app id is refused")) << capture.Text();
  // Still recorded after the refused Init, so the file shows every call the test made, in order.
  crash.EnableExceptionHandler();
  EXPECT_EQ(RawLines("crash.jsonl"),
            (std::vector<std::string>{R"j({"call":"setDebug","args":[true]})j",
                                      R"j({"call":"init","args":["(not set)","refused"]})j",
                                      R"j({"call":"enableExceptionHandler","args":[]})j"}));
}

// The child sets the reporter up and dies; the parent reads what it left.
TEST_F(SetupStandInTest, ACrashAfterInitLeavesOneLineAndTheProcessStillDies) {
  // Forked, so the child writes into this test's folder.
  GTEST_FLAG_SET(death_test_style, "fast");
  // Reads the file afresh at each use and picks out the crash lines, since the child's setup calls
  // are recorded in the same file.
  const auto crashLines = [this] {
    std::vector<std::string> crashes;
    for (const auto& line : RawLines("crash.jsonl")) {
      if (line.find("\"call\":\"crash\"") != std::string::npos) crashes.push_back(line);
    }
    return crashes;
  };
  // The block runs in a child process, so the abort does not end the test run. The child must die
  // of the signal itself, not exit normally after recording it; the empty pattern accepts any
  // error output.
  EXPECT_EXIT(
      {
        CrashReporterStandIn crash;
        crash.Init("0a1b2c3d4e");
        crash.EnableExceptionHandler();
        std::abort();
      },
      ::testing::KilledBySignal(SIGABRT), "");
  EXPECT_EQ(crashLines(), (std::vector<std::string>{R"j({"call":"crash","args":["SIGABRT"]})j"}));
  for (const auto& line : RawLines("crash.jsonl")) EXPECT_EQ(line.find("0a1b2c3d4e"), std::string::npos) << line;

  // Lines are appended, so the first child's record must go before the next child is judged.
  fs::remove(dir_ / "services" / "crash.jsonl");
  // By default std::terminate ends in abort, so the signal is SIGABRT again, yet one line naming
  // "terminate" is expected and no second one for the signal.
  EXPECT_EXIT(
      {
        CrashReporterStandIn crash;
        crash.Init("0a1b2c3d4e");
        crash.EnableExceptionHandler();
        std::terminate();
      },
      ::testing::KilledBySignal(SIGABRT), "");
  EXPECT_EQ(crashLines(), (std::vector<std::string>{R"j({"call":"crash","args":["terminate"]})j"}));

  fs::remove(dir_ / "services" / "crash.jsonl");
  // The counter-case: Init is refused and no handler is enabled, so the process dies the same way
  // but leaves no crash line.
  EXPECT_EXIT(
      {
        CrashReporterStandIn crash;
        crash.Init("");
        std::abort();
      },
      ::testing::KilledBySignal(SIGABRT), "");
  EXPECT_TRUE(crashLines().empty());
}

}  // namespace
}  // namespace eng
