// The launch screen on the fake clock: when it enters the game for each order
// of its four flags (login, attribution, store-review check, main pack), what
// it records and logs on the first, second and later launches, and that the
// analytics of its handlers reach the sinks only after the entry, in order.
#include <gtest/gtest.h>

#include "app/launch/LaunchRecords.h"
#include "core/config/Global.h"
#include "core/settings/LocalSetting.h"
#include "engine/app/StartupTimeline.h"
#include "engine/app/Window.h"
#include "engine/base/FrameHooks.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "engine/store/KeyValueStore.h"
#include "gameplay/data/DataManager.h"
#include "tests/app/LaunchFixture.h"

namespace {

using namespace launch_test;
using Strings = std::vector<std::string>;

constexpr double kFrame = 1.0 / 60.0;
// The pack's flag is set once the app version document is read, and the
// entry test follows a frame later.
constexpr double kAfterPack = 3 * kFrame;

class LaunchScreenTest : public LaunchTest {};

Strings Sends() {
  Strings s;
  for (int id = 100; id <= 106; ++id) s.push_back("send:" + std::to_string(id));
  return s;
}
Strings Cancels() {
  Strings s;
  for (int id = 100; id <= 106; ++id) s.push_back("cancel:" + std::to_string(id));
  s.push_back("clear");
  return s;
}

TEST_F(LaunchScreenTest, FirstSecondAndThirdLaunchEnterOnTheLastFlagAndLogTheirOwnEvents) {
  // First launch: login at 1.0 s, organic attribution at 2.0 s, the main pack at 3.2 s.
  const double first = Launch({LoginOk(1.0), Attribution(2.0), PackLoaded(3.2)}, 8.0);
  EXPECT_NEAR(first, 3.2, kAfterPack);
  EXPECT_NEAR(homeAt, first, kFrame);
  EXPECT_EQ(setups, 1);
  EXPECT_EQ(LoggerNames(), (Strings{"first_launch", "launch"}));
  EXPECT_EQ(logger->Events()[0].parameters,
            (eng::NativeLoggerMap{{"ads_inter_total", eng::NativeLoggerValue(0.0)},
                                  {"ads_video_total", eng::NativeLoggerValue(0.0)},
                                  {"ads_value_total", eng::NativeLoggerValue(0.0)}}));
  // The entry's events at once; the handlers' ones from the delayed queue after it, in their order.
  EXPECT_EQ(events, (Strings{
                        "FirstLaunchUserState{hasAFStatus:True,isAdUser:False,hasConfig:True,isRelease:False,waitTime:3}",
                        "ReceiveAppConfig{time:1,status:success,message:}",
                        "ReceiveAFCallback{media_source:,campaign_id:,site_id:,af_status:Organic,time:2}",
                    }));
  // The reminders: cancelled and rebuilt on the drain, sent a frame later.
  Strings calls = Cancels();
  for (const auto& s : Sends()) calls.push_back(s);
  EXPECT_EQ(notes->Calls(), calls);
  auto disk = OnDisk();
  EXPECT_EQ(disk->GetInt(LaunchRecords::kPlayerFirstLaunch, 0), 1);
  EXPECT_FALSE(disk->Has(LaunchRecords::kPlayerSecondLaunch));
  const std::string firstLaunchTime = disk->GetString(DataManager::kFistLaunchTime, "");
  EXPECT_FALSE(firstLaunchTime.empty());
  EXPECT_TRUE(disk->Has(DataManager::kLastLaunchTime));
  disk.reset();

  // Second launch: everything by 0.4 s; entered at once, "SecondLaunch".
  eng::Clock::Get().Advance(3600);
  NextRun();
  const double second = Launch({LoginOk(0.1), Attribution(0.2), PackLoaded(0.4)}, 3.0);
  EXPECT_NEAR(second, 0.4, kAfterPack);
  EXPECT_EQ(LoggerNames(), (Strings{"launch"}));
  EXPECT_EQ(Count("SecondLaunch"), 1);
  EXPECT_EQ(Count("FirstLaunchUserState"), 0);
  EXPECT_EQ(LocalSetting::GetInt(LaunchRecords::kPlayerSecondLaunch, 0), 1);
  EXPECT_EQ(LocalSetting::GetString(DataManager::kFistLaunchTime), firstLaunchTime);

  // Third launch: neither first- nor second-launch events.
  NextRun();
  const double third = Launch({LoginOk(0.1), Attribution(0.2), PackLoaded(0.4)}, 3.0);
  EXPECT_NEAR(third, 0.4, kAfterPack);
  EXPECT_EQ(Count("SecondLaunch"), 0);
  EXPECT_EQ(Count("FirstLaunchUserState"), 0);
}

// What the set-up count was when the frame was drawn (the render hooks run before the end of the frame).
int* g_setupsWhenDrawn = nullptr;
int g_seenWhenDrawn = -1;

// In a window the launch screen is the first frame shown: its starting
// sequence (the launch records' save, the set-up) waits until that frame is
// drawn and still runs in it, so the launch keeps its times. Headless it starts at once.
TEST_F(LaunchScreenTest, InAWindowTheLaunchScreenIsDrawnBeforeItsStartingSequenceRuns) {
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    eng::FrameHooks::Get().AddRender([] {
      if (g_setupsWhenDrawn) g_seenWhenDrawn = *g_setupsWhenDrawn;
    });
  }
  for (const bool windowed : {false, true}) {
    SCOPED_TRACE(windowed ? "window" : "headless");
    std::string error;
    if (windowed && !eng::Window::OpenOffscreen(64, 64, &error)) GTEST_SKIP() << "no OpenGL context: " << error;
    NextRun();
    eng::StartupTimeline::ResetForTests();
    setups = 0;
    g_seenWhenDrawn = -1;
    g_setupsWhenDrawn = &setups;
    Splash* splash = StartLaunch();
    g_setupsWhenDrawn = nullptr;
    ASSERT_TRUE(splash);
    EXPECT_EQ(g_seenWhenDrawn, windowed ? 0 : 1);
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(splash->splashStartTime, eng::Clock::Get().Time());
    Run(eng::Ref<Splash>(splash), {LoginOk(0.1), Attribution(0.2), PackLoaded(0.4)}, 3.0);
    EXPECT_NEAR(entryAt, 0.4, kAfterPack);
    if (windowed) eng::Window::Close();
  }
}

