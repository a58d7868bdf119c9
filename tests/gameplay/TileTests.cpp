#include "BoardFixture.h"
#include "core/settings/LocalSetting.h"
#include "gameplay/data/DataManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/DetailLevels.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/board/BoardPieces.h"

using namespace boardtest;
using DedodiZavo::NodeProxy;
using DedodiZavo::TileProxy;

namespace {
constexpr eng::Color32 kRed{255, 0, 0, 255};
constexpr eng::Color32 kBlue{0, 0, 255, 255};

class TileTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    auto& bus = eng::MessageBus::Get();
    for (const char* name : {"StopTips", "CheckIroningFinish"}) {
      bus.Subscribe<>(name, [this, name] { sent.push_back(name); }, this);
    }
    for (const char* name : {"CheckLastCount", "IncreaseColorCount", "DecreaseColorCount"}) {
      bus.Subscribe<int>(name, [this, name](int c) { sent.push_back(fmt::format("{}({})", name, c)); }, this);
    }
    for (const char* name : {"ClearProxyColor", "ResetProxyColor"}) {
      bus.Subscribe<int, int>(
          name, [this, name](int x, int y) { sent.push_back(fmt::format("{}({},{})", name, x, y)); }, this);
    }
  }
  // 2 by 2: red everywhere but a blue cell at (1, 1).
  void BuildSmall(bool daily = false) { ASSERT_TRUE(Build(Picture({"rb", "rr"}, {{'r', kRed}, {'b', kBlue}}), daily)); }
  NodeProxy* Ready(TileProxy* tile) {
    tile->DominoNodeProxy = tile->DominoNodeProxyData->buildReadyNodeProxy();
    return tile->DominoNodeProxy;
  }
  static void Seconds(double s) {
    const int frames = static_cast<int>(s * 60.0 + 0.5);
    Frames(frames);
  }
  std::vector<std::string> sent;
};

glm::vec3 Euler(const NodeProxy* bead) { return bead->GetTransform().EulerAngles(); }

bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
  return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(eps)));
}

bool NearAngles(const glm::vec3& a, const glm::vec3& b, float eps = 0.05f) {
  glm::vec3 d = glm::mod(a - b + 540.0f, 360.0f) - 180.0f;
  return glm::all(glm::lessThan(glm::abs(d), glm::vec3(eps)));
}

}  // namespace

TEST_F(TileTest, RecipeBeadHoversHiddenAtItsStartPose) {
  BuildSmall();
  TileProxy* tile = board->TileAtCell(0, 0);
  NodeProxy* bead = Ready(tile);
  ASSERT_NE(bead, nullptr);
  EXPECT_EQ(bead->EndPos, glm::vec3(0, 0.89f, 0));
  EXPECT_TRUE(Near(bead->GetTransform().Position(), glm::vec3(0, 1.19f, 0)));
  EXPECT_TRUE(NearAngles(Euler(bead), glm::vec3(-53.819f, -0.514f, -25.198f)));
  EXPECT_EQ(bead->BaseLOD->Object().Layer(), 4);
  EXPECT_EQ(bead->colorIndex, 0);
  EXPECT_EQ(bead->Pic_X, 0);
  EXPECT_FALSE(bead->isDown);
  EXPECT_EQ(bead->Color, glm::vec4(1, 0, 0, 1));
}

