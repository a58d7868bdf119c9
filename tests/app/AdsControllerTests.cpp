// The advert controller: the interstitial gates in their order on the fake
// clock with counted draws, the notices of both kinds with their handlers and
// input, the banner and the element that makes room for it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/services/AdMediationStandIn.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiKit.h"
#include "engine/ui/PointerRaycaster.h"
#include "tests/app/AdsFixture.h"
#include "ui/widgets/BannerPositionFixer.h"

namespace {

using namespace ads_test;
using eng::AdKind;

// Puts a fresh advert controller in front of the scripted SDK and checks what it shows, logs and
// calls back. Start asks for an interstitial, the gates and one random draw decide, and the SDK's
// notices then drive the handlers once Deliver has run a frame. The tests depend on that split:
// some effects are checked straight after the call, others only after Deliver. Fresh must run
// before a test changes the last advert time, the draw count or the recorded events, because it
// resets them all.
class AdsControllerTest : public AdsTest {
 protected:
  // The base set-up wrote the launch records by the clock as it stood before the fake date, so
  // they are written again after the date changes. Otherwise the install and launch ages would be
  // measured between two unrelated times.
  void SetUp() override {
    AdsTest::SetUp();
    eng::Clock::Get().SetFakeDate(2026, 3, 10);
    WriteLaunchRecords();
    Fresh(60);
  }
  void TearDown() override {
    eng::Clock::Get().ClearFakeDate();
    AdsTest::TearDown();
  }
  static double Now() { return eng::Clock::Get().UtcSeconds(); }
  static long long WholeNow() { return static_cast<long long>(std::floor(Now())); }

  // A new controller, initialised, both adverts ready, its last advert that long ago.
  void Fresh(double lastAdvertAgo) {
    // The registry lets go of the old controller first, because the assignment below destroys it
    // and the registry is handed a plain pointer.
    eng::ServiceRegistry::Register<IAdsPlayController>(nullptr);
    controller = std::make_unique<AdsPlayController>();
    // Each draw takes the next number from the script, and an empty script gives 0.0, which passes
    // for every chance above zero. Fresh leaves the script itself alone, so a test that needs
    // certain draws sets it.
    controller->SetRandom([this] {
      ++draws;
      if (script.empty()) return 0.0;
      double d = script.front();
      script.pop_front();
      return d;
    });
    eng::ServiceRegistry::Register<IAdsPlayController>(controller.get());
    InitReady();
    // Set after InitReady, which runs Init and a frame, so that the age is counted from the moment
    // the test takes over.
    controller->lastPlayTime = Now() - lastAdvertAgo;
    // The counters and records are cleared last, so what Init itself loaded and logged is not
    // taken for the test's own.
    draws = 0;
    completions = 0;
    events.clear();
    sdk->ClearCalls();
  }
  void Start(INTERSTITIAL_PLACE place) {
    controller->StartPlayInterstitial(place, [this] { ++completions; });
  }
  bool Shown() const { return sdk->Count("show interstitial") > 0; }