// Its plain background is drawn textured (one program for the whole first
// frame): the player still sees exactly its colour.
TEST_F(LaunchScreenTest, ThePlainBackgroundShowsExactlyItsColour) {
  std::string error;
  // The game's window: the badge and the title stay clear of the corners.
  if (!eng::Window::OpenOffscreen(540, 960, &error)) GTEST_SKIP() << "no OpenGL context: " << error;
  NextRun();
  Splash* splash = StartLaunch();
  ASSERT_TRUE(splash);
  // The frame the game draws: the interface's update and its overlay pass.
  eng::RenderBackend& backend = eng::RenderSystem::Get().Backend();
  eng::UiSystem::Get().Update();
  backend.BeginFrame(eng::RenderSystem::Get().ScreenSize(), eng::SceneLighting{});
  eng::UiSystem::Get().DrawOverlays(backend);
  backend.EndFrame();
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(backend.ReadPixels(nullptr, width, height, rgba));
  ASSERT_EQ(rgba.size(), static_cast<size_t>(width) * height * 4);
  // The corners show the background alone (the template's "#FFF4E6FF").
  for (const size_t pixel : {size_t{0}, static_cast<size_t>(width) * height - 1}) {
    EXPECT_EQ(std::vector<uint8_t>(rgba.begin() + pixel * 4, rgba.begin() + pixel * 4 + 4),
              (std::vector<uint8_t>{0xFF, 0xF4, 0xE6, 0xFF}))
        << "pixel " << pixel;
  }
  Run(eng::Ref<Splash>(splash), {LoginOk(0.1), Attribution(0.2), PackLoaded(0.4)}, 3.0);
  eng::Window::Close();
}