TEST_F(TileTest, CatalogueTakeFallsIntoPlaceOnTheClock) {
  BuildSmall();
  TileProxy* tile = board->TileAtCell(0, 0);
  NodeProxy* bead = Ready(tile);
  tile->EnableCollider();
  game.group = 0;
  game.color = 0;
  scene.tweezer.hold = true;
  tile->RayClick();
  EXPECT_TRUE(tile->hasFill);
  EXPECT_EQ(scene.tweezer.puts, 1);
  EXPECT_EQ(scene.tweezer.lastPut, glm::vec3(0, 0.62f, 0));
  EXPECT_EQ(sent, (std::vector<std::string>{"StopTips"}));
  EXPECT_FALSE(bead->isDown);

  ASSERT_EQ(scene.tweezer.held.size(), 1u);
  const glm::vec3 pose(0.0f, 3.0f, 0.0f), rot(-60.0f, 10.0f, 0.0f);
  scene.tweezer.held.front()(pose, rot);
  EXPECT_TRUE(bead->isDown);
  EXPECT_EQ(bead->BaseLOD->Object().Layer(), 0);
  EXPECT_TRUE(Near(bead->GetTransform().Position(), pose));
  EXPECT_TRUE(tile->Collider->IsTrigger());
  EXPECT_FALSE(tile->PlanarShadow->Enabled());
  EXPECT_EQ(sent, (std::vector<std::string>{"StopTips", "ClearProxyColor(0,0)", "CheckLastCount(0)"}));

  Seconds(0.1);  // the move (0.2 s) is under way, the turn (after 0.07 s) has just begun
  const glm::vec3 mid = bead->GetTransform().Position();
  EXPECT_LT(mid.y, 3.0f);
  EXPECT_GT(mid.y, 0.89f);
  Seconds(0.15);
  EXPECT_TRUE(Near(bead->GetTransform().Position(), bead->EndPos));
  EXPECT_FALSE(NearAngles(Euler(bead), bead->endRot));
  Seconds(0.4);
  EXPECT_TRUE(NearAngles(Euler(bead), glm::vec3(-90, 0, 0)));

  // A bead that is down does not fall again.
  bead->FallDown(glm::vec3(5, 5, 5), glm::vec3(0));
  EXPECT_TRUE(Near(bead->GetTransform().Position(), bead->EndPos));
}

TEST_F(TileTest, CatalogueTouchOnAnotherColourGroupOrFilledTileDoesNothing) {
  BuildSmall();
  TileProxy* blue = board->TileAtCell(1, 1);
  TileProxy* red = board->TileAtCell(0, 0);
  Ready(blue);
  Ready(red);
  game.color = 0;
  blue->RayClick();  // another colour
  game.group = 1;
  red->RayClick();  // another group
  game.group = 0;
  red->SetFill();
  red->RayClick();  // already filled
  game.beadGame = false;
  board->TileAtCell(1, 0)->RayClick();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(scene.tweezer.puts, 0);
  EXPECT_FALSE(board->TileAtCell(0, 1)->IsCanHitDown());  // not the bead game
  game.beadGame = true;
  EXPECT_TRUE(board->TileAtCell(0, 1)->IsCanHitDown());
  EXPECT_FALSE(blue->IsCanHitDown());
}

TEST_F(TileTest, IroningSwapsTheModelOnceAndSkipsTransparentBeads) {
  BuildSmall();
  TileProxy* tile = board->TileAtCell(0, 0);
  NodeProxy* bead = Ready(tile);
  bead->EndState();
  scene.ironing = true;
  tile->RayClick();
  EXPECT_TRUE(tile->hasIroned);
  EXPECT_FALSE(tile->MeshRenderer->Enabled());
  EXPECT_FALSE(bead->BaseShown());
  EXPECT_TRUE(bead->FinishLOD->Object().ActiveSelf());
  EXPECT_TRUE(!bead->CircleFinishLOD || !bead->CircleFinishLOD->Object().ActiveSelf());
  EXPECT_EQ(sent, (std::vector<std::string>{"CheckIroningFinish"}));
  Frames(1);
  EXPECT_LT(bead->GetTransform().LocalScale().x, 6.0f);  // from 7 - 1.25 back up to 7
  Frames(60);
  EXPECT_NEAR(bead->GetTransform().LocalScale().x, 7.0f, 1e-4);
  tile->RayClick();
  EXPECT_EQ(sent.size(), 1u);

  // A transparent catalogue bead: marked ironed, nothing sent, tile still drawn.
  ASSERT_TRUE(Build(Picture({"r.", "rr"}, {{'r', kRed}})));
  TileProxy* hole = board->TileAtCell(1, 1);
  hole = board->Tiles[3];
  Ready(hole);
  sent.clear();
  hole->RayClick();
  EXPECT_TRUE(hole->hasIroned);
  EXPECT_TRUE(hole->MeshRenderer->Enabled());
  EXPECT_TRUE(sent.empty());
}

