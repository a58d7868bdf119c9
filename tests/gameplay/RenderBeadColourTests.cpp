// Every bead is drawn in its cell's colour, headless: the null backend records
// each draw with the property block the shader would see. Transparent cells
// draw no bead, and a bead hidden on them keeps a transparent colour.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/app/Runtime.h"
#include "engine/base/Clock.h"
#include "engine/render/Camera.h"
#include "engine/render/DetailLevels.h"
#include "engine/render/Layers.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/step/Step.h"
#include "engine/tween/TweenEngine.h"
#include "engine/base/ServiceRegistry.h"
#include "gameplay/board/NodeProxy.h"
#include "gameplay/board/PicutreContent.h"
#include "gameplay/board/TileProxy.h"
#include "gameplay/picture/PictureColors.h"
#include "gameplay/scene/BoardSceneSetup.h"
#include "gameplay/scene/SceneProxy.h"

namespace {

using DedodiZavo::NodeProxy;
using DedodiZavo::TileProxy;

// Rows top first; '.' is a transparent cell.
struct Legend {
  char key;
  eng::Color32 colour;
};
constexpr Legend kLegend[] = {{'r', {230, 20, 20, 255}}, {'g', {20, 200, 30, 255}}, {'b', {20, 40, 230, 255}},
                              {'k', {0, 0, 0, 255}},     {'h', {200, 120, 40, 128}}, {'.', {0, 0, 0, 0}}};

eng::Color32 ColourOf(char key) {
  for (const Legend& l : kLegend) {
    if (l.key == key) return l.colour;
  }
  return {0, 0, 0, 0};
}

class BeadColour : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::World::Get().Clear();
    eng::StepScheduler::Get().Clear();
    eng::TweenEngine::Get().Reset();
    eng::RenderSystem::Get().ResetForTests();
    eng::RenderSystem::Get().Null()->SetRecording(true);
    eng::Clock::Get().UseFakeClock(true);
    eng::ServiceRegistry::Reset();
    ASSERT_NE(BoardSceneSetup::Install(), nullptr);
    // The board camera's layers: everything but the hidden beads' and the capture copy's.
    auto* camObj = eng::SceneObject::Create("BoardCamera");
    camera_ = camObj->AddComponent<eng::Camera>();
    camera_->SetAsMain();
    camera_->SetCullingMask(eng::LayerMask::AllBut({NodeProxy::kHiddenLayer, SceneProxy::kCaptureLayer}));
    camObj->GetTransform().SetPosition({2, 30, 2});
    camObj->GetTransform().SetEulerAngles({90, 0, 0});
  }
  void TearDown() override {
    board_.reset();
    eng::World::Get().Clear();
    eng::ServiceRegistry::Reset();
  }

  void Build(const std::vector<std::string>& rowsTopFirst) {
    const int h = static_cast<int>(rowsTopFirst.size());
    const int w = static_cast<int>(rowsTopFirst.front().size());
    texture_ = eng::Texture::Create(w, h);
    for (int row = 0; row < h; ++row) {
      for (int x = 0; x < w; ++x) texture_->SetPixel(x, h - 1 - row, ColourOf(rowsTopFirst[row][x]));
    }
    board_ = std::make_unique<DedodiZavo::PicutreContent>(0);
    board_->Type = MapType::image;
    board_->Picture.ColorTypes = PictureColors::Palette(*texture_);
    std::vector<TileProxy*> tiles;
    ASSERT_TRUE(board_->CreateNodes(texture_.get(), 7.0f, tiles));
    board_->CaculateGroupBound();
    board_->NodesInitState();
    board_->DivideColorsInGroups();
    board_->SetGroup(0, 0, nullptr);
    board_->FillAll();
    eng::RenderSystem::Get().RenderFrame();
  }

  // The colour the shader sees on each draw of the bead's models this frame.
  std::vector<glm::vec4> DrawnColours(const NodeProxy& bead) const {
    std::vector<glm::vec4> colours;
    const eng::NullBackend* null = eng::RenderSystem::Get().Null();
    if (!null) return colours;
    for (const eng::DetailLevels* model : {bead.BaseLOD, bead.FinishLOD, bead.CircleFinishLOD}) {
      if (!model) continue;
      for (const eng::DrawRecord* d : null->LastFrame().DrawsOfObject(&model->Object())) {
        colours.push_back(d->Color("_Color"));
      }
    }
    return colours;
  }

  eng::Camera* camera_ = nullptr;
  std::shared_ptr<eng::Texture> texture_;
  std::unique_ptr<DedodiZavo::PicutreContent> board_;
};

TEST_F(BeadColour, EachPlacedBeadIsDrawnInItsCellsColourAndTransparentCellsDrawNone) {
  Build({"rg.b", "kh.r", "bbgg"});
  ASSERT_NE(eng::RenderSystem::Get().Null(), nullptr);
  int drawnBeads = 0;
  for (int y = 0; y < texture_->Height(); ++y) {
    for (int x = 0; x < texture_->Width(); ++x) {
      SCOPED_TRACE(::testing::Message() << "cell " << x << "," << y);
      TileProxy* tile = board_->TileAtCell(x, y);
      ASSERT_NE(tile, nullptr);
      const eng::Color32 cell = texture_->GetPixel(x, y);
      const NodeProxy* bead = tile->DominoNodeProxy;
      if (cell.a == 0) {
        if (bead) {
          EXPECT_TRUE(DrawnColours(*bead).empty()) << "a transparent cell shows a bead";
          EXPECT_EQ(bead->Color.a, 0.0f);
        }
        continue;
      }
      ASSERT_NE(bead, nullptr);
      const std::vector<glm::vec4> drawn = DrawnColours(*bead);
      ASSERT_FALSE(drawn.empty()) << "the placed bead is not drawn";
      for (const glm::vec4& c : drawn) {
        EXPECT_NEAR(c.r * 255.0f, cell.r, 0.5f);
        EXPECT_NEAR(c.g * 255.0f, cell.g, 0.5f);
        EXPECT_NEAR(c.b * 255.0f, cell.b, 0.5f);
        // A placed bead shows at full display alpha whatever its cell's alpha.
        EXPECT_FLOAT_EQ(c.a, 1.0f);
      }
      ++drawnBeads;
    }
  }
  EXPECT_EQ(drawnBeads, 10);
}

