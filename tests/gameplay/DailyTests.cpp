#include "BoardFixture.h"
#include "core/config/Global.h"

using namespace boardtest;
using DedodiZavo::TileProxy;

namespace {
constexpr eng::Color32 kA{255, 0, 0, 255};
constexpr eng::Color32 kB{0, 255, 0, 255};

class DailyTest : public BoardTest {
 protected:
  void Start(const std::shared_ptr<eng::Texture>& tex, bool guide = false) {
    ASSERT_TRUE(Build(tex, /*daily=*/true, 0.0f, guide));
    game.board = board.get();
    ForwardTileMessages();
    board->BeginMoveToGroupCenter();
  }
  // Places colour c on cell (x, y) through the tile, as the tweezer would.
  void Place(int x, int y, int c) {
    board->SetCurrentColorIndex(c);
    game.editMode = true;
    board->TileAtCell(x, y)->RayClick();
  }
  void Remove(int x, int y) {
    game.editMode = false;
    board->TileAtCell(x, y)->RayClick();
  }
};

}  // namespace

TEST_F(DailyTest, CompletionIsTrueOnlyWhenEveryCellMatches) {
  Start(Picture({"AB", "A."}, {{'A', kA}, {'B', kB}}));
  RecordBus();
  Place(0, 0, 0);
  Place(0, 1, 0);
  EXPECT_EQ(Last("NotifyCustomComplete"), "NotifyCustomComplete(false)");
  Place(1, 1, 0);  // wrong colour
  EXPECT_EQ(Last("NotifyCustomComplete"), "NotifyCustomComplete(false)");
  Remove(1, 1);
  EXPECT_EQ(Last("NotifyCustomComplete"), "NotifyCustomComplete(false)");
  Place(1, 1, 1);
  EXPECT_EQ(Last("NotifyCustomComplete"), "NotifyCustomComplete(true)");
  Place(1, 0, 0);  // a bead on the transparent cell
  EXPECT_EQ(Last("NotifyCustomComplete"), "NotifyCustomComplete(false)");
  EXPECT_FLOAT_EQ(board->Accuracy(), 2.0f / 3.0f);
  Remove(1, 0);
  EXPECT_EQ(Last("NotifyCustomComplete"), "NotifyCustomComplete(true)");
  EXPECT_FLOAT_EQ(board->Accuracy(), 1.0f);
  Remove(0, 0);
  EXPECT_EQ(Last("NotifyCustomComplete"), "NotifyCustomComplete(false)");
}

TEST_F(DailyTest, AccuracyCountsWrongMissingAndStrayBeads) {
  // 10 opaque cells in a 12-cell picture: 8 right, 1 wrong, 1 missing, 1 stray.
  Start(Picture({"AAAAA.", "AAAAB."}, {{'A', kA}, {'B', kB}}));
  for (int x = 0; x < 5; ++x) Place(x, 1, 0);
  for (int x = 0; x < 3; ++x) Place(x, 0, 0);
  Place(4, 0, 0);  // B's cell in A
  Place(5, 1, 1);  // on a transparent cell
  EXPECT_FLOAT_EQ(board->Accuracy(), 0.7f);
  EXPECT_FALSE(board->IsCustomComplete());
  // A lifted bead carries alpha 0.5 and is never right.
  board->TileAtCell(0, 1)->DominoNodeProxy->RaycastUp();
  EXPECT_FLOAT_EQ(board->Accuracy(), 0.6f);
  // More errors than opaque cells give 0.
  Start(Picture({"A..", "..."}, {{'A', kA}}));
  for (int x = 1; x < 3; ++x) Place(x, 1, 0);
  EXPECT_FLOAT_EQ(board->Accuracy(), 0.0f);
}

