// The bead game from its start to the finish notice, through the game holder.
#include "tests/gameplay/PlayFixture.h"
#include "gameplay/ports/IGameQueries.h"

#include <cmath>

#include "core/singleton/CoroMgr.h"
#include "gameplay/board/NodeProxy.h"
#include "gameplay/board/PicutreContent.h"

namespace playtest {
namespace {

const eng::Color32 kRed{230, 40, 40, 255};
const eng::Color32 kBlue{40, 60, 230, 255};
const eng::Color32 kClear{0, 0, 0, 0};

// False for a null game, so RunUntil can poll it whatever Game() returns.
bool Filling(BeadColorGame* g) { return g && g->CurrentPictureIndex() == 0; }

TEST_F(PlayTest, FillAllAndIronAllReachTheSameEndAsPlaying) {
  // Columns 0 to 12 are red and 13 to 25 blue, with one clear cell in the corner: 104 cells, of
  // which 103 need a bead.
  picture = MakePicture(26, 4, [](int x, int y) { return x == 0 && y == 0 ? kClear : (x < 13 ? kRed : kBlue); });
  ASSERT_TRUE(GameMgr::Instance().CreateBeanGame(Record("fillall"), nullptr));
  // FillAll waits until the filling stage is on and no group move is under way.
  ASSERT_TRUE(RunUntil([this] { return Filling(Game()) && !TouchMgr::Instance().isMovingGroup; }));
  eng::MessageBus::Get().Send("FillAll");
  EXPECT_TRUE(Game()->HasFill());
  ASSERT_TRUE(RunUntil([this] { return scene->IsIroning(); }));
  eng::MessageBus::Get().Send("IronAll");
  ASSERT_TRUE(RunUntil([this] { return finishViews > 0; }));
  int placed = 0, ironed = 0, relevant = 0;
  for (auto* t : Game()->Tiles()) {
    // Clear cells take no bead and no ironing, so they are left out of all three counts; a tile
    // without a bead node counts as not placed.
    if (t->isAlpha) continue;
    ++relevant;
    placed += (t->DominoNodeProxy && t->DominoNodeProxy->isDown) ? 1 : 0;
    ironed += t->hasIroned ? 1 : 0;
  }
  EXPECT_EQ(relevant, 26 * 4 - 1);
  EXPECT_EQ(placed, relevant);
  EXPECT_EQ(ironed, relevant);
  EXPECT_EQ(CountSent("PlayOver"), 1);
  EXPECT_FALSE(CamMgr::Instance().NeedCheck);
  // The finish continuation and the ironing check are idempotent.
  Game()->FinishIroningAdComplete();
  eng::MessageBus::Get().Send("CheckIroningFinish");
  eng::MessageBus::Get().Send("IronAll");
  // Gives a second finish set off by the three repeated calls time to show itself.
  Frames(120);
  EXPECT_EQ(CountSent("PlayOver"), 1);
  EXPECT_EQ(finishViews, 1);
  ASSERT_EQ(finishParams.size(), 5u);
  // any_cast needs the exact stored type and throws on another, so the id must be passed as a
  // std::string and the last value as a float, not a double.
  EXPECT_EQ(std::any_cast<std::string>(finishParams[0]), "fillall");
  EXPECT_FALSE(std::any_cast<bool>(finishParams[2]));  // not finished before
  EXPECT_FLOAT_EQ(std::any_cast<float>(finishParams[4]), 1.0f);
}

TEST_F(PlayTest, ABoardWithNothingToIronFinishesAsIroningBegins) {
  // With 25 clear cells there is nothing to place or iron, so the finish must come without FillAll
  // or IronAll being sent.
  picture = MakePicture(5, 5, [](int, int) { return kClear; });
  ASSERT_TRUE(GameMgr::Instance().CreateBeanGame(Record("empty"), nullptr));
  ASSERT_TRUE(RunUntil([this] { return finishViews > 0; }));
  EXPECT_EQ(CountSent("PlayOver"), 1);
}

TEST_F(PlayTest, ARefusedPictureLeavesNoGameHeld) {
  picture = nullptr;  // the bitmap never arrived
  EXPECT_FALSE(GameMgr::Instance().CreateBeanGame(Record("missing"), nullptr));
  EXPECT_EQ(GameMgr::Instance().GetCurrentGame(), nullptr);
  EXPECT_NE(GameMgr::Instance().LastError().find("missing"), std::string::npos);
  // The second refusal takes the vector path, chosen by the "svg" map type. After both, no
  // listener and no IGameQueries service may be left behind.
  svgText = "<not svg";
  EXPECT_FALSE(GameMgr::Instance().CreateBeanGame(Record("badsvg", "svg"), nullptr));
  EXPECT_EQ(eng::MessageBus::Get().SubscriberCount("FillAll"), 0u);
  EXPECT_EQ(eng::ServiceRegistry::Find<IGameQueries>(), nullptr);
}

TEST_F(PlayTest, AVectorPictureReachingFarOutsideItsViewportIsRefusedBeforeTheCameraMoves) {
  const glm::vec3 before = camera->GetTransform().Position();
  // The first circle fits the 23 x 23 box. The second has its centre just under the largest float,
  // about 3.4028e38, so it is still finite when read, but merely doubling it would overflow to
  // infinity.
  svgText = R"(<svg viewBox="0 0 23 23"><circle cx="1" cy="1" fill="#f00"/><circle cx="3.4e38" cy="1e9" fill="#00f"/></svg>)";
  EXPECT_FALSE(GameMgr::Instance().CreateBeanGame(Record("far", "svg"), nullptr));
  EXPECT_NE(GameMgr::Instance().LastError().find("could not be built"), std::string::npos)
      << GameMgr::Instance().LastError();
  EXPECT_EQ(GameMgr::Instance().GetCurrentGame(), nullptr);
  Frames(30);
  const glm::vec3 after = camera->GetTransform().Position();
  EXPECT_TRUE(std::isfinite(after.x) && std::isfinite(after.y) && std::isfinite(after.z));
  // Exact equality is meant: the camera must not have moved at all, even after 30 frames in which
  // a move could have started.
  EXPECT_EQ(after, before);
}

TEST_F(PlayTest, CreatingASecondGameClosesTheFirst) {
  picture = MakePicture(4, 4, [](int x, int) { return x < 2 ? kRed : kBlue; });
  ASSERT_TRUE(GameMgr::Instance().CreateBeanGame(Record("first"), nullptr));
  Frames(5);
  ASSERT_TRUE(GameMgr::Instance().CreateBeanGame(Record("second"), nullptr));
  // Two subscribers here would mean that the first game still listens and that one FillAll reaches
  // both.
  EXPECT_EQ(eng::MessageBus::Get().SubscriberCount("FillAll"), 1u) << "the first game's listeners are gone";
  EXPECT_EQ(Game()->GetGameAssetInfo().metaId, "second");
  EXPECT_EQ(Game()->Tiles().size(), 16u);
  // No frame has run since the second game was created, so work it put off to later frames must be
  // dropped by this Close.
  GameMgr::Instance().Close();
  EXPECT_EQ(Game(), nullptr);
  EXPECT_EQ(eng::MessageBus::Get().SubscriberCount("FillAll"), 0u);
  GameMgr::Instance().Close();  // nothing held: nothing happens
  // A stopped creation step never touches the closed board: no tile or bead is
  // taken, nothing is sent, no step is left.
  const size_t messages = sent.size();
  const int tiles = pool.Made("Tile"), beads = pool.Made("Node");
  Frames(200);
  EXPECT_EQ(sent.size(), messages) << sent.back();
  EXPECT_EQ(pool.Made("Tile"), tiles);
  EXPECT_EQ(pool.Made("Node"), beads);
  EXPECT_EQ(Game(), nullptr);
}

TEST_F(PlayTest, TheLoadedNoticeWaitsTheMinimumLoadTimeAndRestartSkipsIt) {
  picture = MakePicture(4, 4, [](int x, int) { return x < 2 ? kRed : kBlue; });
  int loaded = 0;
  double loadedAt = -1;
  ASSERT_TRUE(GameMgr::Instance().CreateBeanGame(Record("notice"), [&] {
    ++loaded;
    loadedAt = eng::Clock::Get().Time();
  }));
  // Read after creation, but no frame has run in between, so the fake clock has not moved on. The
  // 1e-6 below allows for rounding in the summed frame steps.
  const double started = eng::Clock::Get().Time();
  ASSERT_TRUE(RunUntil([&] { return loaded > 0; }));
  EXPECT_GE(loadedAt - started, BeadColorGame::maxLoadTime - 1e-6);
  eng::MessageBus::Get().Send("RestartGame");
  ASSERT_TRUE(RunUntil([this] { return Filling(Game()); }));
  // The restart reaches the filling stage without calling the loaded callback again.
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(CountSent("ResetRotateBtn"), 1);
}

TEST_F(PlayTest, CloseStopsTheDailyPreviewTimer) {
  picture = MakePicture(4, 4, [](int x, int) { return x < 2 ? kRed : kBlue; });
  ASSERT_TRUE(GameMgr::Instance().CreateBeanGame(Record("daily", "image", true), nullptr));
  ASSERT_TRUE(RunUntil([this] { return Filling(Game()); }));
  const size_t before = eng::StepScheduler::Get().Count();
  Game()->showCustomPreview();
  EXPECT_EQ(eng::StepScheduler::Get().Count(), before + 1);
  GameMgr::Instance().Close();
  // Close may end other steps of the game besides the timer, so the count only has to drop below
  // the one with the timer in it.
  EXPECT_LT(eng::StepScheduler::Get().Count(), before + 1);
  const size_t messages = sent.size();
  const size_t steps = eng::StepScheduler::Get().Count();
  // Counts 60 frames to a second and adds 30 to spare: a preview of 2 seconds would give 150
  // frames.
  Frames(static_cast<int>(BeadColorGame::kCustomPreviewSeconds * 60) + 30);  // past the timer's end
  EXPECT_EQ(sent.size(), messages) << "something fired on the closed game: " << sent.back();
  // Steps that remain may end by themselves in the meantime, but no new one may appear.
  EXPECT_LE(eng::StepScheduler::Get().Count(), steps);
}

TEST_F(PlayTest, QuitClosesTheGameWhileTheBusStillStands) {
  picture = MakePicture(4, 4, [](int x, int) { return x < 2 ? kRed : kBlue; });
  ASSERT_TRUE(GameMgr::Instance().CreateBeanGame(Record("quit"), nullptr));
  Frames(3);
  eng::Runtime::Get().Shutdown();
  // Existing may give null after the shutdown, so a missing holder and a holder without a game
  // both pass.
  EXPECT_EQ(GameMgr::Existing() ? GameMgr::Existing()->GetCurrentGame() : nullptr, nullptr);
  EXPECT_EQ(eng::MessageBus::Get().SubscriberCount("FillAll"), 0u);
}

}  // namespace
}  // namespace playtest