  int completions = 0;
};

// Each case from a fresh controller: what it sets, the placement, then whether
// the advert shows, how many draws were taken and the not-play event a frame later.
TEST_F(AdsControllerTest, TheGatesDecideInTheirOrder) {
  struct Case {
    const char* name;
    // Runs after Fresh and changes just one condition; the other gates keep values that let the
    // advert pass.
    std::function<void(AdsControllerTest&)> set;
    INTERSTITIAL_PLACE place;
    bool shows;
    // Zero means that a gate refused before chance was asked; one means that every earlier gate
    // passed.
    int draws;
    const char* notPlay;  // "" when none
    std::deque<double> script = {};
  };
  // Writes the install time as whole seconds in text. With an interval of 86400, an age of 86399
  // is refused and 86400 passes, so the limit itself counts as enough.
  auto firstLaunchAgo = [](long long ago) {
    return [ago](AdsControllerTest&) {
      Switches().Install_ad_Interval = 86400;
      eng::KeyValueStore::Get().SetString(DataManager::kFistLaunchTime, std::to_string(WholeNow() - ago));
    };
  };
  // The stored float steps by 128 s at today's times: the clock is moved so that it lands.
  auto lastLaunchAgo = [](long long ago, int interval) {
    return [ago, interval](AdsControllerTest&) {
      Switches().Launch_ad_Interval = interval;
      // Finds how far the wanted time lies past a multiple of 128, then moves the clock on by the
      // rest. For a time of 1000 the remainder is 104, the clock moves 24 s, and 1024 = 8 * 128
      // converts to float without rounding. Adding 128 before the second remainder keeps the
      // result from being negative. Without this step the one-second difference between 299 and
      // 300 would be lost in rounding.
      const long long off = ((WholeNow() - ago) % 128 + 128) % 128;
      if (off != 0) eng::Clock::Get().Advance(static_cast<double>(128 - off));
      const float stored = static_cast<float>(WholeNow() - ago);
      // A failed assertion returns from this lambda only: the case would go on with the launch
      // time that WriteLaunchRecords stored.
      ASSERT_EQ(static_cast<long long>(stored), WholeNow() - ago);
      eng::KeyValueStore::Get().SetFloat(DataManager::kLastLaunchTime, stored);
    };
  };
  // The level names are all different, so the number of finished levels equals the count asked
  // for; two fall short of the interval of 3 and three meet it.
  auto finished = [](int count) {
    return [count](AdsControllerTest&) {
      Switches().Level_ad_Interval = 3;
      std::vector<std::string> levels;
      for (int i = 0; i < count; ++i) levels.push_back("level" + std::to_string(i));
      DataManager::Instance().SetDisplayedLevels(levels);
    };
  };
  auto spacing = [](double ago) {
    return [ago](AdsControllerTest& t) {
      Switches().Interstitial_Play_Interval = 12;
      // Replaces the 60 seconds that Fresh set, which is why the setters run after it.
      t.controller->lastPlayTime = Now() - ago;
    };
  };
  auto nothing = [](AdsControllerTest&) {};
  const auto I = INTERSTITIAL_PLACE::FinishIron;
  const auto kPass0 = "AdVideoNotPlay{reason:pass0}";
  // Logged compares whole strings, so the reason has to match the logged text letter for letter.
  const auto kInterval = "AdVideoNotPlay{reason:inverval}";
  // The refusals for an interval expect no draw, which shows that chance is asked last. An advert
  // shows when the draw is strictly below the chance: 0.3 beats 0.5 and 0.7 does not, 0.9999 beats
  // 1 but 1.0 does not, and FinishBeads, with a chance of 0, loses even to the default draw of
  // 0.0. A placement outside the list is treated as having a chance of 1.
  const std::vector<Case> cases = {
      {"installed a second too late", firstLaunchAgo(86399), I, false, 0, kInterval},
      {"installed a day ago", firstLaunchAgo(86400), I, true, 1, ""},
      {"launched 299 s ago", lastLaunchAgo(299, 300), I, false, 0, kInterval},
      {"launched 300 s ago", lastLaunchAgo(300, 300), I, true, 1, ""},
      {"launch stored 64 s ahead", lastLaunchAgo(-64, 0), I, true, 1, ""},
      {"two of three finished", finished(2), I, false, 0, kInterval},
      {"three of three finished", finished(3), I, true, 1, ""},
      {"11.9 s after the last", spacing(11.9), I, false, 0, kInterval},
      {"12.0 s after the last", spacing(12.0), I, true, 1, ""},
      {"BeginPainting loses the draw", nothing, INTERSTITIAL_PLACE::BeginPainting, false, 1,
       "AdVideoNotPlay{reason:pass0.5}", {0.7}},
      {"BeginPainting wins the draw", nothing, INTERSTITIAL_PLACE::BeginPainting, true, 1, "", {0.3}},
      {"FinishIron against a draw of 1", nothing, I, false, 1, "AdVideoNotPlay{reason:pass1}", {1.0}},
      {"FinishIron against 0.9999", nothing, I, true, 1, "", {0.9999}},
      {"FinishBeads never", nothing, INTERSTITIAL_PLACE::FinishBeads, false, 1, kPass0},
      {"a placement outside the list", nothing, static_cast<INTERSTITIAL_PLACE>(99), true, 1, "", {0.9999}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Switches and launch records go back to their starting values, since the setters of earlier
    // cases changed them and both live outside the controller.
    Global::SetRemoteConfig(ZovClient::ZovSwitcherConfig{});
    WriteLaunchRecords();
    Fresh(60);
    script = c.script;
    c.set(*this);
    Start(c.place);
    EXPECT_EQ(Shown(), c.shows);
    EXPECT_EQ(draws, c.draws);
    // Not shown: the completion runs at once, the notice only a frame later.
    EXPECT_EQ(completions, c.shows ? 0 : 1);
    // The empty text used by the showing cases matches no event, so this check holds for them too.
    EXPECT_FALSE(Logged(c.notPlay)) << "logged within the call";
    Deliver();
    if (*c.notPlay) EXPECT_TRUE(Logged(c.notPlay));
    // A shown interstitial logs exactly two events, StartIntVideo and StartWatchVideo. In this
    // table an empty text goes only with cases that show.
    if (!*c.notPlay) EXPECT_EQ(events.size(), c.shows ? 2u : 0u);
    // Closes the advert before the next case, so that no case begins with one still on screen.
    sdk->Hidden(AdKind::Interstitial, kInter);
    Deliver();
  }
}

TEST_F(AdsControllerTest, ANewControllerWaitsOutTheSpacing) {
  Fresh(0);
  controller->lastPlayTime = Now();
  // Five seconds lie within the default spacing, so the gate refuses before any draw and the
  // completion runs at once.
  RunFor(5);
  Start(INTERSTITIAL_PLACE::FinishIron);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(draws, 0);
  EXPECT_EQ(completions, 1);
}

TEST_F(AdsControllerTest, AShownInterstitialLogsItsStartAndPlacement) {
  // A value without a name in the list is logged as its number. Both start events are there
  // straight after the call, with no frame in between.
  Start(static_cast<INTERSTITIAL_PLACE>(99));
  EXPECT_TRUE(Shown());
  EXPECT_EQ(events, (std::vector<std::string>{"StartIntVideo{reason:99}", "StartWatchVideo{reason:99,is_reward:False}"}));
  EXPECT_EQ(ShouldShow(), (std::vector<std::string>{"true||99"}));
  EXPECT_EQ(controller->playType, static_cast<INTERSTITIAL_PLACE>(99));
}

TEST_F(AdsControllerTest, PlacementsReadTheirSwitches) {
  // Four different values make any mix-up between the switches visible, and all are exact binary
  // fractions, so they can be compared for equality.
  auto& s = Switches();
  s.Interstitial_Radio_InPaintingInterval = 0.25;
  s.Play_Interstitial_Radio_InPaintingInterval = 0.75;
  s.Interstitial_Radio_ClickCategory = 0.125;
  s.Play_Interstitial_Radio_ClickCategory = 0.375;
  using P = INTERSTITIAL_PLACE;
  // The second argument chooses the switch: false reads the plain one, true the one whose name
  // starts with Play_.
  EXPECT_EQ(AdsPlayController::Probability(P::InPaintingIntervalForCustom, false), 0.25);
  EXPECT_EQ(AdsPlayController::Probability(P::InPaintingIntervalForCustom, true), 0.75);
  EXPECT_EQ(AdsPlayController::Probability(P::Clickcategory, false), 0.125);
  EXPECT_EQ(AdsPlayController::Probability(P::Clickcategory, true), 0.375);
  EXPECT_EQ(AdsPlayController::Probability(static_cast<P>(99), true), 1.0);
  // The draw's notice names the placement asking and its own switch's chance.
  script = {0.5};
  // The draw of 0.5 would win against 0.75 and loses against 0.25, so the refusal also shows which
  // of the two switches was read.
  Start(P::InPaintingIntervalForCustom);
  Deliver();
  EXPECT_TRUE(Logged("AdVideoNotPlay{reason:pass0.25}"));
  EXPECT_EQ(ShouldShow().back(), "false, pass: 0.25||InPaintingIntervalForCustom");
}

TEST_F(AdsControllerTest, PassTextIsTheShortestFormWithAPoint) {
  // The global locale is fixed for the test, so that the machine's own decimal sign cannot decide
  // the result, and put back at the end because it is shared by the whole process.
  const std::locale previous = std::locale::global(std::locale("C"));
  EXPECT_EQ(AdsPlayController::PassText(0.5), "pass0.5");
  EXPECT_EQ(AdsPlayController::PassText(0), "pass0");
  EXPECT_EQ(AdsPlayController::PassText(1), "pass1");
  EXPECT_EQ(AdsPlayController::PassText(0.9999), "pass0.9999");
  std::locale::global(previous);
}

TEST_F(AdsControllerTest, AnInterstitialNotReadyCompletesAtOnce) {
  sdk->SetReady(AdKind::Interstitial, kInter, false);
  Start(INTERSTITIAL_PLACE::FinishIron);
  // The gates and the draw had passed; the advert was refused only because it was not ready.
  EXPECT_EQ(draws, 1);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(Logged("IntVideoNotReady"));
  EXPECT_EQ(ShouldShow(), (std::vector<std::string>{"false, IntVideoNotReady ||FinishIron"}));
  // With the gate failing too, its own notice follows a frame later.
  events.clear();
  // The last advert was about 60 s ago, so a spacing of 120 makes the gate fail while the advert
  // is still not ready. The missing advert is logged within the call and the gate's reason is
  // queued for the next frame, yet the completion runs just once for both.
  Switches().Interstitial_Play_Interval = 120;
  Start(INTERSTITIAL_PLACE::FinishIron);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(events, (std::vector<std::string>{"IntVideoNotReady"}));
  Deliver();
  EXPECT_EQ(events, (std::vector<std::string>{"IntVideoNotReady", "AdVideoNotPlay{reason:inverval}"}));
}

TEST_F(AdsControllerTest, TheTestersSkipWorksInDebugModeOnly) {
  DebugOptions::Current().SetSkipAdBoolean(true);
  mode.debug = true;
  Start(INTERSTITIAL_PLACE::FinishIron);
  // The skip counts as success: the interstitial completes and the rewarded request pays, with no
  // draw taken and nothing shown.
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(draws, 0);
  int rewards = 0;
  controller->StartPlayRewarded(REWARDED_PLACE::DoubleReward, [&] { ++rewards; });
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(ShouldShow(), (std::vector<std::string>{"skip, SkipAdBoolean||FinishIron", "skip, SkipAdBoolean||DoubleReward"}));

  // The tester's flag is still set here, so debug mode alone makes the difference.
  mode.debug = false;
  Start(INTERSTITIAL_PLACE::FinishIron);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(draws, 1);
  DebugOptions::Current().SetSkipAdBoolean(false);
}

TEST_F(AdsControllerTest, FirstLaunchMissingOrNotANumberFailsTheFirstGate) {
  // Only a plain whole number counts as an install time. Read as decimals, 12.5 and 1e9 would be
  // times long past and let the gate pass, but the text is refused as it stands.
  for (const char* stored : {"", "soon", "12.5", "1e9"}) {
    SCOPED_TRACE(stored);
    Fresh(60);
    eng::KeyValueStore::Get().SetString(DataManager::kFistLaunchTime, stored);
    Start(INTERSTITIAL_PLACE::FinishIron);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(AdsControllerTest, InterstitialNoticesCompleteOnceAndGiveInputBack) {
  // displayed, then hidden
  Start(INTERSTITIAL_PLACE::FinishIron);
  // Being displayed logs the finish events but does not complete; the caller goes on only when the
  // advert is hidden.
  sdk->Displayed(AdKind::Interstitial, kInter, 0.02, "home");
  Deliver();
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(controller->isInterstitialDisplayed);
  EXPECT_TRUE(Logged("FinishIntVideo{reason:FinishIron}"));
  EXPECT_TRUE(Logged("FinishWatchVideo{reason:FinishIron,is_reward:False}"));
  sdk->Hidden(AdKind::Interstitial, kInter);
  // Both notices are waiting when the frame runs, so the first one must use up the handler for the
  // count to stay at 1.
  sdk->Hidden(AdKind::Interstitial, kInter);  // a repeated notice
  Deliver();
  EXPECT_EQ(completions, 1);
  const auto names = LoggerNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "imp_interstitial"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "complete_interstital"), names.end());

  // display failed: its code, and the flow goes on
  Fresh(60);
  Start(INTERSTITIAL_PLACE::FinishIron);
  // A failed display ends the request just as a close does, because the caller would otherwise
  // wait for a hidden notice.
  sdk->DisplayFailed(AdKind::Interstitial, kInter, 5);
  Deliver();
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(Logged("InterstitialDidFailed{reason:5}"));

  // hidden without displayed still completes
  Fresh(60);
  Start(INTERSTITIAL_PLACE::FinishIron);
  // Completion rests on the close alone, not on an earlier displayed notice.
  sdk->Hidden(AdKind::Interstitial, kInter);
  Deliver();
  EXPECT_EQ(completions, 1);
}

TEST_F(AdsControllerTest, ARewardedAdvertPaysOnlyWhenEarned) {
  std::vector<std::string> calls;
  // Each handler writes its own label, so the list shows both which handlers ran and in what
  // order.
  auto start = [&](REWARDED_PLACE place) {
    controller->StartPlayRewarded(
        place, [&] { calls.push_back("complete"); }, [&] { calls.push_back("closed early"); },
        [&] { calls.push_back("start"); }, [&] { calls.push_back("finish"); });
  };
  // earned, then closed: the spacing restarts
  start(REWARDED_PLACE::DoubleReward);
  // The start handler runs inside the call, before any notice arrives.
  EXPECT_EQ(calls, (std::vector<std::string>{"start"}));
  EXPECT_EQ(events, (std::vector<std::string>{"StartWatchVideo{reason:DoubleReward,is_reward:True}",
                                              "StarRewardVideo{reason:DoubleReward}"}));
  sdk->Displayed(AdKind::Rewarded, kReward);
  sdk->Rewarded(kReward);
  Deliver();
  // The reward is paid while the advert is still open; the close below adds only its log entry and
  // the new spacing.
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "finish", "complete"}));
  // A second passes between reward and close, so the time checked below can only be that of the
  // close.
  RunFor(1);
  sdk->Hidden(AdKind::Rewarded, kReward);
  Deliver();
  EXPECT_DOUBLE_EQ(controller->lastPlayTime, Now());
  EXPECT_TRUE(Logged("FinishRewardVideo{reason:DoubleReward}"));

  // closed early: only the early handler, no spacing restart
  Fresh(60);
  calls.clear();
  const double before = controller->lastPlayTime;
  start(REWARDED_PLACE::ShopForMoney);
  // Both notices arrive in the same frame, the close first. The close settles the request, so the
  // reward that follows finds nothing to pay.
  sdk->Hidden(AdKind::Rewarded, kReward);
  sdk->Rewarded(kReward);  // a reward after the close grants nothing
  Deliver();
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "closed early"}));
  EXPECT_EQ(controller->lastPlayTime, before);

  // display failed: no handler
  Fresh(60);
  calls.clear();
  start(REWARDED_PLACE::UnlockBox);
  sdk->DisplayFailed(AdKind::Rewarded, kReward, -24);
  Deliver();
  EXPECT_EQ(calls, (std::vector<std::string>{"start"}));
  EXPECT_TRUE(Logged("RewardedDidFailed{reason:-24}"));
}