TEST_F(LaunchScreenTest, TheWatchdogEntersOnceThePackIsThereWhateverElseIsMissing) {
  struct Case {
    const char* name;
    bool firstLaunch;
    double pack;
    double expected;
  };
  for (const Case c : {Case{"first, pack early", true, 2.0, 5.0}, Case{"first, pack late", true, 7.0, 8.0},
                       Case{"later, pack late", false, 1.2, 2.5}}) {
    SCOPED_TRACE(c.name);
    NextRun();
    LocalSetting::Remove(LaunchRecords::kPlayerFirstLaunch);
    if (!c.firstLaunch) LocalSetting::SetInt(LaunchRecords::kPlayerFirstLaunch, 1);
    Global::SetRemoteConfig([] {
      ZovClient::ZovSwitcherConfig config;
      config.mediaConfig = {{"organic", {{"finishRewardMoney", 70}}}};
      return config;
    }());
    // No attribution ever comes.
    const double entry = Launch({LoginOk(0.5), PackLoaded(c.pack)}, c.expected + 1.0);
    EXPECT_NEAR(entry, c.expected, 2 * kFrame);
    EXPECT_EQ(Count("AFStatusNotReady"), c.firstLaunch ? 1 : 0);
    EXPECT_EQ(Count("Matchorganic"), 0);
    if (c.firstLaunch) {
      EXPECT_EQ(events.front(),
                "FirstLaunchUserState{hasAFStatus:False,isAdUser:False,hasConfig:True,isRelease:False,waitTime:" +
                    std::to_string(static_cast<int>(c.expected)) + "}");
    }
  }
}

TEST_F(LaunchScreenTest, AFailedLoginCountsAsEndedAndIsReportedAfterTheEntry) {
  const double entry = Launch({LoginFails(0.5, "timeout"), Attribution(0.6), PackLoaded(0.7)}, 3.0);
  EXPECT_NEAR(entry, 0.7, kAfterPack);
  EXPECT_EQ(events, (Strings{
                        "FirstLaunchUserState{hasAFStatus:True,isAdUser:False,hasConfig:True,isRelease:False,waitTime:0}",
                        "AppLaunchLoginFailed",
                        "ReceiveAppConfig{time:0,status:failure,message:timeout}",
                        "ReceiveAFCallback{media_source:,campaign_id:,site_id:,af_status:Organic,time:0}",
                    }));
  EXPECT_EQ(notes->Sent().size(), 7u);
  EXPECT_FALSE(eng::KeyValueStore::Get().Has(Global::APP_KEY_REMOTE_CONFIG));
}

TEST_F(LaunchScreenTest, AnAttributionDuringThePoolPreloadMatchesTheMediaConfigOnEachFullCheck) {
  LocalSetting::SetInt(LaunchRecords::kPlayerFirstLaunch, 1);
  ZovClient::ZovSwitcherConfig config;
  config.mediaConfig = {{"fb", {{"finishRewardMoney", 70}}}};
  Global::SetRemoteConfig(config);
  preloadSeconds = 0.8;
  // The pack at 0.3 s starts a preload to 1.1 s; attribution lands in it at 0.8 s, and home opens until 1.3 s.
  const double entry =
      Launch({LoginOk(0.2), PackLoaded(0.3), Attribution(0.8, R"({"af_status":"Non-organic","media_source":"FBads"})")},
             3.0);
  EXPECT_NEAR(entry, 0.8, kFrame);
  EXPECT_EQ(Count("Matchfb"), 2);
  EXPECT_EQ(Global::RemoteConfig().finishRewardMoney, 70);
}

