// The start-a-picture flow: the start event by picture, the interstitial a
// locked advert picture plays first, the loading dialog and its cancel, the
// play screen no earlier than the bead game's minimum load time, the recent
// game, the shader detail levels set once per process.
#include "HomeFixture.h"

#include "core/config/Env.h"
#include "core/config/Global.h"
#include "engine/net/HttpTransport.h"
#include "tools/testsupport/LoopbackCdn.h"
#include "ui/dialogs/LoadingDialog.h"

namespace home_test {
namespace {

// Puts the board scene under the home fixture before each test, because the flow ends in a play
// screen and a current game, which the tests read back through WindowManagerV2 and GameMgr.
class LoadingViewTest : public HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    BuildBoardScene();
  }
  // Calls the cancel handler directly instead of tapping the button. ASSERT_TRUE leaves this
  // helper alone: with no dialog open the test is marked failed, but the caller runs on.
  static void Cancel() {
    eng::SceneObject* dialog = WindowManagerV2::GetView(LoadingView::kDialogName, -1);
    ASSERT_TRUE(dialog);
    dialog->GetComponent<LoadingDialog>()->PanelDialog()->OnBtnCancelClick();
  }
  // Works on a clone so that the daily marks stay off the record Picture hands out. The metaId is
  // kept, so one picture can stand in several slots.
  static GameAssetInfoPtr Daily(const std::string& metaId, const std::string& slot) {
    auto p = Picture(metaId)->clone();
    p->isCustom = true;
    p->customId = slot;
    return p;
  }
};

TEST_F(LoadingViewTest, TheStartEventFollowsThePictureAndItsCollectedReward) {
  DataManager::Instance().SetFinishReward("heart0101", true);
  DataManager::Instance().SetFinishReward("2026_3_2", true);
  struct Case {
    GameAssetInfoPtr picture;
    std::string event;
  };
  // The last two cases share bee0316 and differ in the slot id alone. The reward stored under
  // 2026_3_2 must therefore be looked up by customId, not by metaId.
  const Case cases[] = {
      {Picture("cat0112"), "StartGame"},
      {Picture("heart0101"), "ReplayGame heart0101"},
      {Daily("bee0316", "2026_3_1"), "DailyModStart"},
      // A daily slot whose reward was collected replays under the slot's id.
      {Daily("bee0316", "2026_3_2"), "ReplayGame 2026_3_2"},
  };
  for (const Case& c : cases) {
    // Cleared for each case because the check compares the whole list: a second event fails it as
    // much as a wrong one.
    analytics.events.clear();
    LoadingView::GotoGame(c.picture);
    EXPECT_EQ(analytics.events, std::vector<std::string>{c.event}) << c.picture->metaId;
    Frames(2);
    Cancel();
    Frames(1);
    // The flow has to be over before the next case, since a start made during a running flow can
    // be ignored.
    EXPECT_FALSE(LoadingView::IsBusy());
  }
}

TEST_F(LoadingViewTest, ALockedAdvertPicturePlaysBeginPaintingBeforeTheDialogAndNotOnceUnlocked) {
  const GameAssetInfoPtr castle = Picture("castle1231");
  ASSERT_EQ(castle->type, "ad");
  LoadingView::GotoGame(castle);
  EXPECT_EQ(ads.BeginPaintings(), 1);
  // No frame has run since GotoGame, so the advert is asked for within the call itself while the
  // dialog waits for a later frame.
  EXPECT_FALSE(Open(LoadingView::kDialogName, -1));
  // A second start while the advert plays is ignored.
  LoadingView::GotoGame(Picture("cat0112"));
  Frames(3);
  EXPECT_TRUE(Open(LoadingView::kDialogName, -1));
  // Two starts were made but one event is logged: the ignored start leaves no trace in the
  // analytics.
  EXPECT_EQ(analytics.events.size(), 1u);
  Cancel();
  Frames(1);

  DataManager::Instance().AdUnlockGamePlay("castle1231");
  LoadingView::GotoGame(castle);
  Frames(2);
  // The counter runs on through the test, so a value still at 1 means the second start of
  // castle1231 asked for no interstitial.
  EXPECT_EQ(ads.BeginPaintings(), 1);
  EXPECT_TRUE(Open(LoadingView::kDialogName, -1));
  EXPECT_EQ(ads.interstitials.size(), 1u);
}

TEST_F(LoadingViewTest, ThePlayScreenOpensNoEarlierThanTheMinimumLoadTimeEvenWhenCached) {
  // With the bitmap's image at hand, a delay before the play screen cannot come from a download,
  // which leaves the minimum load time to account for it.
  CacheImages({Picture("cat0112")});
  for (const std::string id : {"dotturtle1220", "cat0112"}) {
    const GameAssetInfoPtr p = Picture(id);
    const double start = eng::Clock::Get().Time();
    LoadingView::GotoGame(p);
    // The vector picture never waits on an image: its address is not even asked for.
    ASSERT_TRUE(RunUntilTrue([] { return Open(LoadingView::kGameViewName, 5); })) << id;
    // The slack of 1e-6 absorbs floating-point rounding in the time difference.
    EXPECT_GE(eng::Clock::Get().Time() - start, BeadColorGame::maxLoadTime - 1e-6) << id;
    EXPECT_FALSE(Open(LoadingView::kDialogName, -1)) << id;
    EXPECT_TRUE(GameMgr::Instance().GetCurrentGame()) << id;
    GameAssetInfo recent;
    ASSERT_TRUE(LocalSetting::TryGetObject(LoadingView::kRecentGame, recent));
    EXPECT_EQ(recent.metaId, id);
    // Both the screen and the game are closed, so that the checks for the second picture cannot
    // pass on what the first one left behind.
    WindowManagerV2::CloseView(5);
    GameMgr::Instance().Close();
    Frames(1);
  }
}