TEST_F(AdsControllerTest, ARewardedAdvertNotReadyShowsTheNotice) {
  std::vector<std::string> shown;
  WindowManagerV2::AddShowListener([&](const std::string& name, int, const ViewParams& param) {
    // The pointer form of any_cast gives null for another type instead of throwing, so a view
    // opened without text is recorded with an empty one.
    const std::string* text = param.empty() ? nullptr : std::any_cast<std::string>(&param[0]);
    shown.push_back(name + ":" + (text ? *text : ""));
  });
  sdk->SetReady(AdKind::Rewarded, kReward, false);
  int rewards = 0;
  controller->StartPlayRewarded(REWARDED_PLACE::UnlockPicture, [&] { ++rewards; });
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(shown, (std::vector<std::string>{"OKDialog:The video is not available.\nPlease try again later."}));
  EXPECT_TRUE(Logged("RewardVideoNotReady"));
  EXPECT_EQ(ShouldShow(), (std::vector<std::string>{"false, RewardVideoNotReady ||UnlockPicture"}));
}

TEST_F(AdsControllerTest, AThrowingHandlerStillGivesInputBack) {
  controller->StartPlayInterstitial(INTERSTITIAL_PLACE::FinishIron, [] { throw std::runtime_error("broken"); });
  eng::LogCapture log;
  // An exception that escaped the frame would end the test, so reaching the log check shows that
  // it was caught and its text written out.
  sdk->Hidden(AdKind::Interstitial, kInter);
  Deliver();
  EXPECT_TRUE(log.Contains("the interstitial completion handler threw: broken"));
}