TEST_F(LaunchScreenTest, ALoginAfterTheWatchdogEntryIsReportedOnTheNextDrain) {
  LocalSetting::SetInt(LaunchRecords::kPlayerFirstLaunch, 1);
  Splash* splash = StartLaunch();
  eng::Ref<Splash> ref(splash);
  Run(ref, {PackLoaded(0.2), Attribution(0.3)}, 3.0);
  EXPECT_NEAR(entryAt, 1.0, 2 * kFrame);
  EXPECT_EQ(Count("ReceiveAppConfig"), 0);
  ZovLaunch::ZovAppLaunchControl::Instance().loginSucceed();
  EXPECT_EQ(Count("ReceiveAppConfig"), 0);
  Frames(1);
  EXPECT_EQ(Count("ReceiveAppConfig"), 1);
  EXPECT_EQ(notes->Calls(), Cancels());
  Frames(1);
  EXPECT_EQ(notes->Sent().size(), 7u);
}

TEST_F(LaunchScreenTest, OnlyTheMainPacksFirstCompletionFinishesTheLoading) {
  int managersStarted = 0, finished = 0;
  GameManager::SetManagersInit([&managersStarted] {
    ++managersStarted;
    return std::string();
  });
  eng::MessageBus::Get().Subscribe<>(EventsDefine::FinishAppLoading, [&finished] { ++finished; }, this);
  auto& manager = GameManager::Instance();
  manager.InitGameManager();
  manager.InitGameManager();
  auto& bus = eng::MessageBus::Get();
  bus.Send<std::string>(AssetHotDefine::UPDATE_COMPLETE, "birds");
  EXPECT_EQ(finished, 0);
  bus.Send<std::string>(AssetHotDefine::UPDATE_COMPLETE, "mainshell");
  bus.Send<std::string>(AssetHotDefine::UPDATE_COMPLETE, "mainshell");
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(managersStarted, 1);
  EXPECT_TRUE(manager.ManagersReady());
  eng::MessageBus::Get().UnsubscribeOwner(this);
  GameManager::SetManagersInit(nullptr);
}

TEST_F(LaunchScreenTest, AMainPackThatCannotStartShowsItsCauseOnTheLaunchScreen) {
  struct Case {
    const char* name;
    std::string managersError;  // empty: the updater fails instead
    const char* cause;
  };
  for (const Case& c : {Case{"no usable pack", "", "UPDATE_FAIL"},
                        Case{"no manifest", "bundle manifest not exist.", "bundle manifest not exist."}}) {
    SCOPED_TRACE(c.name);
    NextRun();
    GameManager::SetManagersInit([&c] { return c.managersError; });
    eng::LogCapture log;
    auto* canvas = eng::SceneObject::Create(GameManager::kCanvasName);
    canvas->AddComponent<eng::Canvas>();
    auto& manager = GameManager::Instance();
    manager.InitGameManager();
    eng::MessageBus::Get().Send(EventsDefine::ShowAppLoading);
    ASSERT_TRUE(manager.AppLoading());
    EXPECT_EQ(manager.AppLoading()->Name(), "Splash");
    if (c.managersError.empty()) {
      eng::MessageBus::Get().Send(AssetHotDefine::UPDATE_FAIL);
    } else {
      eng::MessageBus::Get().Send<std::string>(AssetHotDefine::UPDATE_COMPLETE, "mainshell");
    }
    EXPECT_TRUE(manager.Failed());
    EXPECT_FALSE(manager.ManagersReady());
    EXPECT_TRUE(log.Contains(c.cause)) << log.Text();
    eng::SceneObject* line = manager.AppLoading()->FindChild(Splash::kFatalTextNode);
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->ActiveSelf());
    EXPECT_NE(line->GetComponent<eng::UiText>()->Text().find(c.cause), std::string::npos);
    GameManager::SetManagersInit(nullptr);
  }
}

}  // namespace
