// The play screen as the game ships it, fed the board's messages over the bus:
// the palette and its one send per tap, the daily done button, the guide's
// steps, the progress ring on the fake clock, the banner layout and leaving.
#include "PlayScreenFixture.h"
#include "core/settings/LocalSetting.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "ui/play/ColorToggle.h"
#include "ui/play/RingProcess.h"

namespace {

using ProtobufData::PColor;
using view_test::PlayScreenTest;

const PColor kRed{0.9f, 0.1f, 0.1f, 1.0f};
const PColor kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// Half transparent on purpose: the icon must come out with alpha 1, which an opaque input could
// not show.
const PColor kBlue{0.1f, 0.3f, 0.9f, 0.5f};

TEST_F(PlayScreenTest, ThePaletteShowsTheGroupsColoursAndATapSendsOnce) {
  GameView* view = OpenPlay();
  ASSERT_TRUE(view);
  // Three colours with 3, 4 and 0 tiles: the last one still gets an entry and an index, so later
  // indices do not shift when a colour is empty.
  RefreshToggle({kRed, kWhite, kBlue}, {{0, 3}, {1, 4}, {2, 0}});
  ASSERT_EQ(view->colorToggles.size(), 3u);
  EXPECT_EQ(view->colorList, (std::vector<int>{0, 1, 2}));
  // White is softened, every icon opaque; a colour without tiles has a hidden entry.
  EXPECT_EQ(view->colorToggles[1]->Icon->Color(), glm::vec4(0.95f, 0.95f, 0.95f, 1.0f));
  EXPECT_EQ(view->colorToggles[2]->Icon->Color(), glm::vec4(0.1f, 0.3f, 0.9f, 1.0f));
  EXPECT_FLOAT_EQ(view->colorToggles[2]->IconLight->Color().a, 0.45f);
  EXPECT_FALSE(view->colorToggles[2]->Object().ActiveSelf());
  // The first colour is selected for the tweezer.
  EXPECT_EQ(Sent("SetCurrentColorIndex"), (std::vector<int>{0}));
  EXPECT_EQ(view->CurrentColorToggle(), view->colorToggles[0]);
  EXPECT_EQ(game_.selectedEntries, (std::vector<int>{0}));

  // Drops the send made by the automatic first selection, so the tap's own messages are counted
  // from zero.
  ClearSent();
  RunFor(0.3);  // the palette has faded in
  Tap(ScreenCentre(&view->colorToggles[1]->Object()));
  EXPECT_EQ(Sent("SetCurrentColorIndex"), (std::vector<int>{1}));
  EXPECT_EQ(Sent("StopTips").size(), 1u);
  EXPECT_EQ(view->CurrentColorToggle(), view->colorToggles[1]);
  // The board's echo re-selects without a second send; an unknown colour is ignored.
  eng::MessageBus::Get().Send<int>("UpdateColorToggle", 1);
  // There is no colour 9 in a palette of three. The checks below cover both this message and the
  // echo before it: the counts stay at one.
  eng::MessageBus::Get().Send<int>("UpdateColorToggle", 9);
  EXPECT_EQ(Sent("SetCurrentColorIndex"), (std::vector<int>{1}));
  EXPECT_EQ(Sent("StopTips").size(), 1u);

  // A finished colour that is not the selected one changes nothing; the selected one is masked.
  eng::MessageBus::Get().Send<int, bool>("HideColorToggle", 0, false);
  EXPECT_FALSE(view->colorToggles[0]->Mask->ActiveSelf());
  eng::MessageBus::Get().Send<int, bool>("HideColorToggle", 1, true);
  // The finished colour is masked and its toggle goes off as well, so it no longer stands as the
  // chosen one.
  EXPECT_TRUE(view->colorToggles[1]->Mask->ActiveSelf());
  EXPECT_FALSE(view->colorToggles[1]->Toggle->IsOn());

  // The container is fetched before the palette is cleared, so that its child count can be read
  // after the entries are gone. Both the list and the scene objects must be empty.
  eng::SceneObject* content = view->Rect.Get();
  eng::MessageBus::Get().Send("ClearToggles");
  Frames(1);
  EXPECT_TRUE(view->colorToggles.empty());
  EXPECT_EQ(content->ChildCount(), 0u);
}

// The button needs strictly more than half of the beads over all colours together: 2 + 3 of 10 is
// exactly half and leaves it asleep, 2 + 4 of 10 wakes it. With no beads at all it stays asleep.
TEST_F(PlayScreenTest, TheDoneButtonWakesAboveHalfOfAllBeadsAndCountsTurnRedOver) {
  struct Case {
    const char* title;
    std::map<int, int> tiles;
    std::vector<std::pair<int, int>> counts;  // colour, beads placed
    bool active;
  } cases[] = {
      {"5 of 10", {{0, 4}, {1, 6}}, {{0, 2}, {1, 3}}, false},
      {"6 of 10", {{0, 4}, {1, 6}}, {{0, 2}, {1, 4}}, true},
      {"0 of 0", {{0, 0}}, {{0, 0}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // The daily mode is needed here, because the done buttons sit in the panel that a gallery
    // picture does not show.
    GameView* view = OpenPlay(true);
    ASSERT_TRUE(view);
    eng::SceneObject* root = &view->Object();
    RefreshToggle({kRed, kBlue}, c.tiles);
    for (const auto& [color, n] : c.counts) eng::MessageBus::Get().Send<int, int>("UpdateToggleProgress", color, n);
    EXPECT_EQ(Shown(root, "CustomPanel/DoneButton"), c.active);
    EXPECT_EQ(Shown(root, "CustomPanel/DoneDefaultButton"), !c.active);
    // Each case starts on a fresh screen; otherwise the progress of the previous case would still
    // count.
    WindowManagerV2::CloseAllViews(5);
    Frames(1);
  }

  GameView* view = OpenPlay(true);
  RefreshToggle({kRed}, {{0, 4}});
  ColorToggle* entry = view->colorToggles[0];
  EXPECT_TRUE(entry->customProgressView->ActiveSelf());
  eng::MessageBus::Get().Send<int, int>("UpdateToggleProgress", 0, 4);
  EXPECT_EQ(entry->customProgressText->Text(), "4/4");
  // A count equal to the total is not yet over: 4/4 has no outline. One bead more, 5/4, turns the
  // text red and gives it an outline.
  EXPECT_EQ(entry->customProgressText->OutlineWidth(), 0);
  eng::MessageBus::Get().Send<int, int>("UpdateToggleProgress", 0, 5);
  EXPECT_EQ(entry->customProgressText->Text(), "5/4");
  EXPECT_EQ(entry->customProgressText->Color(), glm::vec4(0.898f, 0.282f, 0.302f, 1.0f));
  EXPECT_GT(entry->customProgressText->OutlineWidth(), 0);
}

TEST_F(PlayScreenTest, TheGuideStepsOnlyForward) {
  GameView* view = OpenPlay(true, true);
  ASSERT_TRUE(view);
  eng::SceneObject* root = &view->Object();
  EXPECT_EQ(view->guideStep, 1);
  EXPECT_FALSE(Shown(root, "TopBar/HomeButton"));
  // Keeps the guide's own events in order, by testing that the name starts with the prefix. Other
  // events of the screen do not disturb the counts.
  auto guideSteps = [this] {
    std::vector<std::string> steps;
    for (const auto& e : analytics_.events)
      if (e.rfind("DailyGuideStep", 0) == 0) steps.push_back(e);
    return steps;
  };
  enum Input { SwitchTap, PreviewTap, Skip, Guide2, Guide6, WaitOneSecond };
  // The expected values describe the state after the input. The events column is cumulative over
  // the whole run, so an ignored input repeats the number of the row before; placing is compared
  // with isEdit.
  struct Row {
    const char* title;
    Input input;
    int step;
    size_t events;
    bool placing;
  } rows[] = {
      {"a switch tap at 1 is ignored", SwitchTap, 1, 0, true},
      {"a preview tap at 1 is ignored", PreviewTap, 1, 0, true},
      {"skip at 1 places the guide cells", Skip, 2, 1, true},
      {"GuideStep 6 at 2 is ignored", Guide6, 2, 1, true},
      {"the preview tap at 2", PreviewTap, 3, 2, true},
      {"a switch tap at 3 is ignored", SwitchTap, 3, 2, true},
      {"3 waits one second", WaitOneSecond, 4, 2, true},
      {"the switch at 4 sets remove mode", SwitchTap, 5, 3, false},
      {"GuideStep 6 at 5", Guide6, 6, 4, false},
      {"the switch at 6 sets place mode and ends", SwitchTap, 7, 5, true},
  };
  // The rows are one continuous run on one screen, so their order matters: each starts in the step
  // the row before ended in.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.title);
    // A press sooner than this could be swallowed by the debounce, and an ignored tap would then
    // pass for the wrong reason. The wait also counts towards step 3: the switch tap there comes
    // after 0.6 s, still within the second, and the next row adds 0.6 + 0.45 s to get past it.
    RunFor(0.6);  // past the buttons' click debounce
    switch (r.input) {
      case SwitchTap: Press(root, "SwitchPanel/ModeSwitchButton"); break;
      case PreviewTap: Press(root, "CustomPanel/PreviewView"); break;
      case Skip: Press(root, "TopBar/SkipButton"); break;
      case Guide2: eng::MessageBus::Get().Send<int>("GuideStep", 2); break;
      case Guide6: eng::MessageBus::Get().Send<int>("GuideStep", 6); break;
      case WaitOneSecond: RunFor(0.45); break;  // with the debounce wait, one second in step 3
    }
    EXPECT_EQ(view->guideStep, r.step);
    EXPECT_EQ(guideSteps().size(), r.events);
    EXPECT_EQ(view->isEdit, r.placing);
  }
  // The cells were placed once and the removal tip was asked for once, although several inputs in
  // between were ignored.
  EXPECT_EQ(game_.autoLocates, 1);
  EXPECT_EQ(game_.removeTips, 1);
  EXPECT_EQ(guideSteps(), (std::vector<std::string>{"DailyGuideStep1", "DailyGuideStep2", "DailyGuideStep3",
                                                    "DailyGuideStep4", "DailyGuideStep5"}));
  EXPECT_TRUE(Shown(root, "TopBar/HomeButton"));
  EXPECT_FALSE(Shown(root, "TopBar/SkipButton"));
  EXPECT_FALSE(view->isCustomGuide);
  // Skip after the guide does nothing.
  view->OnSkip();
  // Still one: the call on the ended guide has not placed the cells a second time.
  EXPECT_EQ(game_.autoLocates, 1);
}

TEST_F(PlayScreenTest, TheRingFillsByItsCurveAndEndsAfter101Ticks) {
  GameView* view = OpenPlay(true);
  ASSERT_TRUE(view);
  auto* ring = view->progressView->GetComponent<RingProcess>();
  ASSERT_TRUE(ring);
  EXPECT_EQ(ring->TickIntervalMs(), 1);  // not started yet
  // A curve that is full at half time, so fill and count part ways.
  ring->aniCurve = std::make_shared<eng::EaseCurve>(std::vector<eng::CurveKey>{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 1, 0, 0}});
  // Taken before the ring is started, so the measured time includes the first tick.
  const double start = eng::Clock::Get().Time();
  eng::MessageBus::Get().Send("ShowCustomProgress");
  EXPECT_TRUE(view->progressView->ActiveSelf());
  // From here a tick takes 5 ms, so 101 ticks last 0.505 s. A frame of the fake clock is longer
  // than three ticks, so several of them fall into one frame.
  EXPECT_EQ(ring->TickIntervalMs(), 5);
  double endedAt = -1;
  bool sawHalf = false;
  // The one-second bound keeps the loop finite if the end notice never comes; endedAt then stays
  // -1 and the lower bound below fails.
  while (eng::Clock::Get().Time() - start < 1.0 && endedAt < 0) {
    Frames(1);
    // The count may jump past 50 between two frames. The curve is flat at 1 from half time on, so
    // the expected fill is the same for 50 or a little more, while count / 100 would give about a
    // half.
    if (ring->currentAmount >= 50 && !sawHalf) {
      sawHalf = true;
      EXPECT_FLOAT_EQ(ring->_image->FillAmount(), 1.0f);  // by the curve, not count / 100
    }
    if (!Sent("hideCustomProgress").empty()) endedAt = eng::Clock::Get().Time() - start;
  }
  EXPECT_TRUE(sawHalf);
  EXPECT_GE(endedAt, 0.505);
  // Two frames of tolerance, about 33 ms, because the end can be noticed no sooner than at the
  // next frame.
  EXPECT_LT(endedAt, 0.505 + 2.0 / 60.0);
  EXPECT_EQ(Sent("hideCustomProgress").size(), 1u);
  EXPECT_FALSE(ring->Running());
  EXPECT_EQ(ring->currentAmount, 0);
  // The tweezer's own notice while the ring fades changes nothing; then the ring is hidden.
  eng::MessageBus::Get().Send("hideCustomProgress");
  RunFor(0.3);
  // The second notice neither restarts the ring nor keeps it visible: 0.3 s later it is hidden.
  EXPECT_FALSE(view->progressView->ActiveSelf());
}

TEST_F(PlayScreenTest, TheBottomPanelMakesRoomForTheBanner) {
  struct Case {
    glm::ivec2 screen;
    float plain, banner;
  } cases[] = {{{1080, 1440}, 486, 594}, {{1080, 1920}, 450, 550}};
  // A banner unit must be set before the screen opens; the fixture's default is an empty one.
  // TearDown clears it again.
  Global::SetBottomBannerAdUnitId("banner-unit");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen.y);
    // The size is set before the view is opened, since the panel's height depends on it: 486 on
    // the shorter screen and 450 on the taller one, without a banner.
    eng::RenderSystem::Get().SetScreenSize(c.screen);
    // The fake's counters run on over both cases, so each case compares with the value at its
    // start.
    const int shows = ads_.bannerShows;
    GameView* view = OpenPlay();
    ASSERT_TRUE(view);
    EXPECT_EQ(ads_.bannerShows, shows + 1);
    auto* panel = view->BottomImage->Object().Parent()->GetComponent<eng::UiRect>();
    EXPECT_FLOAT_EQ(panel->SizeDelta().y, c.plain);
    EXPECT_FLOAT_EQ(panel->SizeDelta().x, 1242.0f);
    auto* switchPanel = view->ModeSwitchButton->Object().Parent()->GetComponent<eng::UiRect>();
    // The switch panel sits 135 above the top of the bottom panel and has to move with it: 486 +
    // 135 = 621 before the banner, 594 + 135 = 729 with it.
    EXPECT_FLOAT_EQ(switchPanel->AnchoredPosition().y, c.plain + 135.0f);
    ASSERT_TRUE(ads_.bannerLoaded);
    // Plays the advert side reporting that the banner has loaded. The panel grows within this
    // call; no frame is run before the checks.
    ads_.bannerLoaded();
    EXPECT_FLOAT_EQ(panel->SizeDelta().y, c.banner);
    EXPECT_FLOAT_EQ(switchPanel->AnchoredPosition().y, c.banner + 135.0f);
    const int hides = ads_.bannerHides;
    WindowManagerV2::CloseAllViews(5);
    Frames(1);
    EXPECT_EQ(ads_.bannerHides, hides + 1);
    EXPECT_FALSE(ads_.bannerLoaded);  // the notice is dropped with the screen
  }
}