// A bead built in code carries its loose model on its own object, so ironing
// switches the model's renderer off rather than the object: colour changes
// must not bring it back, while a reset or a trip through the pool does.
TEST_F(TileTest, AnIronedBeadKeepsItsLooseModelOffUntilResetOrReused) {
  BuildSmall();
  NodeProxy* bead = Ready(board->TileAtCell(0, 0));
  ASSERT_EQ(&bead->BaseLOD->Object(), &bead->Object());
  auto* loose = bead->Object().GetComponent<eng::MeshRenderer>();
  bead->EndState();
  ASSERT_TRUE(bead->Ironing());
  EXPECT_TRUE(bead->Object().ActiveSelf());
  bead->RaycastUp();  // both rewrite the colour and switch the renderers on
  bead->RaycastDown();
  EXPECT_FALSE(bead->BaseShown());
  EXPECT_FALSE(loose->IsDrawable());
  EXPECT_TRUE(bead->FinishLOD->Object().GetComponent<eng::MeshRenderer>()->IsDrawable());

  bead->ResetInit();
  EXPECT_TRUE(bead->BaseShown());
  EXPECT_TRUE(loose->IsDrawable());
  EXPECT_FALSE(bead->FinishLOD->Object().ActiveSelf());

  ASSERT_TRUE(bead->Ironing());
  pool.PutBack(bead);
  eng::SceneObject* again = pool.Get("Node");
  ASSERT_EQ(again, &bead->Object());
  EXPECT_TRUE(bead->BaseShown());
  EXPECT_TRUE(loose->IsDrawable());
}