TEST_F(DailyTest, ColourCountsAndRecolouring) {
  Start(Picture({"AB", "AB"}, {{'A', kA}, {'B', kB}}));
  RecordBus();
  Place(0, 0, 1);
  Place(0, 1, 1);
  Remove(0, 0);
  std::vector<std::string> progress;
  for (const auto& t : trace) {
    if (t.rfind("UpdateToggleProgress", 0) == 0) progress.push_back(t);
  }
  EXPECT_EQ(progress, (std::vector<std::string>{"UpdateToggleProgress(1,1)", "UpdateToggleProgress(1,2)",
                                                  "UpdateToggleProgress(1,1)"}));
  // Choosing a colour recolours the built unplaced beads and every recipe; placed beads keep theirs.
  board->SetCurrentColorIndex(0);
  TileProxy* removed = board->TileAtCell(0, 0);
  TileProxy* placed = board->TileAtCell(0, 1);
  EXPECT_EQ(removed->DominoNodeProxy->Color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(removed->colorIndex, 0);
  EXPECT_EQ(placed->DominoNodeProxy->Color, glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(placed->DominoNodeProxyData->colorIndex, 0);
  EXPECT_EQ(trace.back(), "UpdateColorToggle(0)");
}

TEST_F(DailyTest, GuideStepsTwoAndSix) {
  Start(Solid(10, 3, kA), /*guide=*/true);
  ASSERT_EQ(board->guidePoints.size(), 5u);
  EXPECT_EQ(board->customGuideMapHighlight->GetPixel(4, 1), (eng::Color32{0, 0, 0, 255}));
  RecordBus();
  for (int x = 4; x <= 7; ++x) Place(x, 1, 0);
  EXPECT_EQ(Count("GuideStep(2)"), 0);
  Place(8, 1, 0);
  EXPECT_EQ(Count("GuideStep(2)"), 1);
  EXPECT_EQ(board->customGuideMapHighlight->GetPixel(8, 1), (eng::Color32{0, 0, 0, 0}));
  Place(0, 0, 0);  // the list stays empty: again
  EXPECT_EQ(Count("GuideStep(2)"), 2);

  board->showGuideRemoveTip();
  ASSERT_NE(board->arrowView, nullptr);
  EXPECT_EQ(board->arrowView->GetTransform().Position(), glm::vec3(8, 1.52f, 1));
  Remove(4, 1);
  EXPECT_EQ(Count("GuideStep(6)"), 1);
  Remove(5, 1);
  EXPECT_EQ(Count("GuideStep(6)"), 1);
}

TEST_F(DailyTest, AutoLocateFillsTheGuideCellsQuietly) {
  Start(Solid(10, 3, kA), /*guide=*/true);
  RecordBus();
  board->autoLocateGuideNodes();
  EXPECT_TRUE(board->guidePoints.empty());
  for (int x = 4; x <= 8; ++x) {
    auto* t = board->TileAtCell(x, 1);
    ASSERT_NE(t->DominoNodeProxy, nullptr);
    EXPECT_TRUE(t->DominoNodeProxy->isDown);
    EXPECT_TRUE(t->hasFill);
  }
  EXPECT_EQ(Count("UpdateToggleProgress(0,5)"), 1);
  EXPECT_EQ(Count("GuideStep(2)"), 0);
  EXPECT_EQ(Count("NotifyCustomComplete(false)"), 0);
}

TEST_F(DailyTest, PicturesTooSmallForTheGuideSkipIt) {
  Start(Solid(8, 3, kA), /*guide=*/true);
  EXPECT_TRUE(board->guidePoints.empty());
  Start(Solid(10, 1, kA), /*guide=*/true);
  EXPECT_TRUE(board->guidePoints.empty());
  // Cells outside the picture change nothing: no colour, no texture, no notice.
  RecordBus();
  const auto colours = board->picColors;
  const auto cursor = board->customRaycastMapHighlight->Version();
  const auto preview = board->customTileMapHighlight->Version();
  board->ClearProxyColor(40, 40);
  board->ResetProxyColor(-1, 0);
  board->showCustomRaycastHighlightMap(99, 99, true);
  EXPECT_EQ(board->picColors, colours);
  EXPECT_EQ(board->customRaycastMapHighlight->Version(), cursor);
  EXPECT_EQ(board->customTileMapHighlight->Version(), preview);
  EXPECT_TRUE(trace.empty()) << trace.front();
  // From there the cursor moves on to a real cell as usual.
  board->showCustomRaycastHighlightMap(2, 0, true);
  EXPECT_EQ(board->customRaycastMapHighlight->GetPixel(2, 0), (eng::Color32{0, 0, 0, 255}));
}

TEST_F(DailyTest, CursorInEditAndRemoveMode) {
  Global::RemoteConfig().removeTipModeOn = false;
  Start(Picture({"AA", "AA"}, {{'A', kA}}));
  auto& cursor = *board->customRaycastMapHighlight;
  const eng::Color32 black{0, 0, 0, 255}, clear{0, 0, 0, 0};
  board->showCustomRaycastHighlightMap(0, 0, true);
  EXPECT_EQ(cursor.GetPixel(0, 0), black);
  Place(1, 1, 0);
  board->showCustomRaycastHighlightMap(1, 1, true);  // a placed bead: no black pixel there
  EXPECT_EQ(cursor.GetPixel(0, 0), clear);
  EXPECT_EQ(cursor.GetPixel(1, 1), clear);
  // Remove mode lifts the placed bead under the cursor and lowers it when the cursor moves on.
  board->showCustomRaycastHighlightMap(-1, -1, false);
  board->showCustomRaycastHighlightMap(1, 1, false);
  auto* bead = board->TileAtCell(1, 1)->DominoNodeProxy;
  EXPECT_TRUE(bead->isRaycastUp);
  EXPECT_FLOAT_EQ(bead->Color.a, 0.5f);
  board->showCustomRaycastHighlightMap(0, 1, false);
  EXPECT_FALSE(bead->isRaycastUp);
  EXPECT_FLOAT_EQ(bead->Color.a, 1.0f);
  board->hideCustomRaycastHighlightMap();
  EXPECT_EQ(board->customRaycastX, -1);

  // With the tip mode the arrow points at the bead instead.
  Global::RemoteConfig().removeTipModeOn = true;
  board->showCustomRaycastHighlightMap(1, 1, false);
  ASSERT_NE(board->arrowView, nullptr);
  EXPECT_TRUE(board->arrowView->ActiveSelf());
  EXPECT_FALSE(bead->isRaycastUp);
  board->hideCustomRaycastHighlightMap();
  EXPECT_FALSE(board->arrowView->ActiveSelf());
}

// A daily picture is built freely from its first group, so a board wider than
// a catalogue group is still one group, centred on the whole board.
TEST_F(DailyTest, DailyBoardsAreOneGroupWithTheDailyOverlay) {
  std::string row(30, 'A');
  Start(Picture({row, row}, {{'A', kA}}));
  ASSERT_EQ(board->group_count, 1);
  EXPECT_EQ(board->FindList(0, 0)->size(), 60u);
  EXPECT_EQ(board->TileGroups[0].Center, glm::vec3(14.5f, 0.1f, 0.5f));
  EXPECT_EQ(camera.targets[0], board->TileGroups[0].Center + glm::vec3(0, 0, -2));
  EXPECT_EQ(camera.widths[0], 0.0f) << "one group: the camera keeps the whole board framed";
  EXPECT_FALSE(board->HighLightMap->Child(0)->ActiveSelf());
  EXPECT_TRUE(board->HighLightMap->Child(2)->ActiveSelf());
  EXPECT_EQ(board->customTileMapHighlight->GetPixel(0, 0), (eng::Color32{255, 0, 0, 77}));
  board->showCustomHighlightTileMap();
  EXPECT_TRUE(board->HighLightMap->Child(1)->ActiveSelf());
  EXPECT_EQ(ads.Count(INTERSTITIAL_PLACE::InPaintingIntervalForCustom), 0);  // the group move set the time
  eng::Clock::Get().Advance(100.0);
  board->SetCurrentColorIndex(0);  // same colour: nothing
  board->CurrentColorIndex = -1;
  board->SetCurrentColorIndex(0);
  EXPECT_EQ(ads.Count(INTERSTITIAL_PLACE::InPaintingIntervalForCustom), 1);
  // CheckLastCount does nothing on daily pictures.
  board->CheckLastCount(0);
  EXPECT_EQ(board->currentGroup, 0);
}

namespace {

// A daily board without a tweezer cannot arm one: a touch places nothing and
// sends nothing, and the board stays as it was.
TEST_F(DailyTest, WithoutATweezerNothingIsPlaced) {
  scene.hasTweezer = false;
  Start(Picture({"AA", "AA"}, {{'A', kA}}));
  RecordBus();
  TileProxy* tile = board->TileAtCell(0, 0);
  EXPECT_FALSE(tile->IsCanHitDown());
  game.editMode = true;
  EXPECT_FALSE(tile->IsCanHitDown());
  EXPECT_EQ(Count("NotifyCustomComplete(false)") + Count("NotifyCustomComplete(true)"), 0);
  EXPECT_FALSE(tile->hasFill);
}

// Without the highlight template a daily board has no preview, cursor or guide
// layers; placing, removing, the cursor and the preview still work or do
// nothing, and the completion notices still come.
TEST_F(DailyTest, WithoutTheOverlayTemplateDailyPlayGoesOn) {
  scene.hasTemplate = false;
  eng::LogCapture log;
  Start(Picture({"AA", "AA"}, {{'A', kA}}), /*guide=*/false);
  EXPECT_TRUE(log.Contains("no highlight template"));
  EXPECT_EQ(board->HighLightMap, nullptr);
  EXPECT_EQ(board->customTileMapHighlight, nullptr);
  RecordBus();
  board->showCustomHighlightTileMap();
  board->hideCustomHighlightTileMap();
  board->showCustomRaycastHighlightMap(0, 0, true);
  board->hideCustomRaycastHighlightMap();
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) Place(x, y, 0);
  }
  EXPECT_EQ(Last("NotifyCustomComplete"), "NotifyCustomComplete(true)");
  Remove(1, 1);
  EXPECT_EQ(Last("NotifyCustomComplete"), "NotifyCustomComplete(false)");
  EXPECT_EQ(Last("UpdateToggleProgress"), "UpdateToggleProgress(0,3)");
}

}  // namespace