TEST_F(PlayScreenTest, BackLeavesOnlyWhenAllowedAndEndsTheGame) {
  struct Case {
    const char* title;
    bool rewardTaken, ironing;
    std::string event;
  } cases[] = {
      {"placing beads", false, false, "ClickBack pic beads"},
      {"ironing", false, true, "ClickBack pic iron"},
      {"a replay", true, false, "ReplayBack pic"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // The fakes live for the whole test, so events and closes are reset for each case.
    analytics_.events.clear();
    game_.closes = 0;
    game_.ironing = c.ironing;
    // The finish reward decides whether this is a first play or a replay. The flag is written in
    // each case, also when false, so nothing carries over.
    DataManager::Instance().SetFinishReward("pic", c.rewardTaken);
    GameView* view = OpenPlay();
    ASSERT_TRUE(view);
    eng::SceneObject* root = &view->Object();
    // The back button asks first: the dialog's Home button leaves.
    auto leaveByDialog = [&] {
      Press(root, "TopBar/HomeButton");
      Frames(1);
      eng::SceneObject* dialog = WindowManagerV2::GetView("HomeDialog", WindowManagerV2::PopUpWindowDistance);
      // An assertion that fails here leaves the lambda and not the test, so the checks after the
      // call still run.
      ASSERT_TRUE(dialog);
      EXPECT_TRUE(WindowManagerV2::GetView("GameView", 5));
      Press(dialog, "Panel/HomeButton");
      Frames(1);
      EXPECT_FALSE(WindowManagerV2::GetView("HomeDialog", WindowManagerV2::PopUpWindowDistance));
    };
    // While leaving is not allowed the dialog itself still closes, but the play screen stays open
    // and no event is logged.
    DataManager::TempGameData.CanBackFromGame = false;
    leaveByDialog();
    EXPECT_TRUE(WindowManagerV2::GetView("GameView", 5));
    EXPECT_TRUE(analytics_.events.empty());

    DataManager::TempGameData.CanBackFromGame = true;
    RunFor(0.6);  // past the button's click debounce
    leaveByDialog();
    EXPECT_FALSE(WindowManagerV2::GetView("GameView", 5));
    EXPECT_EQ(analytics_.events, (std::vector<std::string>{c.event}));
    EXPECT_EQ(game_.closes, 1);
    // A closed screen must not hear the bus any more, or the next board message would reach a view
    // that is gone.
    EXPECT_EQ(eng::MessageBus::Get().SubscriberCount("RefreshToggle"), 0u);
    EXPECT_EQ(eng::MessageBus::Get().SubscriberCount("GuideStep"), 0u);
  }
}

TEST_F(PlayScreenTest, WrongParametersPlayAsAGalleryPicture) {
  // Nothing, three values of the wrong type, a list one short, and a list whose first value is
  // wrong. The last two show that the parameters are taken together or not at all: their valid url
  // is dropped too.
  const ViewParams cases[] = {{}, {1, 2, 3}, {true, std::string("u")}, {std::string("x"), std::string("u"), true}};
  for (const ViewParams& params : cases) {
    eng::SceneObject* obj = WindowManagerV2::ShowView("GameView", params);
    ASSERT_TRUE(obj);
    Frames(1);
    auto* view = obj->GetComponent<GameView>();
    EXPECT_FALSE(view->isCustom);
    EXPECT_EQ(view->iconUrl, "");
    EXPECT_FALSE(view->isCustomGuide);
    EXPECT_TRUE(Shown(obj, "Bottom/NormalPanel"));
    EXPECT_FALSE(Shown(obj, "CustomPanel"));
    WindowManagerV2::CloseAllViews(5);
    Frames(1);
  }
}

}  // namespace