// Built beads carry their shadow plane and glossiness in the block their
// colour went out in, before the delayed shadow pass has run; that pass then
// finds nothing to change.
TEST_F(BeadColour, BuiltBeadsDrawWithTheirShadowPlaneBeforeTheDelayedPass) {
  Build({"rk", "gb"});  // no frame has run: only the build's own writes are drawn
  const eng::NullBackend* null = eng::RenderSystem::Get().Null();
  ASSERT_NE(null, nullptr);
  struct Case {
    int x, y;
    float glossiness;
  };
  const Case cases[] = {{0, 1, 1.0f}, {1, 1, 0.5f}, {0, 0, 1.0f}, {1, 0, 1.0f}};  // black is less glossy
  std::vector<const eng::RendererBlock*> applied;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "cell " << c.x << "," << c.y);
    NodeProxy* bead = board_->TileAtCell(c.x, c.y)->DominoNodeProxy;
    ASSERT_NE(bead, nullptr);
    const auto draws = null->LastFrame().DrawsOfObject(&bead->BaseLOD->Object());
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.front()->Vector("_ShadowPlane"), glm::vec4(0, 1, 0, 0.1f));
    EXPECT_FLOAT_EQ(draws.front()->Float("_Glossiness"), c.glossiness);
    EXPECT_EQ(draws.front()->Color(), bead->Color);
    applied.push_back(bead->BaseLOD->Object().GetComponent<eng::MeshRenderer>()->SharedBlock());
  }
  for (int frame = 0; frame < 2; ++frame) eng::Runtime::Get().RunFrame();  // the delayed shadow pass runs
  for (size_t i = 0; i < std::size(cases); ++i) {
    NodeProxy* bead = board_->TileAtCell(cases[i].x, cases[i].y)->DominoNodeProxy;
    EXPECT_EQ(bead->BaseLOD->Object().GetComponent<eng::MeshRenderer>()->SharedBlock(), applied[i]);
  }
}

// A bead built on a transparent cell and shown anyway (as a camera drawing the
// hidden layer would) keeps its transparent colour: it can never show as black.
TEST_F(BeadColour, ABeadOfATransparentCellIsDrawnTransparent) {
  Build({"r.", "rr"});
  TileProxy* tile = board_->TileAtCell(1, 1);
  ASSERT_NE(tile, nullptr);
  ASSERT_NE(tile->DominoNodeProxy, nullptr) << "fill-all builds every cell's bead";
  NodeProxy& bead = *tile->DominoNodeProxy;
  bead.Show();
  bead.SetColor();
  eng::RenderSystem::Get().RenderFrame();
  const std::vector<glm::vec4> drawn = DrawnColours(bead);
  ASSERT_FALSE(drawn.empty());
  for (const glm::vec4& c : drawn) EXPECT_EQ(c.a, 0.0f);
}

// Ironing builds a bead's fused model the first time; it then draws in the
// bead's colour with the shadow plane the loose model had, on the shown layer,
// while the loose model is no longer drawn.
TEST_F(BeadColour, AnIronedBeadDrawsItsNewFusedModelInItsColourAndShadow) {
  Build({"rg", "bk"});
  eng::RenderSystem::Get().RenderFrame();  // the shadows' blocks are applied a frame late
  TileProxy* tile = board_->TileAtCell(1, 1);
  ASSERT_NE(tile, nullptr);
  ASSERT_NE(tile->DominoNodeProxy, nullptr);
  NodeProxy& bead = *tile->DominoNodeProxy;
  const eng::NullBackend* null = eng::RenderSystem::Get().Null();
  const auto loose = null->LastFrame().DrawsOfObject(&bead.BaseLOD->Object());
  ASSERT_FALSE(loose.empty());
  const glm::vec4 plane = loose.front()->Vector("_ShadowPlane");
  ASSERT_NE(plane, glm::vec4(0.0f)) << "the loose model carries a shadow plane";
  ASSERT_EQ(bead.FinishLOD, nullptr) << "a bead not yet ironed has no fused model";

  ASSERT_TRUE(bead.Ironing());
  ASSERT_NE(bead.FinishLOD, nullptr);
  EXPECT_EQ(bead.CircleFinishLOD, nullptr) << "a bitmap bead builds only its own fused model";
  eng::RenderSystem::Get().RenderFrame();
  EXPECT_TRUE(null->LastFrame().DrawsOfObject(&bead.BaseLOD->Object()).empty());
  const auto fused = null->LastFrame().DrawsOfObject(&bead.FinishLOD->Object());
  ASSERT_FALSE(fused.empty());
  const eng::Color32 cell = texture_->GetPixel(1, 1);
  for (const eng::DrawRecord* d : fused) {
    EXPECT_NEAR(d->Color().r * 255.0f, cell.r, 0.5f);
    EXPECT_NEAR(d->Color().g * 255.0f, cell.g, 0.5f);
    EXPECT_NEAR(d->Color().b * 255.0f, cell.b, 0.5f);
    EXPECT_EQ(d->Vector("_ShadowPlane"), plane);
  }
  EXPECT_EQ(bead.FinishLOD->CurrentLevel(), bead.BaseLOD->CurrentLevel());
}

}  // namespace