TEST_F(AdsControllerTest, TheBannerIsCreatedOnceAndShownEachTime) {
  controller->ShowBanner();
  controller->ShowBanner();
  controller->HideBanner();
  // One creation and two showings: the second ShowBanner uses the banner that the first one made.
  EXPECT_EQ(sdk->Calls(), (std::vector<std::string>{"createBanner local_banner bottom", "showBanner local_banner",
                                                    "showBanner local_banner", "hideBanner local_banner"}));
  // With no unit id set, ShowBanner makes no SDK call at all, although a banner had been created
  // before.
  Global::SetBottomBannerAdUnitId("");
  sdk->ClearCalls();
  controller->ShowBanner();
  EXPECT_TRUE(sdk->Calls().empty());
}

TEST_F(AdsControllerTest, OnlyTheFirstBannerLoadCounts) {
  int heard = 0;
  // The handler refers to a local counter, so it is unsubscribed before the test ends.
  const int token = controller->SubscribeBannerLoaded([&] { ++heard; });
  EXPECT_FALSE(Global::IsBannerLoaded());
  sdk->BannerLoaded(kBanner);
  Deliver();
  sdk->BannerLoaded(kBanner);
  Deliver();
  EXPECT_TRUE(Global::IsBannerLoaded());
  EXPECT_EQ(heard, 1);
  controller->UnsubscribeBannerLoaded(token);
}

