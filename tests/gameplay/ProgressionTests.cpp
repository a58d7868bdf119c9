#include "BoardFixture.h"
#include "core/config/Global.h"

using namespace boardtest;
using DedodiZavo::TileProxy;

namespace {
constexpr eng::Color32 kA{255, 0, 0, 255};
constexpr eng::Color32 kB{0, 255, 0, 255};
constexpr eng::Color32 kC{0, 0, 255, 255};

class ProgressionTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    game.board = nullptr;
  }
  void Start(const std::shared_ptr<eng::Texture>& tex, bool daily = false, bool guide = false) {
    ASSERT_TRUE(Build(tex, daily, 0.0f, guide));
    game.board = board.get();
    ForwardTileMessages();
    board->BeginMoveToGroupCenter();
  }
  // Places every bead of the current colour, in list order, through the tiles.
  void PlaceCurrentColour() {
    const int group = board->currentGroup, color = board->CurrentColorIndex;
    const auto* list = board->FindList(group, color);
    ASSERT_NE(list, nullptr);
    const auto copy = *list;
    for (TileProxy* t : copy) {
      if (!t->hasFill) t->RayClick();
    }
  }
};

}  // namespace

// 22 x 2: two groups (columns 0..10 and 11..21). Colours: A fills group 0's
// left part and group 1, B one column of group 0, C only group 1.
TEST_F(ProgressionTest, BusTraceOfTwoGroupsAndThreeColoursFromFirstPlacementToLast) {
  std::string row = "AAAAAAAAAABCCCCCAAAAAA";
  RecordBus();
  camera.hold = true;  // the camera arrives when its move ends, as on screen
  Start(Picture({row, row}, {{'A', kA}, {'B', kB}, {'C', kC}}));
  ASSERT_EQ(board->group_count, 2);
  camera.Arrive();
  EXPECT_EQ(trace, (std::vector<std::string>{"ClearToggles", "CameraMove", "Ad(5)", "RefreshToggle(3,3)",
                                               "HideColorToggle(2,true)", "UpdateColorToggle(0)"}));
  trace.clear();
  PlaceCurrentColour();  // A of group 0 done: the search starts at A, then B
  EXPECT_EQ(trace, (std::vector<std::string>{"SetColor1", "HideColorToggle(0,false)", "UpdateColorToggle(1)"}));
  trace.clear();
  PlaceCurrentColour();  // B done, C has no tiles here, A is done: group 1
  EXPECT_EQ(trace, (std::vector<std::string>{"SetColor2", "HideColorToggle(1,false)", "HideColorToggle(2,false)",
                                               "HideColorToggle(0,false)", "ClearToggles", "CameraMove", "Ad(5)",
                                               "UpdateColorToggle(1)"}));
  EXPECT_EQ(board->currentGroup, 1);
  EXPECT_EQ(game.saves, 1);
  EXPECT_EQ(camera.widths, (std::vector<float>{22.0f, 22.0f})) << "two groups: the camera zooms to each";
  trace.clear();
  camera.Arrive();
  EXPECT_EQ(trace, (std::vector<std::string>{"RefreshToggle(3,3)", "UpdateColorToggle(0)"}));
  trace.clear();
  PlaceCurrentColour();  // A in group 1; B has no tiles here
  EXPECT_EQ(trace, (std::vector<std::string>{"SetColor1", "HideColorToggle(0,false)", "HideColorToggle(1,false)",
                                               "UpdateColorToggle(2)"}));
  trace.clear();
  PlaceCurrentColour();  // C: the last bead of the last group
  EXPECT_EQ(trace, (std::vector<std::string>{"SetColor3", "HideColorToggle(2,false)", "HideColorToggle(0,false)",
                                               "HideColorToggle(1,false)", "ClearToggles", "GameFinish",
                                               "UpdateColorToggle(2)"}));
  EXPECT_EQ(game.finishes, 1);
  EXPECT_EQ(board->HighLightMap, nullptr);
  EXPECT_EQ(scene.tweezer.moveBegins, 2);
  EXPECT_EQ(scene.tweezer.moveEnds, 2);
  // The group move has just set the advert time, so no completion asks for place 3.
  EXPECT_EQ(ads.Count(INTERSTITIAL_PLACE::InPaintingInterval), 0);
}