TEST_F(TileTest, DailyPlaceAndRemove) {
  BuildSmall(/*daily=*/true);
  TileProxy* tile = board->TileAtCell(1, 1);
  game.editMode = false;
  tile->RayClick();  // removing from an empty tile does nothing
  EXPECT_TRUE(sent.empty());

  game.editMode = true;
  tile->EnableCollider();
  tile->RayClick();  // builds the bead from its recipe and puts it
  ASSERT_NE(tile->DominoNodeProxy, nullptr);
  NodeProxy* bead = tile->DominoNodeProxy;
  EXPECT_TRUE(bead->isDown);
  EXPECT_FALSE(tile->Collider->IsTrigger());  // stays solid so it can be taken off
  EXPECT_EQ(sent, (std::vector<std::string>{"StopTips", "ClearProxyColor(1,1)", "IncreaseColorCount(1)"}));
  tile->RayClick();  // filled: nothing more
  EXPECT_EQ(sent.size(), 3u);

  // The recipe was recoloured to red meanwhile (the colour chosen last).
  tile->DominoNodeProxyData->Color = glm::vec4(1, 0, 0, 1);
  tile->DominoNodeProxyData->colorIndex = 0;
  game.editMode = false;
  sent.clear();
  tile->RayClick();
  EXPECT_FALSE(tile->hasFill);
  EXPECT_FALSE(bead->isDown);
  EXPECT_EQ(bead->Color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(tile->colorIndex, 0);
  EXPECT_TRUE(Near(bead->GetTransform().Position(), bead->StartPos));
  EXPECT_EQ(bead->BaseLOD->Object().Layer(), 4);
  EXPECT_EQ(scene.tweezer.resets, 1);
  EXPECT_EQ(game.cursorHides, 1);
  EXPECT_EQ(sent, (std::vector<std::string>{"DecreaseColorCount(1)", "ResetProxyColor(1,1)"}));
}

TEST_F(TileTest, DailyHitTestArmsTheTweezer) {
  BuildSmall(/*daily=*/true);
  TileProxy* tile = board->TileAtCell(0, 0);
  scene.tweezer.putAction = false;
  EXPECT_FALSE(tile->IsCanHitDown());
  EXPECT_TRUE(scene.tweezer.raycast);
  scene.tweezer.putAction = true;
  EXPECT_TRUE(tile->IsCanHitDown());
  game.editMode = false;  // removing: only a placed bead
  scene.tweezer.raycast = false;
  EXPECT_FALSE(tile->IsCanHitDown());
  EXPECT_FALSE(scene.tweezer.raycast);
}

TEST_F(TileTest, GlossinessAndDetailLevel) {
  BuildSmall();
  NodeProxy* bead = Ready(board->TileAtCell(0, 0));
  bead->Color = glm::vec4(0, 0, 0, 1);
  bead->SetColor();
  auto* base = bead->BaseLOD->Object().GetComponent<eng::MeshRenderer>();
  EXPECT_FLOAT_EQ(base->Block().GetFloat("_Glossiness"), 0.5f);
  bead->Color = glm::vec4(0.1f, 0, 0, 1);
  bead->SetColor();
  EXPECT_FLOAT_EQ(base->Block().GetFloat("_Glossiness"), 1.0f);
  bead->raycastAlpha = 0.5f;
  bead->SetColor();
  EXPECT_FLOAT_EQ(base->Block().GetColor("_Color").a, 0.5f);
  EXPECT_FLOAT_EQ(bead->Color.a, 0.5f);  // the display alpha is the bead's colour alpha

  run.CurrentMapSize = 12;
  EXPECT_EQ(NodeProxy::DetailLevelForBoard(), 1);  // Low: fine only up to 10
  bead->InitState();
  EXPECT_EQ(bead->BaseLOD->ForcedLevel(), 1);
  LocalSetting::SetInt(Global::APP_KEY_PERFORMANCETEST, static_cast<int>(QualityLevelType::Medium));
  Env::ResetRunState();
  EXPECT_EQ(NodeProxy::DetailLevelForBoard(), 0);
  run.CurrentMapSize = 21;
  EXPECT_EQ(NodeProxy::DetailLevelForBoard(), 1);
}

TEST_F(TileTest, ThemeMaterialsAndRecycling) {
  BuildSmall();
  TileProxy* tile = board->TileAtCell(0, 0);
  EXPECT_EQ(tile->MeshRenderer->GetMaterial()->Name(), "Main/Material/BeadFloor.mat");
  // The player's choice, made where the shop makes it: in the player data.
  auto choose = [](int theme) {
    DataManager::Instance().UnlockProp(EProp::Theme, theme);
    DataManager::Instance().SetCurrentThemeId(theme);
  };
  choose(5);
  eng::MessageBus::Get().Send("UpdateTheme");
  EXPECT_EQ(tile->MeshRenderer->GetMaterial()->Name(), "Main/Material/BeadFloor.mat");
  choose(2);
  eng::MessageBus::Get().Send("UpdateTheme");
  EXPECT_EQ(tile->MeshRenderer->GetMaterial()->Name(), "Main/Material/BeadOcean.mat");

}

// Tiles listen for a new theme through one subscription between them, made
// again after the bus was cleared, and a destroyed tile is no longer told.
TEST_F(TileTest, EveryTileHearsANewThemeThroughOneSubscription) {
  auto& bus = eng::MessageBus::Get();
  const size_t before = bus.SubscriberCount("UpdateTheme");
  BuildSmall();
  EXPECT_EQ(bus.SubscriberCount("UpdateTheme"), before + 1) << "four tiles, one subscription";
  auto choose = [](int theme) {
    DataManager::Instance().UnlockProp(EProp::Theme, theme);
    DataManager::Instance().SetCurrentThemeId(theme);
  };
  auto* gone = BoardPieces::MakeTile()->GetComponent<TileProxy>();
  gone->Init();
  eng::DestroyImmediate(&gone->Object());
  Frames(1);  // freed: telling it now would be a use after free
  choose(3);
  bus.Send("UpdateTheme");
  for (TileProxy* tile : board->Tiles) EXPECT_EQ(tile->MeshRenderer->GetMaterial()->Name(), "Main/Material/BeadPink.mat");
  bus.Clear();
  TileProxy* kept = board->TileAtCell(0, 0);
  kept->Init();  // a board built after the clear listens again
  choose(1);
  bus.Send("UpdateTheme");
  EXPECT_EQ(kept->MeshRenderer->GetMaterial()->Name(), "Main/Material/BeadWood.mat");
  EXPECT_EQ(bus.SubscriberCount("UpdateTheme"), 1u);
}

// The ghost bead is built only when first shown: a bitmap board never shows
// one, and a big board would otherwise carry a hidden model per cell.
TEST_F(TileTest, TheGhostBeadIsBuiltWhenFirstShownInItsBeadsColour) {
  BuildSmall();
  TileProxy* tile = board->TileAtCell(1, 1);
  EXPECT_EQ(tile->BeadLOD, nullptr);
  EXPECT_EQ(tile->Object().FindChild("Ghost"), nullptr);
  tile->HideText();  // nothing to hide
  tile->ShowText();  // bitmap tiles show none
  EXPECT_EQ(tile->BeadLOD, nullptr);
  tile->IsSVG = true;
  Ready(tile);
  tile->ShowText();
  ASSERT_NE(tile->BeadLOD, nullptr);
  EXPECT_EQ(&tile->BeadLOD->Object(), tile->Object().FindChild("Ghost"));
  EXPECT_TRUE(tile->BeadLOD->Object().ActiveSelf());
  EXPECT_TRUE(tile->isPlayAlpha);
  const auto* ghost = tile->BeadLOD->Object().GetComponent<eng::MeshRenderer>();
  ASSERT_NE(ghost, nullptr);
  const glm::vec4 blue(0.0f, 0.0f, 1.0f, 1.0f);
  EXPECT_TRUE(glm::all(glm::equal(ghost->Block().GetColor("_Color"), blue)));
  tile->HideText();
  EXPECT_FALSE(tile->BeadLOD->Object().ActiveSelf());
  eng::DetailLevels* first = tile->BeadLOD;
  tile->ShowText();
  EXPECT_EQ(tile->BeadLOD, first) << "shown again, not built again";
  EXPECT_EQ(tile->Object().ChildCount(), 1u);
}

TEST_F(TileTest, DespawnAndSpawnResetTheTile) {
  BuildSmall();
  TileProxy* tile = board->TileAtCell(0, 0);
  Ready(tile);
  tile->EnableCollider();
  tile->GetTransform().SetLocalScale(glm::vec3(3.0f));
  tile->Collider->SetSize(glm::vec3(5.0f));
  tile->SetFill();
  pool.PutBack(tile);
  EXPECT_TRUE(tile->Collider->IsTrigger());
  EXPECT_EQ(tile->GetTransform().LocalScale(), glm::vec3(1.0f));
  // As a new tile's collider: flat, a whole cell in x and z.
  EXPECT_EQ(tile->Collider->Size(), BoardPieces::MakeTile()->GetComponent<eng::BoxCollider>()->Size());
  EXPECT_EQ(tile->Collider->Size(), glm::vec3(1, 0.2f, 1));
  ASSERT_EQ(pool.Get("Tile")->GetComponent<TileProxy>(), tile);
  EXPECT_FALSE(tile->hasFill);
  EXPECT_EQ(tile->Pic_X, -1);
  EXPECT_EQ(tile->colorIndex, -1);
  EXPECT_EQ(tile->DominoNodeProxy, nullptr);
}

// The tweezer's cast looks straight down for a tile under each sampled point: on
// a board built from reused tiles (a restart, the next picture) every point over
// the board must still find the tile of its cell.
TEST_F(TileTest, StraightDownCastsFindATileEverywhereOnABoardOfReusedTiles) {
  constexpr int kSide = 8;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "new tiles" : "reused tiles");
    ASSERT_TRUE(Build(Solid(kSide, kSide, kRed)));
    EXPECT_EQ(pool.Made("Tile"), kSide * kSide) << "the second board reuses the first one's tiles";
    eng::PhysicsWorld::Get().Step(eng::Clock::kFakeStep);  // moved colliders are re-read
    constexpr int kSamples = 51;
    int misses = 0;
    for (int i = 0; i < kSamples; ++i) {
      for (int j = 0; j < kSamples; ++j) {
        // Inside the board's outer cells, a hair short of their outer edges.
        const float x = -0.49f + (kSide - 0.02f) * i / (kSamples - 1);
        const float z = -0.49f + (kSide - 0.02f) * j / (kSamples - 1);
        eng::CastHit hit;
        const bool found = eng::PhysicsWorld::Get().Raycast({x, 5.0f, z}, {0, -1, 0}, 10.0f, hit);
        const auto* tile = found ? hit.collider->Object().GetComponent<TileProxy>() : nullptr;
        // The tile of the point's cell (either one on a shared edge).
        const glm::vec3 at = tile ? tile->GetTransform().Position() : glm::vec3(-100.0f);
        if (std::abs(at.x - x) > 0.5f || std::abs(at.z - z) > 0.5f) ++misses;
      }
    }
    EXPECT_EQ(misses, 0) << "of " << kSamples * kSamples << " points";
    for (TileProxy* t : board->Tiles) pool.PutBack(t);
    board.reset();
  }
}