// Once per installation: after 7 s of play on the fake clock (60 frames a
// second) the frame rate goes out once and the record is kept; a later play
// screen, or one over a kept record, sends nothing.
TEST_F(PlayScreenTest, TheFrameRateIsRecordedOnceAfterSevenSeconds) {
  auto fpsEvents = [this] {
    std::vector<std::string> out;
    for (const auto& e : analytics_.events) {
      if (e.rfind("RecordFPS", 0) == 0) out.push_back(e);
    }
    return out;
  };
  ASSERT_TRUE(OpenPlay());
  // Just short of the seven seconds, even with the frame that OpenPlay has run; the next 0.3 s
  // carry it past them.
  RunFor(6.9);
  EXPECT_TRUE(fpsEvents().empty());
  EXPECT_FALSE(LocalSetting::Has(GameView::kRecordedFpsKey));
  RunFor(0.3);
  const std::vector<std::string> sent = fpsEvents();
  ASSERT_EQ(sent.size(), 1u);
  // Truncated: just past 7 s a steady 60 frames a second may read 59.
  EXPECT_TRUE(sent[0] == "RecordFPS 60" || sent[0] == "RecordFPS 59") << sent[0];
  EXPECT_TRUE(LocalSetting::GetBool(GameView::kRecordedFpsKey, false));
  // Another eight seconds on the same screen would be enough for a second record, and so would the
  // eight on the new screen below. The count stays at one for both.
  RunFor(8.0);
  WindowManagerV2::CloseAllViews(5);
  Frames(1);
  ASSERT_TRUE(OpenPlay());
  RunFor(8.0);
  EXPECT_EQ(fpsEvents().size(), 1u);
}