TEST_F(ProgressionTest, ColourSearchHidesCompleteColoursInSearchOrder) {
  // Five colours in one group; colour 3 completes while 4 and 0 are done already.
  const std::map<char, eng::Color32> legend = {{'0', {10, 0, 0, 255}},
                                               {'1', {20, 0, 0, 255}},
                                               {'2', {30, 0, 0, 255}},
                                               {'3', {40, 0, 0, 255}},
                                               {'4', {50, 0, 0, 255}}};
  Start(Picture({"01234", "01234"}, legend));
  for (int c : {0, 4}) {
    for (TileProxy* t : *board->FindList(0, c)) t->SetFill();
  }
  board->SetCurrentColorIndex(3);
  RecordBus();
  PlaceCurrentColour();
  EXPECT_EQ(trace, (std::vector<std::string>{"SetColor4", "HideColorToggle(3,false)", "HideColorToggle(4,false)",
                                               "HideColorToggle(0,false)", "UpdateColorToggle(1)"}));
  trace.clear();
  board->SetCurrentColorIndex(1);  // already current: nothing
  EXPECT_TRUE(trace.empty());
}

TEST_F(ProgressionTest, HintsMarkTheCurrentColourOnly) {
  Start(Picture({"AB", "AA"}, {{'A', kA}, {'B', kB}}));
  auto& tex = *board->tileMapHighlight;
  const eng::Color32 black{0, 0, 0, 255}, clear{0, 0, 0, 0};
  EXPECT_EQ(tex.GetPixel(0, 0), black);
  EXPECT_EQ(tex.GetPixel(0, 1), black);
  EXPECT_EQ(tex.GetPixel(1, 1), clear);
  EXPECT_FALSE(board->TileAtCell(0, 0)->Collider->IsTrigger());
  // Beads of the current colour are built, hidden, hovering.
  ASSERT_NE(board->TileAtCell(0, 0)->DominoNodeProxy, nullptr);
  EXPECT_EQ(board->TileAtCell(1, 1)->DominoNodeProxy, nullptr);
  board->SetCurrentColorIndex(1);
  EXPECT_EQ(tex.GetPixel(0, 0), clear);
  EXPECT_EQ(tex.GetPixel(1, 1), black);
  EXPECT_TRUE(board->TileAtCell(0, 0)->Collider->IsTrigger());
  // The tip arrow sits on the first unfilled hinted cell.
  board->findTipPoint();
  ASSERT_NE(board->arrowView, nullptr);
  EXPECT_EQ(board->arrowView->GetTransform().Position(), glm::vec3(1, 0.52f, 1));
  board->stopTips();
  EXPECT_FALSE(board->arrowView->ActiveSelf());
}

TEST_F(ProgressionTest, TipArrowIsOnThePictureCellWithOddPadding) {
  ASSERT_TRUE(Build(Solid(10, 5, kA), false, 1.0f));  // hOffset 3
  game.board = board.get();
  board->BeginMoveToGroupCenter();
  board->findTipPoint();
  ASSERT_NE(board->arrowView, nullptr);
  const glm::vec3 p = board->arrowView->GetTransform().Position();
  EXPECT_EQ(board->TileAtCell(0, 0)->GetTransform().Position().z, p.z);  // the cell's own row
  EXPECT_FLOAT_EQ(board->arrowView->GetTransform().LocalScale().x, 0.8f);
}