TEST_F(LoadingViewTest, ADailyPictureIsNotKeptAsTheRecentGame) {
  // Seeded with another picture so that an overwritten record and an untouched one read
  // differently.
  LocalSetting::SetObject(LoadingView::kRecentGame, *Picture("cat0112"));
  auto daily = Daily("dotturtle1220", "2026_3_1");
  LoadingView::GotoGame(daily);
  ASSERT_TRUE(RunUntilTrue([] { return Open(LoadingView::kGameViewName, 5); }));
  GameAssetInfo recent;
  ASSERT_TRUE(LocalSetting::TryGetObject(LoadingView::kRecentGame, recent));
  EXPECT_EQ(recent.metaId, "cat0112");
}

TEST_F(LoadingViewTest, CancelWhileThePoolsPreloadLeavesNoGameAndNoPlayScreen) {
  // Without the pool in the registry the flow stays in its preload step, so the cancel below lands
  // there and not later.
  eng::ServiceRegistry::Unregister<IBoardPool>(&pool);
  LoadingView::GotoGame(Picture("dotturtle1220"));
  Frames(5);
  EXPECT_TRUE(Open(LoadingView::kDialogName, -1));
  Cancel();
  Frames(1);
  EXPECT_FALSE(Open(LoadingView::kDialogName, -1));
  EXPECT_FALSE(LoadingView::IsBusy());
  // With the pool back, a flow that had survived the cancel could go on, and the 150 frames give
  // it the time to show itself.
  eng::ServiceRegistry::Register<IBoardPool>(&pool);
  Frames(150);
  EXPECT_FALSE(Open(LoadingView::kGameViewName, 5));
  EXPECT_EQ(GameMgr::Instance().GetCurrentGame(), nullptr);
}

TEST_F(LoadingViewTest, ABitmapTheImageCacheGivesUpOnEndsTheFlowWithAMessage) {
  testsupport::LoopbackCdn cdn((view_test::fs::path(PIXOLET_SOURCE_DIR) / "content/cdn").string());
  ASSERT_TRUE(cdn.Start());
  cdn.SetFault("img/cat0112.png", testsupport::LoopbackCdn::Fault::NotFound);
  auto p = Picture("cat0112")->clone();
  // The address is set on the clone, so the download goes to the loopback server while the
  // catalogue record keeps its own.
  p->imageURL = cdn.BaseUrl() + "img/cat0112.png";
  LoadingView::GotoGame(p);
  bool ended = false;
  // Each round lets the transport's real work settle and then runs a frame for the game side to
  // act on the result. The bound turns a flow that never ends into a failed assertion instead of a
  // hang.
  for (int i = 0; i < 9000 && !ended; ++i) {
    eng::HttpTransport::Get().WaitIdle(1.0);
    Frames(1);
    ended = !LoadingView::IsBusy();
  }
  ASSERT_TRUE(ended);
  // Every try reached the server once: neither fewer requests than the limit nor an extra one
  // after giving up.
  EXPECT_EQ(cdn.Hits("img/cat0112.png"), AsyncImageDownload::kMaxTries);
  EXPECT_FALSE(Open(LoadingView::kDialogName, -1));
  EXPECT_TRUE(Open("OKDialog", -1));
  EXPECT_EQ(GameMgr::Instance().GetCurrentGame(), nullptr);
  // Leaves time for a late step of the ended flow to open the play screen by mistake.
  Frames(120);
  EXPECT_FALSE(Open(LoadingView::kGameViewName, 5));
  cdn.Stop();
}

TEST_F(LoadingViewTest, TheShaderDetailLevelsAreSetOnceByTheQualityLevel) {
  LoadingView::SetShaderNames({[] { return std::string("ToolShader"); }, [] { return std::string("BeadShader"); },
                               [] { return std::string("TileShader"); }});
  struct Case {
    int quality;  // stored benchmark result; -1: none (Low)
    int tool, bead, tile;
  };
  // The case with no stored result has to come first: each run below stores a level, and nothing
  // here removes the key again.
  for (const Case c : {Case{-1, 300, 100, 100}, Case{static_cast<int>(QualityLevelType::Low), 300, 100, 100},
                       Case{static_cast<int>(QualityLevelType::High), 200, 200, 200}}) {
    // These resets make each case begin like a new process. Env is reset after the level is
    // stored, so that the run starts from the new value.
    LoadingView::ResetForTests();
    eng::ShaderLevels::Reset();
    if (c.quality >= 0) LocalSetting::SetInt(Global::APP_KEY_PERFORMANCETEST, c.quality);
    Env::ResetRunState();
    // The second run repeats the same expectations with another level stored. In the Low case the
    // first run ends by storing 2, yet the second must still find 300, 100 and 100.
    for (int run = 0; run < 2; ++run) {
      LoadingView::GotoGame(Picture("dotturtle1220"));
      ASSERT_TRUE(RunUntilTrue([] { return Open(LoadingView::kGameViewName, 5); }));
      EXPECT_EQ(eng::ShaderLevels::MaximumLOD("ToolShader"), c.tool) << c.quality;
      EXPECT_EQ(eng::ShaderLevels::MaximumLOD("BeadShader"), c.bead) << c.quality;
      EXPECT_EQ(eng::ShaderLevels::MaximumLOD("TileShader"), c.tile) << c.quality;
      WindowManagerV2::CloseView(5);
      GameMgr::Instance().Close();
      // A later change of the quality level changes nothing in this process.
      LocalSetting::SetInt(Global::APP_KEY_PERFORMANCETEST, c.tool == 300 ? 2 : 0);
      Env::ResetRunState();
    }
  }
}

}  // namespace
}  // namespace home_test
