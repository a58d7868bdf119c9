// The finish screen, the unlock ladder's widget and the prop unlock view as
// the game ships them: the daily rating, the reward paid once whatever is
// tapped, replays, the ladder's fill and its step, the prop view's choice,
// and the coin counter and percentage bar they use.
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "PlayScreenFixture.h"
#include "engine/tween/Tweens.h"
#include "ui/finish/UnlockPropView.h"
#include "ui/widgets/CoinsWidget.h"
#include "ui/widgets/ProgressWidget.h"
#include "ui/widgets/UnlockProgressWidget.h"

namespace {

using view_test::PlayScreenTest;

// Each mark belongs to the rating above it. The values just under 0.6 and 0.99 are the nearest
// smaller floats, so a comparison with a tolerance, or one that rounds first, would fail here.
TEST(FinishRatingTest, AccuracyMarks) {
  struct Case {
    float accuracy;
    FinishView::Rating rating;
  } cases[] = {
      {0.29f, FinishView::Rating::Good},    {0.3f, FinishView::Rating::Great},
      {0.59999996f, FinishView::Rating::Great}, {0.6f, FinishView::Rating::Awesome},
      {0.98f, FinishView::Rating::Awesome}, {0.98999995f, FinishView::Rating::Awesome},
      {0.99f, FinishView::Rating::Perfect}, {1.0f, FinishView::Rating::Perfect},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.accuracy);
    EXPECT_EQ(FinishView::RatingOf(c.accuracy), c.rating);
  }
}

