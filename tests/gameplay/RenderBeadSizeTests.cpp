// Every bead drawn in the game covers one cell: board beads built at the play
// loop's scale in each model and detail level, the tile's ghost bead, the bead
// held by the tweezer; the tile stays one cell at scale 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/render/DetailLevels.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/step/Step.h"
#include "engine/tween/TweenEngine.h"
#include "engine/base/ServiceRegistry.h"
#include "gameplay/data/PlayRunData.h"
#include "gameplay/ports/IBoardPool.h"
#include "gameplay/board/NodeProxy.h"
#include "gameplay/board/PicutreContent.h"
#include "gameplay/board/TileProxy.h"
#include "gameplay/picture/PictureColors.h"
#include "gameplay/board/ProceduralBoardPool.h"
#include "gameplay/scene/BoardSceneSetup.h"
#include "gameplay/scene/PlanarShadow.h"
#include "gameplay/scene/SceneProxy.h"
#include "gameplay/tools/Tweezer.h"

namespace {

class BeadSize : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::World::Get().Clear();
    eng::StepScheduler::Get().Clear();
    eng::TweenEngine::Get().Reset();
    eng::RenderSystem::Get().ResetForTests();
    eng::Clock::Get().UseFakeClock(true);
    eng::ServiceRegistry::Reset();
  }
  void TearDown() override {
    board.reset();
    eng::World::Get().Clear();
    eng::ServiceRegistry::Reset();
  }

  // A 3 x 2 two-colour bitmap built as the play loop builds it, every bead placed.
  void BuildBoard() {
    ASSERT_NE(BoardSceneSetup::Install(), nullptr);
    auto texture = eng::Texture::Create(3, 2);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) texture->SetPixel(x, y, x < 2 ? eng::Color32{200, 30, 30, 255} : eng::Color32{30, 30, 200, 255});
    }
    board = std::make_unique<DedodiZavo::PicutreContent>(0);
    board->Type = MapType::image;
    board->Picture.ColorTypes = PictureColors::Palette(*texture);
    std::vector<DedodiZavo::TileProxy*> tiles;
    ASSERT_TRUE(board->CreateNodes(texture.get(), 7.0f, tiles));
    board->CaculateGroupBound();
    board->NodesInitState();
    board->DivideColorsInGroups();
    board->SetGroup(0, 0, nullptr);
    board->FillAll();
  }

  // Width of a model across the board (world x) at the given detail level, in cells.
  static float WidthAt(eng::DetailLevels& model, int level) {
    model.ForceLevel(level);
    auto* r = model.Object().GetComponent<eng::MeshRenderer>();
    EXPECT_NE(r, nullptr);
    return r ? r->WorldBounds().Size().x : 0.0f;
  }

  std::unique_ptr<DedodiZavo::PicutreContent> board;
};

TEST_F(BeadSize, BoardBeadsCoverOneCellInEveryModelAndLevel) {
  BuildBoard();
  ASSERT_EQ(board->Tiles.size(), 6u);
  int beads = 0;
  for (DedodiZavo::TileProxy* tile : board->Tiles) {
    ASSERT_NE(tile->DominoNodeProxy, nullptr);
    DedodiZavo::NodeProxy& bead = *tile->DominoNodeProxy;
    bead.FusedModel(false);  // built on first ironing
    bead.FusedModel(true);
    for (eng::DetailLevels* model : {bead.BaseLOD, bead.FinishLOD, bead.CircleFinishLOD}) {
      ASSERT_NE(model, nullptr);
      for (int level = 0; level < eng::MeshFactory::kBeadLevels; ++level) {
        const float width = WidthAt(*model, level);
        EXPECT_GE(width, 0.85f) << model->Object().Name() << " level " << level;
        EXPECT_LE(width, 1.0f) << model->Object().Name() << " level " << level;
      }
    }
    // The tile under it is one cell at scale 1, and so is its ghost bead.
    ASSERT_NE(tile->MeshRenderer, nullptr);
    EXPECT_NEAR(tile->MeshRenderer->WorldBounds().Size().x, 0.96f, 0.01f);
    ASSERT_NE(tile->GhostModel(), nullptr);  // built on first showing
    const float ghost = WidthAt(*tile->BeadLOD, 0);
    EXPECT_GE(ghost, 0.85f);
    EXPECT_LE(ghost, 1.0f);
    ++beads;
  }
  EXPECT_EQ(beads, 6);
}

TEST_F(BeadSize, SetUpRegistersTheServicesAndStartsWithAnEmptyPool) {
  BuildBoard();
  EXPECT_EQ(eng::ServiceRegistry::Find<IBoardPool>(), static_cast<IBoardPool*>(&BoardSceneSetup::Pool()));
  EXPECT_EQ(&eng::ServiceRegistry::Get<PlayRunData>(), &BoardSceneSetup::Run());
  EXPECT_EQ(SceneProxy::Instance()->BeadBase->Name(), "BitmapBase");
  EXPECT_EQ(BoardSceneSetup::Pool().Made("Tile"), 6);
  // Pieces made in code carry the planar shadow the pooled templates have.
  EXPECT_NE(board->Tiles[0]->Object().GetComponent<PlanarShadow>(), nullptr);
  // Pieces handed back and then destroyed with the world are never handed out
  // again: a second set-up starts with an empty pool and makes new ones.
  for (DedodiZavo::TileProxy* tile : board->Tiles) {
    if (tile->DominoNodeProxy) BoardSceneSetup::Pool().PutBack(tile->DominoNodeProxy);
    BoardSceneSetup::Pool().PutBack(tile);
  }
  board.reset();
  eng::World::Get().Clear();
  BoardSceneSetup::Install();
  EXPECT_EQ(BoardSceneSetup::Pool().Made("Tile"), 0);
  EXPECT_EQ(BoardSceneSetup::Pool().Made("Node"), 0);
  BuildBoard();
  EXPECT_EQ(BoardSceneSetup::Pool().Made("Tile"), 6);
  for (DedodiZavo::TileProxy* tile : board->Tiles) EXPECT_FALSE(tile->IsDestroyed());
}

TEST_F(BeadSize, TweezerHoldsAOneCellBead) {
  eng::SceneObject* tweezer = Tweezer::BuildModel({0, 2, 0});
  tweezer->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));  // untilted, so the box is the bead's own
  eng::SceneObject* bead = tweezer->FindChild("tweezers/BeadHolder/Bead");
  ASSERT_NE(bead, nullptr);
  auto* r = bead->GetComponent<eng::MeshRenderer>();
  ASSERT_NE(r, nullptr);
  const float across = r->WorldBounds().Size().x;
  EXPECT_GE(across, 0.85f);
  EXPECT_LE(across, 1.0f);
}

}  // namespace