// An element with its banner layout at y 200 and its layout without one at y 0.
TEST_F(AdsControllerTest, BannerPositionFixerMakesRoomOnceTheBannerLoads) {
  auto make = [](const char* name) {
    auto* root = eng::SceneObject::Create(name);
    root->AddComponent<eng::UiRect>();
    auto* element = eng::SceneObject::Create("Element", root);
    element->AddComponent<eng::UiRect>()->SetAnchoredPosition({0, 200});
    auto* normal = eng::SceneObject::Create("Normal", root);
    normal->AddComponent<eng::UiRect>()->SetAnchoredPosition({0, 0});
    // The normal layout is assigned before any frame runs, so the fixer has it when it first
    // places the element.
    element->AddComponent<BannerPositionFixer>()->m_NormalPosRect = normal->GetComponent<eng::UiRect>();
    return element->GetComponent<eng::UiRect>();
  };
  eng::Ref<eng::UiRect> before = make("Before");
  Frames(1);
  // No banner yet: the element has moved from its own 200 to the normal layout's 0. The load then
  // brings it back to 200, so the fixer has to remember the position it started from.
  EXPECT_EQ(before->AnchoredPosition().y, 0.0f);
  sdk->BannerLoaded(kBanner);
  Deliver();
  EXPECT_EQ(before->AnchoredPosition().y, 200.0f);
  // An element made after the load gets no notice of it and has to read the loaded state when it
  // starts.
  eng::Ref<eng::UiRect> after = make("After");
  Frames(1);
  EXPECT_EQ(after->AnchoredPosition().y, 200.0f);
}