TEST_F(PlayScreenTest, TheDailyRatingAndTheRewardTexts) {
  struct Case {
    float accuracy;
    const char* shown;
    const char* percent;
  } cases[] = {{0.29f, "Good", "29%"}, {0.3f, "Great", "30%"}, {0.6f, "Awesome", "60%"}, {0.99f, "Perfect", "99%"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    FinishView* view = OpenFinish(FinishParams("2026_3_10", true, c.accuracy));
    ASSERT_TRUE(view);
    eng::SceneObject* root = &view->Object();
    // Goes through all four labels, so a rating left on from the template would be caught beside
    // the right one.
    for (const char* rating : {"Good", "Great", "Awesome", "Perfect"}) {
      EXPECT_EQ(Shown(root, rating), std::string(rating) == c.shown) << rating;
    }
    EXPECT_EQ(TextOf(root, "Buttons/AdBtn/Amount"), "100");
    EXPECT_EQ(TextOf(root, "Buttons/NormalBtn/Amount"), "50");
    EXPECT_FALSE(Shown(root, "Panel/UnlockProgress"));
    // The percentage counts up, so it is read once the count has ended.
    RunFor(0.6);
    EXPECT_EQ(TextOf(root, "Panel/Accuracy/Text"), c.percent);
    WindowManagerV2::CloseAllViews(5);
    Frames(1);
  }
}

// The first press that pays settles the reward; later presses add nothing. An advert that was not
// earned pays nothing and leaves the choice open, so Normal still gives its 50 after it. A replay
// restarts the game only if no reward was pressed before it.
TEST_F(PlayScreenTest, TheRewardIsPaidOnceWhateverIsTapped) {
  // The values are used as indexes into the button paths below, so both must keep the same order.
  enum Tap { Ad, Normal, Continue, Replay };
  struct Case {
    const char* title;
    bool daily, taken, earn;
    std::vector<Tap> taps;
    int coins;
    bool flag;
    size_t captures, restarts;
    // True when the reward was taken on an earlier visit: Continue then stands in place of the two
    // reward buttons.
    bool onlyContinue;
  } cases[] = {
      {"double earned", false, false, true, {Ad, Ad, Normal}, 100, true, 0, 0, false},
      {"home twice", false, false, true, {Normal, Normal}, 50, true, 0, 0, false},
      {"double declined, then normal", false, false, false, {Ad, Normal}, 50, true, 0, 0, false},
      {"replay after a reward press", false, false, true, {Normal, Replay}, 50, true, 0, 0, false},
      {"a replay pays nothing", false, true, true, {Continue, Continue}, 0, true, 0, 0, true},
      {"a daily replay captures once", true, true, true, {Continue, Continue}, 0, true, 1, 0, true},
      {"a daily reward captures once", true, false, true, {Normal}, 50, true, 1, 0, false},
      {"replay before any reward", false, false, true, {Replay}, 0, false, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const std::string id = c.daily ? "2026_3_10" : "pic";
    auto& data = DataManager::Instance();
    // The player data outlives a case, so coins and the reward flag are set anew for each.
    data.SetCoins(0);
    data.SetFinishReward(id, c.taken);
    // Decides whether the advert counts as watched to the end, as in the two cases that begin with
    // Ad.
    ads_.earnRewards = c.earn;
    game_.captures.clear();
    ClearSent();
    FinishView* view = OpenFinish(FinishParams(id, c.daily, 0.8f));
    ASSERT_TRUE(view);
    eng::SceneObject* root = &view->Object();
    EXPECT_EQ(Shown(root, "Buttons/ContinueBtn"), c.onlyContinue);
    EXPECT_EQ(Shown(root, "Buttons/AdBtn"), !c.onlyContinue);
    EXPECT_EQ(Shown(root, "Buttons/NormalBtn"), !c.onlyContinue);
    const char* paths[] = {"Buttons/AdBtn", "Buttons/NormalBtn", "Buttons/ContinueBtn", "Buttons/ReplayBtn"};
    for (Tap t : c.taps) {
      // A press can close the screen at once, as a replay does, and the root would then point to a
      // destroyed object.
      if (!WindowManagerV2::GetView("FinishView", 5)) break;
      Press(root, paths[t]);
    }
    RunFor(3.0);  // coins land, 1.5 s, then home
    EXPECT_EQ(data.Coins(), c.coins);
    EXPECT_EQ(data.HasGetFinishReward(id), c.flag);
    EXPECT_EQ(game_.captures.size(), c.captures);
    EXPECT_EQ(Sent("RestartGame").size(), c.restarts);
    EXPECT_FALSE(WindowManagerV2::GetView("FinishView", 5));
    // A mask left open would keep covering the screen after the finish view is gone.
    EXPECT_FALSE(WindowManagerV2::GetView("MaskView", 5));
    WindowManagerV2::CloseAllViews(5);
    Frames(1);
  }
}

// The last set differs from a good one only in 1.0 for 1.0f. A std::any gives its value back only
// as the exact type stored, so a double is not accepted as the accuracy.
TEST_F(PlayScreenTest, BadParametersPayNothingAndOfferContinue) {
  const ViewParams cases[] = {{}, {std::string("pic")}, {std::string(""), 10, false, false, 1.0f},
                              {std::string("pic"), 10, false, false, 1.0}};
  for (const ViewParams& params : cases) {
    DataManager::Instance().SetCoins(0);
    FinishView* view = OpenFinish(params);
    ASSERT_TRUE(view);
    eng::SceneObject* root = &view->Object();
    EXPECT_FALSE(view->ParamsValid());
    EXPECT_TRUE(Shown(root, "Buttons/ContinueBtn"));
    EXPECT_FALSE(Shown(root, "Buttons/NormalBtn"));
    // The reward button is hidden, so the handler is called directly to show that it refuses to
    // pay by itself too.
    view->OnGetReward(false, {});
    Press(root, "Buttons/ContinueBtn");
    RunFor(1.0);
    EXPECT_EQ(DataManager::Instance().Coins(), 0);
    EXPECT_FALSE(WindowManagerV2::GetView("FinishView", 5));
  }
}

TEST_F(PlayScreenTest, ThePlaneIsLoweredOnceAndRaisedOnClose) {
  FinishView* view = OpenFinish(FinishParams("pic"));
  ASSERT_TRUE(view);
  EXPECT_FLOAT_EQ(game_.planeMoved, -20.0f);
  // A view above it comes and goes: the plane stays where it is.
  WindowManagerV2::ShowView("MaskView", {});
  Frames(1);
  // Closes the top view of the layer, which is the mask; the finish view stays open below it.
  WindowManagerV2::CloseView(5);
  Frames(1);
  // A second move would mean that coming back to the top had run the opening steps again.
  EXPECT_EQ(game_.planeMoves, 1);
  WindowManagerV2::CloseAllViews(5);
  Frames(1);
  EXPECT_FLOAT_EQ(game_.planeMoved, 0.0f);
}

// The light stands behind the flipped picture as the camera sees it, sized by
// the board; without a flipped board it stays hidden. It lives in the board's
// world (not under the canvas) and goes with the screen.
TEST_F(PlayScreenTest, TheFinishLightStandsBehindTheFlippedBoard) {
  FinishView* bare = OpenFinish(FinishParams("pic"));
  ASSERT_TRUE(bare);
  // The reference turns empty when the object is destroyed, which is how the end of the light is
  // seen after the screen closes.
  eng::Ref<eng::SceneObject> hidden = bare->FinishLight;
  ASSERT_TRUE(hidden.Get());
  EXPECT_FALSE(hidden->ActiveSelf());
  WindowManagerV2::CloseAllViews(5);
  Frames(1);
  EXPECT_FALSE(hidden.Get()) << "closing the screen takes its light";

  // Camera looking straight down (forward -Y, up +Z); base scale 11.9 by 7.7.
  game_.stage = IPlayScreenGame::FinishStage{{10.0f, 3.0f, 8.0f}, {0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f},
                                             {11.9f, 7.7f, 7.0f}};
  FinishView* view = OpenFinish(FinishParams("pic"));
  ASSERT_TRUE(view);
  eng::SceneObject* light = view->FinishLight.Get();
  ASSERT_TRUE(light);
  EXPECT_TRUE(light->ActiveInHierarchy());
  // With no parent the position below is in world space and is not affected by the canvas.
  EXPECT_EQ(light->GetTransform().Parent(), nullptr);
  const glm::vec3 at = light->GetTransform().Position();
  // From the root at (10, 3, 8), 4 along the camera's forward gives y = 3 - 4 = -1, and 1 along
  // its up gives z = 8 + 1 = 9, while x is unchanged.
  EXPECT_NEAR(at.x, 10.0f, 1e-4f);
  EXPECT_NEAR(at.y, -1.0f, 1e-4f);  // 4 below the root
  EXPECT_NEAR(at.z, 9.0f, 1e-4f);   // 1 up the screen
  // This is 0.38 of the board's width, 11.9 * 0.38 = 4.522. Depth uses the same number and not the
  // board's 7.7, so the light keeps its proportions.
  EXPECT_NEAR(light->GetTransform().LocalScale().x, 4.522f, 1e-3f);
  EXPECT_NEAR(light->GetTransform().LocalScale().z, 4.522f, 1e-3f);
  // Turns the light's own z axis into the world. It points almost straight down, as the camera
  // does, but 5 degrees short of it: -sin(85) is about -0.996.
  const glm::vec3 tilt = light->GetTransform().Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
  EXPECT_NEAR(tilt.y, -std::sin(glm::radians(85.0f)), 1e-4f);
  eng::Ref<eng::SceneObject> shown = light;
  WindowManagerV2::CloseAllViews(5);
  Frames(1);
  EXPECT_FALSE(shown.Get());
}

// Adds an unlock ladder of two steps to the play screen: tweezer 1 at progress 3 and flatiron 2 at
// progress 6. The percentages in the tests are the way covered between one step and the next.
class LadderTest : public PlayScreenTest {
 protected:
  void SetUp() override {
    PlayScreenTest::SetUp();
    UnlockAssetInfo a, b;
    a.asset = {{"tweezer", 1}};
    a.needLevel = 3;
    b.asset = {{"flatiron", 2}};
    b.needLevel = 6;
    DataManager::Instance().SetUnlockAssetInfos({a, b});
  }
  // Finds the view by name each time, so it can be read before the test holds a pointer to it. The
  // finish screen must be open.
  std::string LadderText() {
    eng::SceneObject* view = WindowManagerV2::GetView("FinishView", 5);
    return TextOf(view, "Panel/UnlockProgress/Text");
  }
};

TEST_F(LadderTest, TheFillRunsTowardTheNextStepAndOpensThePropView) {
  struct Case {
    const char* title;
    // The fill counts from the last step to the next. Progress 4 lies between 3 and 6: (4 - 3) / 3
    // is 33%, and the picture just finished makes it (5 - 3) / 3 = 66%. From 5 it reaches 100%,
    // and the prop view opens.
    int progress;
    bool firstBought;
    const char* before;
    const char* after;
    bool opens;
  } cases[] = {
      {"a third of the way to 6", 4, false, "33%", "66%", false},
      {"the last picture of the step", 5, false, "66%", "100%", true},
      {"the step at 3 bought in the shop", 1, true, "0%", "33%", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    auto& data = DataManager::Instance();
    data.SetUnlockProgress(c.progress);
    // Without clearing this the picture would count as already rewarded from the second case on,
    // and progress would stand still.
    data.SetFinishUnlockReward("pic", false);
    if (c.firstBought) data.UnlockProp(EProp::Tweezer, 1);
    ViewParams opened;
    // Records what the prop view was opened with. The listener refers to a variable of this loop,
    // so it has to be removed before the case ends.
    const int watch = WindowManagerV2::AddShowListener([&opened](const std::string& name, int, const ViewParams& p) {
      if (name == "UnlockPropView") opened = p;
    });
    // Read before the fill's first frame.
    ASSERT_TRUE(WindowManagerV2::ShowView("FinishView", FinishParams("pic")));
    EXPECT_EQ(LadderText(), c.before);
    RunFor(0.6);
    EXPECT_EQ(LadderText(), c.after);
    EXPECT_EQ(data.UnlockProgress(), (c.firstBought ? 3 : c.progress) + 1);
    EXPECT_TRUE(data.HasGetFinishUnlockReward("pic"));
    // Checks the size before the entries are read, and also that nothing was opened in the cases
    // that fall short of 100%.
    ASSERT_EQ(opened.size(), c.opens ? 3u : 0u);
    if (c.opens) {
      EXPECT_EQ(std::any_cast<EProp>(opened[0]), EProp::Flatiron);
      EXPECT_EQ(std::any_cast<int>(opened[1]), 2);
      EXPECT_EQ(std::any_cast<int>(opened[2]), 6);
      EXPECT_TRUE(WindowManagerV2::GetView("UnlockPropView", 5));
    }
    WindowManagerV2::RemoveShowListener(watch);
    // Opening it again for the same picture shows the progress without counting it.
    WindowManagerV2::CloseAllViews(5);
    Frames(1);
    // Taken after the first visit, so a second count for the same picture would show as one more.
    const int counted = data.UnlockProgress();
    ASSERT_TRUE(OpenFinish(FinishParams("pic")));
    RunFor(0.6);
    EXPECT_EQ(data.UnlockProgress(), counted);
    WindowManagerV2::CloseAllViews(5);
    Frames(1);
  }
}

TEST_F(LadderTest, AllStepsPassedOrNoLadderHidesTheWidget) {
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass ? "empty ladder" : "all passed");
    if (pass) DataManager::Instance().SetUnlockAssetInfos({});
    // In the first pass 6 is the last step's level, so nothing is left to fill. In the second
    // there are no steps at all. Neither adds to the progress.
    DataManager::Instance().SetUnlockProgress(6);
    FinishView* view = OpenFinish(FinishParams("pic"));
    ASSERT_TRUE(view);
    EXPECT_FALSE(Shown(&view->Object(), "Panel/UnlockProgress"));
    EXPECT_EQ(DataManager::Instance().UnlockProgress(), 6);
    WindowManagerV2::CloseAllViews(5);
    Frames(1);
  }
  UnlockAssetInfo unknown;
  // A name that is no known prop falls back to the tweezer kind with id 0, not the 4 given with
  // it.
  unknown.asset = {{"hat", 4}};
  EXPECT_EQ(UnlockProgressWidget::KindOf(unknown), EProp::Tweezer);
  EXPECT_EQ(UnlockProgressWidget::IdOf(unknown), 0);
}

TEST_F(PlayScreenTest, ThePropViewUnlocksForAnAdvertOrSkips) {
  struct Case {
    EProp kind;
    REWARDED_PLACE place;
    const char* message;
  } cases[] = {
      {EProp::Tweezer, REWARDED_PLACE::UnlockTweezer, nullptr},
      {EProp::Flatiron, REWARDED_PLACE::UnlockFlatiron, nullptr},
      {EProp::Theme, REWARDED_PLACE::UnlockTheme, "UpdateTheme"},
      {EProp::Box, REWARDED_PLACE::UnlockBox, "UpdateBg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    // Watching comes first, so the prop is already unlocked when skipping is tried. That pass
    // therefore checks only the closing and the logged choice.
    for (bool watch : {true, false}) {
      ClearSent();
      analytics_.events.clear();
      ads_.rewarded.clear();
      auto& data = DataManager::Instance();
      // The parameters are the kind, the prop's id and the level of its step, in the order the
      // ladder passes them.
      eng::SceneObject* view = WindowManagerV2::ShowView("UnlockPropView", {c.kind, 2, 6});
      ASSERT_TRUE(view);
      Frames(1);
      Press(view, watch ? "Panel/WatchButton" : "Panel/CloseButton");
      Frames(1);
      EXPECT_FALSE(WindowManagerV2::GetView("UnlockPropView", 5));
      // The level appears in the logged event but the prop's id does not.
      const std::string choice = std::to_string(static_cast<int>(c.kind)) + " 6 " + (watch ? "keep" : "skip");
      EXPECT_EQ(analytics_.events, (std::vector<std::string>{"UnlockChoose " + choice}));
      if (watch) {
        EXPECT_EQ(ads_.rewarded, (std::vector<REWARDED_PLACE>{c.place}));
        EXPECT_TRUE(data.IsPropUnlock(c.kind, 2));
        // Indexed by the kind's number, so the entries must stand in the order of EProp. Unlocking
        // also puts the prop in use, hence the 2.
        const int inUse[] = {data.CurrentTweezerId(), data.CurrentFlatironId(), data.CurrentThemeId(), data.CurrentBoxId()};
        EXPECT_EQ(inUse[static_cast<int>(c.kind)], 2);
        // Themes and boxes each announce themselves with their own message. The other two kinds
        // send neither.
        EXPECT_EQ(Sent("UpdateTheme").size(), c.message && std::string(c.message) == "UpdateTheme" ? 1u : 0u);
        EXPECT_EQ(Sent("UpdateBg").size(), c.message && std::string(c.message) == "UpdateBg" ? 1u : 0u);
      }
    }
  }
}

TEST_F(PlayScreenTest, TheCoinCounterHoldsThroughAChangeAndSyncCountsUp) {
  DataManager::Instance().SetCoins(120);
  FinishView* view = OpenFinish(FinishParams("pic"));
  ASSERT_TRUE(view);
  CoinsWidget* coins = view->coinsWidget.Get();
  ASSERT_TRUE(coins);
  coins->Load({});
  // Loading a second time must not subscribe again, or each change would be handled twice.
  coins->Load({});
  EXPECT_EQ(eng::MessageBus::Get().SubscriberCount("CoinsChange"), 1u);
  EXPECT_EQ(coins->ShownText(), "120");
  // From here the counter ignores changes, so the old amount can stay on screen until the reward
  // has been shown. The data already says 170.
  coins->Keep();
  DataManager::Instance().SetCoins(170);
  RunFor(1.2);
  EXPECT_EQ(coins->ShownText(), "120");
  coins->Sync();
  EXPECT_EQ(coins->ShownText(), "170");  // the end at once, then the count runs up
  RunFor(1.2);
  EXPECT_EQ(coins->ShownText(), "170");
  // Not held: a change counts at once.
  DataManager::Instance().SetCoins(20);
  // Sync also ended the hold, so this change shows without another call.
  RunFor(1.2);
  EXPECT_EQ(coins->ShownText(), "20");
}

TEST_F(PlayScreenTest, TheBarShowsTheWholePercent) {
  eng::SceneObject* obj = eng::SceneObject::Create("Bar");
  auto* bar = eng::SceneObject::Create("Fill", obj)->AddComponent<eng::UiRect>();
  // This is the width of the filled bar, so it must be set before Load works out its share of it.
  bar->SetSizeDelta({500, 40});
  auto* text = eng::SceneObject::Create("Text", obj)->AddComponent<eng::UiText>();
  auto* widget = obj->AddComponent<ProgressWidget>();
  widget->m_ProgressImgRect = bar;
  widget->m_ProgressTxt = text;
  widget->Load({0.876f});
  // The bar does not start from empty: before any time has passed it stands at 10% and then runs
  // up.
  EXPECT_EQ(text->Text(), "10%");
  RunFor(0.6);
  // The text cuts 87.6 down to 87 and does not round to 88. The bar itself uses the exact share,
  // 500 * 0.876 = 438, where 87% would give 435. Its height is left alone.
  EXPECT_EQ(text->Text(), "87%");
  EXPECT_NEAR(bar->SizeDelta().x, 438.0f, 0.01f);
  EXPECT_FLOAT_EQ(bar->SizeDelta().y, 40.0f);
}

}  // namespace