// ratio = placed / built beads, rounded to two decimals half to even; a mark is
// logged once the ratio is above it, each mark once per board. Rows: the board,
// how many beads are built for it, how many are placed, the marks logged by then.
TEST_F(ProgressionTest, ProgressMarksTable) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;  // top first; only colour A is built at the start
    int built, placed;
    std::vector<std::string> logged;
  };
  const std::string a16(16, 'A'), a20(20, 'A');
  const std::vector<std::string> twoColours = {"AAAAAAAA", "BBBBBBBB"};
  const Case cases[] = {
      {"4 of 16 is 0.25: not above", {a16}, 16, 4, {}},
      {"5 of 16 is 0.3125: 0.31", {a16}, 16, 5, {"0.25"}},
      {"8 of 16 is 0.5 exactly: not above", {a16}, 16, 8, {"0.25"}},
      {"12 of 16 is 0.75 exactly: not above", {a16}, 16, 12, {"0.25", "0.5"}},
      {"13 of 16 logs 0.75", {a16}, 16, 13, {"0.25", "0.5", "0.75"}},
      {"all 16: each mark once", {a16}, 16, 16, {"0.25", "0.5", "0.75"}},
      {"50 of 200 is 0.25", std::vector<std::string>(10, a20), 200, 50, {}},
      {"51 of 200 is 0.255, an exact half: to even, 0.26", std::vector<std::string>(10, a20), 200, 51, {"0.25"}},
      {"101 of 200 is 0.505, an exact half: to even, 0.50", std::vector<std::string>(10, a20), 200, 101, {"0.25"}},
      {"102 of 200 is 0.51", std::vector<std::string>(10, a20), 200, 102, {"0.25", "0.5"}},
      {"2 of the 8 built is 0.25, not 2 of 16", twoColours, 8, 2, {}},
      {"3 of the 8 built", twoColours, 8, 3, {"0.25"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    analytics.events.clear();
    Start(Picture(c.rows, {{'A', kA}, {'B', kB}}));
    ASSERT_EQ(board->Tally().BuiltCount(), c.built);
    const auto list = *board->FindList(0, 0);
    ASSERT_GE(list.size(), static_cast<size_t>(c.placed));
    for (int i = 0; i < c.placed; ++i) list[i]->RayClick();
    std::vector<std::string> marks;
    for (const auto& e : analytics.events) {
      if (e.rfind("Progress(gallery,", 0) == 0) marks.push_back(e.substr(17, e.size() - 18));
    }
    EXPECT_EQ(marks, c.logged);
  }
}

TEST_F(ProgressionTest, InPaintingAdvertsFollowCountIntervalAndBoardSize) {
  auto& config = Global::RemoteConfig();
  config.InPaintingAdCount = 2;
  config.In_Painting_Interstitial_Interval = 30;
  config.enableIntervalAdForLarge = false;
  // One group, four colours in columns; each completion is one column.
  Start(Picture({"ABCD", "ABCD"}, {{'A', kA}, {'B', kB}, {'C', kC}, {'D', {9, 9, 9, 255}}}));
  ASSERT_EQ(board->group_count, 1);
  EXPECT_EQ(ads.Count(INTERSTITIAL_PLACE::InPaintingIntervalForBigImage), 1);
  eng::Clock::Get().Advance(40.0);
  PlaceCurrentColour();
  EXPECT_EQ(ads.Count(INTERSTITIAL_PLACE::InPaintingInterval), 1);
  eng::Clock::Get().Advance(40.0);
  PlaceCurrentColour();
  EXPECT_EQ(ads.Count(INTERSTITIAL_PLACE::InPaintingInterval), 2);
  eng::Clock::Get().Advance(40.0);
  PlaceCurrentColour();
  EXPECT_EQ(ads.Count(INTERSTITIAL_PLACE::InPaintingInterval), 2);  // the count is used up
  EXPECT_EQ(run.showIntervalAd, 2);

  // Two groups with the switch off: never place 3 or 4, every group change place 5.
  run = PlayRunData{};
  ads.requests.clear();
  std::string row(22, 'A');
  Start(Picture({row, row}, {{'A', kA}}));
  eng::Clock::Get().Advance(100.0);
  PlaceCurrentColour();
  eng::Clock::Get().Advance(100.0);
  PlaceCurrentColour();
  EXPECT_EQ(ads.Count(INTERSTITIAL_PLACE::InPaintingInterval), 0);
  EXPECT_EQ(ads.Count(INTERSTITIAL_PLACE::InPaintingIntervalForBigImage), 2);
  EXPECT_EQ(game.finishes, 1);
}

TEST_F(ProgressionTest, StandInAdvertCompletesOnTheNextFrame) {
  IAdsPlayController& standIn = eng::NullService<IAdsPlayController>::Get();
  int done = 0;
  standIn.StartPlayInterstitial(INTERSTITIAL_PLACE::FinishBeads, [&] { ++done; });
  EXPECT_EQ(done, 0);
  Frames(1);
  EXPECT_EQ(done, 1);
}

TEST_F(ProgressionTest, ABoardWithoutColoursFinishesAtOnceAndOneCellWideIsPlayed) {
  Start(Solid(3, 3, {0, 0, 0, 0}));  // nothing opaque: no colour to play
  EXPECT_EQ(game.finishes, 1);
  game.finishes = 0;
  Start(Solid(1, 5, kA));  // one cell wide: one group, its beads built for play
  EXPECT_EQ(board->group_count, 1);
  EXPECT_EQ(game.finishes, 0);
  for (TileProxy* t : board->Tiles) {
    ASSERT_NE(t->DominoNodeProxy, nullptr);
    EXPECT_FALSE(t->Collider->IsTrigger()) << "hinted: the tweezer can place it";
  }
}

TEST_F(ProgressionTest, FillAllPlacesEveryBead) {
  Start(Picture({"AB", "AA"}, {{'A', kA}, {'B', kB}}));
  board->FillAll();
  for (TileProxy* t : board->Tiles) {
    ASSERT_NE(t->DominoNodeProxy, nullptr);
    EXPECT_TRUE(t->DominoNodeProxy->isDown);
    EXPECT_TRUE(t->Collider->IsTrigger());
  }
  EXPECT_FLOAT_EQ(board->Accuracy(), 1.0f);
}

TEST_F(ProgressionTest, CameraArrivalDrivesTheGroupEntry) {
  camera.hold = true;
  RecordBus();
  Start(Picture({"AB", "AA"}, {{'A', kA}, {'B', kB}}));
  EXPECT_EQ(scene.tweezer.moveBegins, 1);
  EXPECT_EQ(scene.tweezer.moveEnds, 0);
  EXPECT_EQ(Count("RefreshToggle(2,2)"), 0);
  camera.Arrive();
  EXPECT_EQ(scene.tweezer.moveEnds, 1);
  EXPECT_EQ(Count("RefreshToggle(2,2)"), 1);
  EXPECT_EQ(camera.resets, 1);
  ASSERT_EQ(camera.targets.size(), 1u);
  EXPECT_EQ(camera.targets[0], board->TileGroups[0].Center);
}

// The hint texture lives as long as the board; entering a group must still leave
// it showing the new group's current colour and nothing else, whatever the last
// group left on it (hints, removal marks) and whatever was darkened while the
// camera was still on its way.
TEST_F(ProgressionTest, EnteringAGroupLeavesOnlyItsOwnHintOnTheOverlay) {
  // 43 x 2: three groups of columns. B sits in every group, so the old colour is
  // darkened in the next group before the camera arrives.
  std::string row = "AAAAAAAAAABBBBBAAAAAAABBBBAAAAAAAAAAAAABBBB";
  camera.hold = true;
  Start(Picture({row, row}, {{'A', kA}, {'B', kB}}));
  ASSERT_EQ(board->group_count, 3);
  camera.Arrive();
  const auto texture = board->tileMapHighlight;
  ASSERT_NE(texture, nullptr);
  const eng::Color32 black{0, 0, 0, 255}, clear{0, 0, 0, 0};
  auto expectOnlyTheHint = [&](const char* when) {
    int inked = 0;
    for (int y = 0; y < board->Picture.Height; ++y) {
      for (int x = 0; x < board->Picture.Width; ++x) {
        const TileProxy* t = board->TileAtCell(x, y);
        const bool hinted = t->Group == board->currentGroup && t->colorIndex == board->CurrentColorIndex &&
                            !t->hasFill;
        inked += hinted ? 1 : 0;
        ASSERT_EQ(texture->GetPixel(x, y), hinted ? black : clear) << when << " at " << x << "," << y;
      }
    }
    EXPECT_GT(inked, 0) << when;
  };
  expectOnlyTheHint("group 0");
  for (int group = 1; group < 3; ++group) {
    PlaceCurrentColour();  // A
    ASSERT_EQ(board->currentGroup, group - 1);
    // A removal mark in the group about to be left (the texture takes the faint colour).
    const TileProxy* first = board->FindList(group - 1, 0)->front();
    board->ResetProxyColor(first->Pic_X, first->Pic_Y);
    ASSERT_NE(texture->GetPixel(first->Pic_X, first->Pic_Y), clear);
    PlaceCurrentColour();  // B: on to the next group, B darkened there before arrival
    ASSERT_EQ(board->currentGroup, group);
    camera.Arrive();
    EXPECT_EQ(board->tileMapHighlight, texture);
    EXPECT_TRUE(board->HighLightMap->Child(DedodiZavo::PicutreContent::kHintChild)->ActiveSelf());
    expectOnlyTheHint(group == 1 ? "group 1" : "group 2");
  }
}

// Entering a group hides every ghost bead outside it and makes every tile of it
// solid, also on the third group, when the first is long left.
TEST_F(ProgressionTest, EnteringAGroupHidesTheLastGroupsGhostsAndArmsItsOwnTiles) {
  // A transparent cell in each later group: no hint ever arms it, only the entry.
  std::string top(43, 'A'), bottom(43, 'A');
  top[20] = top[35] = '.';
  Start(Picture({top, bottom}, {{'A', kA}}));
  ASSERT_EQ(board->group_count, 3);
  ASSERT_TRUE(board->TileAtCell(20, 1)->Collider->IsTrigger());
  auto ghostShown = [](const TileProxy* t) { return t->BeadLOD && t->BeadLOD->Object().ActiveSelf(); };
  for (int group = 1; group < 3; ++group) {
    const auto list = *board->FindList(group - 1, 0);
    for (size_t i = 0; i + 1 < list.size(); ++i) list[i]->RayClick();
    TileProxy* shown = list.front();
    shown->GhostModel()->Object().SetActive(true);  // a ghost left showing in the group
    list.back()->RayClick();
    ASSERT_EQ(board->currentGroup, group);
    EXPECT_FALSE(ghostShown(shown)) << "group " << group;
    for (const TileProxy* t : board->Tiles) {
      if (t->Group == group) {
        ASSERT_FALSE(t->Collider->IsTrigger()) << "group " << group;
      } else {
        ASSERT_FALSE(ghostShown(t)) << "group " << group;
      }
    }
  }
}

namespace {

// A board scene without a tweezer: each bead taken drops from where it hovers
// by itself, and play still goes from group to group to the finish.
TEST_F(ProgressionTest, WithoutATweezerBeadsDropByThemselvesAndPlayFinishes) {
  scene.hasTweezer = false;
  RecordBus();
  eng::LogCapture log;
  std::string row = "AAAAAAAAAAABBBBBBBBBBB";  // 22 wide: two groups
  Start(Picture({row, row}, {{'A', kA}, {'B', kB}}));
  ASSERT_EQ(board->group_count, 2);
  for (int guard = 0; guard < 10 && game.finishes == 0; ++guard) PlaceCurrentColour();
  EXPECT_EQ(game.finishes, 1) << "the board finished";
  EXPECT_TRUE(log.Contains("no tweezer on the board: the bead drops by itself"));
  EXPECT_EQ(scene.tweezer.puts, 0);
  EXPECT_EQ(scene.tweezer.moveBegins + scene.tweezer.moveEnds, 0);
  EXPECT_EQ(camera.targets.size(), 2u);
  for (TileProxy* t : board->Tiles) {
    ASSERT_NE(t->DominoNodeProxy, nullptr);
    EXPECT_TRUE(t->DominoNodeProxy->isDown);
    EXPECT_TRUE(t->hasFill);
  }
  EXPECT_EQ(Count("ClearToggles"), 3);  // two groups entered, then the finish
}

// Without the board scene's highlight template the board has no overlay: it
// says so once and plays on, hints still marked in the hint texture.
TEST_F(ProgressionTest, WithoutTheOverlayTemplatePlayGoesOnWithoutAnOverlay) {
  scene.hasTemplate = false;
  eng::LogCapture log;
  Start(Picture({"AB", "AA"}, {{'A', kA}, {'B', kB}}));
  EXPECT_TRUE(log.Contains("no highlight template: the board shows no overlay"));
  EXPECT_EQ(board->HighLightMap, nullptr);
  EXPECT_TRUE(scene.overlays.empty());
  ASSERT_NE(board->tileMapHighlight, nullptr);
  EXPECT_EQ(board->tileMapHighlight->GetPixel(0, 0), (eng::Color32{0, 0, 0, 255})) << "colour A's cell is hinted";
  board->findTipPoint();  // the arrow goes on layer 0 without an overlay to copy
  ASSERT_NE(board->arrowView, nullptr);
  EXPECT_EQ(board->arrowView->Layer(), 0);
  for (int guard = 0; guard < 4 && game.finishes == 0; ++guard) PlaceCurrentColour();
  EXPECT_EQ(game.finishes, 1);
  board->DestroyTileMap();
  EXPECT_EQ(board->arrowView, nullptr);
}

}  // namespace