// A screen with a full-screen button: taps reach it before and after an interstitial, not during.
TEST_F(AdsControllerTest, TheScreenIgnoresTapsWhileAnAdvertIsOnScreen) {
  UseTemplates({{"HomeView", R"({"components": [
      {"type": "UI.Rect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
      {"type": "WindowViewController"}],
    "children": [{"name": "Cell", "components": [
      {"type": "UI.Rect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
      {"type": "UI.Image"}, {"type": "UI.Button"}]}]})"}});
  eng::SceneObject* view = WindowManagerV2::ShowView("HomeView", {});
  ASSERT_NE(view, nullptr);
  Frames(2);
  int taps = 0;
  view->FindChild("Cell")->GetComponent<eng::Button>()->AddOnClick([&] { ++taps; });
  Tap(ScreenCentre());
  EXPECT_EQ(taps, 1);
  Start(INTERSTITIAL_PLACE::FinishIron);
  sdk->Displayed(AdKind::Interstitial, kInter);
  Deliver();
  // The tap during the advert leaves the count at 1; it is dropped, not kept for later, since the
  // tap after the close brings the count to 2 and not 3.
  Tap(ScreenCentre());
  EXPECT_EQ(taps, 1);
  sdk->Hidden(AdKind::Interstitial, kInter);
  Deliver();
  Tap(ScreenCentre());
  EXPECT_EQ(taps, 2);
}

}  // namespace

namespace {

// In a window the stand-in draws its card over every screen: a tap on it is a
// click and never reaches the screen; its X closes it early, so a rewarded
// advert earns nothing.
class AdCardTest : public view_test::ViewTest {};

TEST_F(AdCardTest, TheCardTakesEveryTapAndItsButtonClosesEarly) {
  eng::kit::Register();
  auto ads = std::make_shared<eng::AdMediationStandIn>();
  ads->SetDrawCards(true);
  std::vector<std::string> notices;
  ads->Subscribe([&](const eng::AdNotice& n) { notices.push_back(eng::AdNoticeName(n.what)); });
  auto* screen = eng::SceneObject::Create("Screen");
  // The screen gets a sorting order of its own, so the card has to be placed above it to take the
  // taps.
  screen->AddComponent<eng::Canvas>()->SetSortingOrder(100);
  screen->AddComponent<eng::PointerRaycaster>();
  auto* cell = eng::SceneObject::Create("Cell", screen);
  auto* rect = cell->AddComponent<eng::UiRect>();
  rect->SetAnchors({0, 0}, {1, 1});
  rect->SetSizeDelta({0, 0});
  cell->AddComponent<eng::UiImage>();
  int taps = 0;
  cell->AddComponent<eng::Button>()->AddOnClick([&] { ++taps; });

  ads->InitializeSdk();
  ads->LoadAd(eng::AdKind::Rewarded, "r");
  for (int i = 0; i < 130; ++i) {
    Frames(1);
    ads->Update();
  }
  ads->ShowAd(eng::AdKind::Rewarded, "r", "DoubleReward");
  ASSERT_NE(ads->Card(), nullptr);
  Frames(2);
  // Drops the notices of loading and showing, so that only those caused by taps remain.
  notices.clear();
  Tap(ScreenCentre());
  Frames(1);
  EXPECT_EQ(taps, 0);
  EXPECT_EQ(notices, (std::vector<std::string>{"clicked"}));
  // The close button is found by the names of its parents, so renaming a part of the card breaks
  // this path.
  eng::SceneObject* close = ads->Card()->Root()->FindChild("Body")->FindChild("CloseButton");
  ASSERT_NE(close, nullptr);
  Tap(ScreenCentre(close));
  Frames(1);
  EXPECT_EQ(ads->Card(), nullptr);
  // No reward notice stands between the click and the close: closing early earns nothing.
  EXPECT_EQ(notices, (std::vector<std::string>{"clicked", "hidden"}));
  // Another frame passes after the card has gone, and the same tap as before now reaches the
  // button beneath.
  Frames(1);
  Tap(ScreenCentre());
  EXPECT_EQ(taps, 1);
}

}  // namespace
