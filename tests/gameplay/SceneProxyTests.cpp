// The board scene: base sizing per picture, themes, per-picture distances, the
// tools' entry and exit, the ironing and finish sequences, reset and capture.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/config/Env.h"
#include "core/config/Global.h"
#include "core/debug/DebugOptions.h"
#include "engine/app/Runtime.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/bus/MessageBus.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/scene/World.h"
#include "engine/step/Step.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/TweenEngine.h"
#include "engine/base/ServiceRegistry.h"
#include "gameplay/ports/ISceneProxy.h"
#include "gameplay/board/NodeProxy.h"
#include "gameplay/board/TileGroup.h"
#include "gameplay/board/TileProxy.h"
#include "gameplay/data/DataManager.h"
#include "gameplay/data/PlayRunData.h"
#include "gameplay/scene/BoardSceneContent.h"
#include "gameplay/scene/CurlEf.h"
#include "gameplay/scene/PlanarShadow.h"
#include "gameplay/scene/SceneProxy.h"
#include "gameplay/scene/StandInSceneTools.h"
#include "tests/gameplay/TestWorld.h"

namespace {

// Builds a board scene in a fresh world and drives it frame by frame. The tests steer it through
// run, which supplies the map size, and tools, which supplies the tiles and the bead group, and
// they read the requested material paths from loaded.
class SceneTest : public ::testing::Test {
 protected:
  // The order matters: the world is started before any object is created, run is registered and
  // the main camera set before Build, and the tools and the material loader are in place before
  // the first frame, because the scene starts in it.
  void SetUp() override {
    dir_ = gameplay_test::TestFolder("pixolet_scene");
    ASSERT_TRUE(gameplay_test::StartWorld(dir_));
    eng::ServiceRegistry::Reset();
    eng::ServiceRegistry::Register<PlayRunData>(&run);
    auto* cam = eng::SceneObject::Create("Main Camera");
    mainCamera = cam->AddComponent<eng::Camera>();
    mainCamera->SetAsMain();
    scene = BoardSceneContent::Build();
    scene->SetTools(&tools);
    // Names each material by its path, so a test can tell from Name() which file a renderer wears,
    // and logs the path, so a test can also tell that nothing was loaded.
    scene->SetMaterialLoader([this](const std::string& path) {
      loaded.push_back(path);
      return std::make_shared<eng::Material>(eng::shaders::kLit, path);
    });
    Frames(1);  // the scene starts
  }
  // The registry holds a plain pointer to run, a member of this fixture, so it is emptied before
  // the fixture goes away.
  void TearDown() override {
    eng::ServiceRegistry::Reset();
    gameplay_test::EndWorld(dir_);
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) eng::Runtime::Get().RunFrame();
  }
  // Game seconds: the fake clock moves 1/60 s per frame.
  static void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
  eng::SceneObject* Floor() { return &scene->GetTransform().Find("Floor")->Object(); }

  std::filesystem::path dir_;
  PlayRunData run;
  StandInSceneTools tools;
  SceneProxy* scene = nullptr;
  eng::Camera* mainCamera = nullptr;
  std::vector<std::string> loaded;
};

TEST_F(SceneTest, RegistersAsTheBoardsSceneAndAsTheInstance) {
  EXPECT_EQ(SceneProxy::Instance(), scene);
  // The cast compares interface pointers, since the address of the ISceneProxy part may differ
  // from that of the whole object.
  EXPECT_EQ(eng::ServiceRegistry::Find<ISceneProxy>(), static_cast<ISceneProxy*>(scene));
  EXPECT_FALSE(scene->IsIroning());
  eng::SceneObject* copy = scene->CreateHighLight();
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->GetTransform().ChildCount(), 4u);
  EXPECT_NE(copy->GetTransform().Child(0)->Object().GetComponent<eng::MeshRenderer>(), nullptr);
}

// Sizes five boards one after the other on the same scene, so each case also shows that nothing is
// left over from the board before it.
TEST_F(SceneTest, BitmapBoardsSizeThePegboardAndTheTweezerFactor) {
  struct Case {
    glm::vec3 ru;
    glm::vec3 pegScale;
    float rimScale, tweezer;
  };
  // Tweezer scales worked out by hand; boards too small for a positive scale
  // get the smallest one, the tips closed.
  const Case cases[] = {
      {{9, 0, 9}, {7, 7, 7}, 0.9f, 0.755556f},
      {{29, 0, 29}, {21, 21, 7}, 2.7f, 1.133333f},
      {{4, 0, 4}, {3.5f, 3.5f, 7}, 0.45f, SceneProxy::kMinTweezerScale},
      {{0, 0, 0}, {0.7f, 0.7f, 7}, 0.09f, SceneProxy::kMinTweezerScale},
      {{15, 0, 5}, {11.2f, 4.2f, 7}, 1.44f, 0.991667f},
  };
  // Two rows expect this constant, so it has to be positive for them to prove that a small board
  // never gets a zero or negative scale.
  EXPECT_GT(SceneProxy::kMinTweezerScale, 0.0f);
  for (const auto& c : cases) {
    EXPECT_EQ(scene->UpdateFloor(MapType::image, 10, 0, 0, {0, 0, 0}, c.ru), 1);
    eng::SceneObject* base = &Floor()->GetTransform().Child(0)->Object();
    EXPECT_EQ(scene->BeadBase, base);
    EXPECT_TRUE(base->ActiveSelf());
    EXPECT_FALSE(Floor()->GetTransform().Child(1)->Object().ActiveSelf());
    const glm::vec3 peg = base->GetTransform().Child(0)->LocalScale();
    EXPECT_NEAR(peg.x, c.pegScale.x, 1e-4);
    EXPECT_NEAR(peg.y, c.pegScale.y, 1e-4);
    EXPECT_NEAR(peg.z, c.pegScale.z, 1e-4);
    EXPECT_NEAR(base->GetTransform().Child(1)->LocalScale().x, c.rimScale, 1e-4);
    EXPECT_NEAR(DebugOptions::Current().TweezerScale(), c.tweezer, 1e-4);
    // The base sits midway between the corners, and Center must agree with it: corner (9, 0, 9)
    // gives (4.5, 0.92, 4.5).
    const glm::vec3 centre(c.ru.x / 2, 0.92f, c.ru.z / 2);
    EXPECT_NEAR(glm::distance(base->GetTransform().Position(), centre), 0.0f, 1e-4);
    EXPECT_NEAR(glm::distance(scene->Center, centre), 0.0f, 1e-4);
    EXPECT_EQ(scene->CenterScale(), peg);
    // The flatiron starts level with the middle of the board in x, but at its near edge, z 0.
    const glm::vec3 start = scene->FlatironStartTrans->GetTransform().Position();
    EXPECT_FLOAT_EQ(start.x, c.ru.x / 2);
    EXPECT_FLOAT_EQ(start.z, 0.0f);
  }
  // The last board came after two that were held at the smallest scale, so this also shows that
  // the minimum does not stick.
  EXPECT_NEAR(DebugOptions::Current().TweezerScale(), 0.991667f, 1e-4);
}

TEST_F(SceneTest, VectorBoardsUseTheSecondBaseScaledToTheCircles) {
  scene->UpdateFloor(MapType::svg, 23, 0, 0, {1, 0, 2}, {21, 0, 22});
  eng::SceneObject* base = &Floor()->GetTransform().Child(1)->Object();
  EXPECT_EQ(scene->BeadBase, base);
  EXPECT_TRUE(scene->isSVG);
  EXPECT_FALSE(Floor()->GetTransform().Child(0)->Object().ActiveSelf());
  // The box runs from (1, 2) to (21, 22), 20 on both axes. That gives c = 20 * 0.6 = 12, d = 11
  // and h = (12 - 8.25) * 0.07 = 0.2625, so the two children checked below end up at y -1.9375 and
  // -1.8375.
  const float c = 20 * 0.6f, d = 22 * 0.5f, h = (c - 8.25f) * 0.07f;
  EXPECT_NEAR(glm::distance(base->GetTransform().LocalScale(), glm::vec3(c, c, 7)), 0.0f, 1e-4);
  EXPECT_NEAR(glm::distance(base->GetTransform().Position(), glm::vec3(d, 0.92f, d)), 0.0f, 1e-4);
  // Center is the middle of the box, (1 + 21) / 2 = 11 and (2 + 22) / 2 = 12, and so differs in z
  // from the position of the base.
  EXPECT_NEAR(glm::distance(scene->Center, glm::vec3(11, 0.92f, 12)), 0.0f, 1e-4);
  EXPECT_NEAR(base->GetTransform().Child(1)->LocalPosition().y, h - 2.2f, 1e-4);
  EXPECT_NEAR(base->GetTransform().Child(2)->LocalPosition().y, h - 2.1f, 1e-4);
  // Back to a bitmap board: the vector base goes away again.
  scene->UpdateFloor(MapType::image, 10, 0, 0, {0, 0, 0}, {9, 0, 9});
  EXPECT_FALSE(base->ActiveSelf());
  EXPECT_TRUE(Floor()->GetTransform().Child(0)->Object().ActiveSelf());
}

TEST_F(SceneTest, ThemesSwapTheFloorMaterialsAndShowOneDecorationSet) {
  eng::SceneObject* sets[] = {scene->objectsDefault, scene->objectsWood, scene->objectsOcean, scene->objectsPink};
  EXPECT_TRUE(sets[0]->ActiveSelf());  // theme 0 at the start
  DataManager::Instance().UnlockProp(EProp::Theme, 2);
  DataManager::Instance().SetCurrentThemeId(2);  // as the shop chooses it
  // Send reaches the scene at once: the checks follow without a frame in between.
  eng::MessageBus::Get().Send("UpdateTheme");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(sets[i]->ActiveSelf(), i == 2) << i;
  EXPECT_EQ(scene->floor->GetMaterial()->Name(), "Main/Material/BeadOcean.mat");
  EXPECT_EQ(scene->Plane->GetMaterial()->Name(), "Main/Material/ocean.mat");
  EXPECT_EQ(scene->floorBottom->GetMaterial()->Name(), "Main/Material/BoardSand.mat");
  const size_t loads = loaded.size();
  // One id past the last set and one below the first. Both must leave the current theme alone, and
  // the load count taken above shows that no material was even asked for.
  for (int unknown : {4, -1}) {
    scene->UpdateTheme(unknown);
    EXPECT_TRUE(sets[2]->ActiveSelf());
    EXPECT_EQ(scene->floor->GetMaterial()->Name(), "Main/Material/BeadOcean.mat");
  }
  EXPECT_EQ(loaded.size(), loads);
  // The data manager still says theme 2, so this shows that UpdateTheme goes by its argument and
  // not by the stored choice.
  scene->UpdateTheme(1);
  EXPECT_EQ(scene->Plane->GetMaterial()->Name(), "Main/Material/wood.mat");
  EXPECT_TRUE(sets[1]->ActiveSelf() && !sets[2]->ActiveSelf());
}

// Materials and decorations are handled apart: a load that returns null leaves the old floor
// material in place, while the decoration set still switches to the new theme.
TEST_F(SceneTest, MissingThemeMaterialKeepsTheOldOneWithALogLine) {
  eng::LogCapture cap;
  scene->SetMaterialLoader([](const std::string&) { return nullptr; });
  auto before = scene->floor->GetMaterial();
  scene->UpdateTheme(3);
  EXPECT_EQ(scene->floor->GetMaterial(), before);
  EXPECT_TRUE(cap.Contains("theme material missing: Main/Material/BeadPink.mat"));
  EXPECT_TRUE(scene->objectsPink->ActiveSelf());
}

// Both distances grow with the map size, by 1.5 and 0.3 per cell: size 10 gives 15 and 3, size 30
// gives 45 and 9. The first two checks read the values held before ResetConfig is called here,
// where the offset is 20.
TEST_F(SceneTest, PerPictureDistancesFollowTheMapSize) {
  EXPECT_FLOAT_EQ(scene->flatironMoveOffset, 20.0f);
  EXPECT_FLOAT_EQ(scene->finalDisplayHeight, 3.0f);
  for (auto [m, offset, height] : {std::tuple{10, 15.0f, 3.0f}, {30, 45.0f, 9.0f}}) {
    run.CurrentMapSize = m;
    scene->ResetConfig();
    EXPECT_FLOAT_EQ(scene->flatironMoveOffset, offset);
    EXPECT_FLOAT_EQ(scene->finalDisplayHeight, height);
  }
}

TEST_F(SceneTest, TweezerSlidesInAtTheGroupsNearEdgeAndLeavesBeforeThePaper) {
  run.CurrentMapSize = 10;
  scene->UpdateFloor(MapType::image, 10, 0, 0, {0, 0, 0}, {9, 0, 9});
  TileGroup group;
  group.LD = {0, 0, 0};
  group.RD = {9, 0, 0};
  // The tools keep a pointer to this local group, so it has to live until the last frame of the
  // test.
  tools.group = &group;
  scene->StartFillColor();
  ASSERT_NE(scene->Tweezer(), nullptr);
  eng::SceneObject* tweezer = scene->TweezerObject();
  const float y = scene->FlatironStartTrans->GetTransform().Position().y;
  // The entry starts 15 in front of the near edge, which is the offset of 1.5 per cell for a map
  // size of 10.
  EXPECT_NEAR(glm::distance(tweezer->GetTransform().Position(), glm::vec3(6, y, -15)), 0.0f, 1e-4);
  EXPECT_EQ(tools.tweezerScales, 1);
  Seconds(1.1);
  EXPECT_NEAR(tweezer->GetTransform().Position().z, 0.0f, 1e-3);

  scene->StartIroning();
  Seconds(1.0);
  // The tweezer has slid out again but still exists, so the pointer taken earlier may be read
  // here. After the next wait it is gone and must not be used.
  EXPECT_NEAR(tweezer->GetTransform().Position().z, -15.0f, 1e-3);
  Seconds(0.6);
  EXPECT_EQ(scene->Tweezer(), nullptr);
  EXPECT_TRUE(scene->IroningPaper->ActiveSelf());
  ASSERT_NE(scene->curl, nullptr);
  EXPECT_TRUE(scene->curl->StartUpdate);
  // The paper is curling into place, but ironing only counts as begun once the flatiron is there.
  EXPECT_FALSE(scene->IsIroning());
  Seconds(1.3);
  ASSERT_NE(scene->FlatironObject(), nullptr);
  EXPECT_TRUE(scene->IsIroning());
  EXPECT_NEAR(scene->FlatironObject()->GetTransform().LocalScale().x, 1.0f, 1e-5);
}

TEST_F(SceneTest, IroningWithoutATweezerGoesStraightToThePaper) {
  scene->UpdateFloor(MapType::image, 10, 0, 0, {0, 0, 0}, {9, 0, 9});
  scene->StartIroning();
  // One frame is enough here, against 1.6 s in the test above, as there is no tweezer to wait for.
  Frames(1);
  EXPECT_TRUE(scene->IroningPaper->ActiveSelf());
  ASSERT_NE(scene->paperObject, nullptr);
  const glm::vec3 paperScale = scene->IroningPaper->GetTransform().Child(0)->LocalScale();
  // The paper is 1.2 times the size of the pegboard: 10 cells give 7, and 7 * 1.2 = 8.4.
  EXPECT_NEAR(paperScale.x, 1.2f * 7.0f, 1e-4);
  EXPECT_EQ(tools.tweezersMade, 0);
}

// Stops the finish sequence halfway, while tiles and beads hang under other parents, and checks
// that Reset undoes all of it. Objects still parented to the flip root would be destroyed along
// with it.
TEST_F(SceneTest, ResetMidFlipPutsTilesAndBeadsBackAndRemovesTheFlipRoot) {
  scene->UpdateFloor(MapType::image, 10, 0, 0, {0, 0, 0}, {1, 0, 0});
  std::vector<DedodiZavo::TileProxy*> tiles;
  for (int x = 0; x < 2; ++x) {
    auto* t = eng::SceneObject::Create("Tile");
    auto* tile = t->AddComponent<DedodiZavo::TileProxy>();
    tile->Pic_X = x;
    tile->Pic_Y = 0;
    tile->hasFill = true;
    auto* n = eng::SceneObject::Create("Node");
    tile->DominoNodeProxy = n->AddComponent<DedodiZavo::NodeProxy>();
    tile->DominoNodeProxy->Color = {1, 0, 0, 1};
    tiles.push_back(tile);
  }
  // Ironing gets its tiles through the tools, while FinishIroning below takes the same list as an
  // argument.
  tools.tiles = tiles;
  scene->StartIroning();
  Seconds(2.5);
  ASSERT_TRUE(scene->IsIroning());
  bool called = false;
  scene->FinishIroning(true, tiles, [&] { called = true; });
  // The flag drops in the call itself, before any frame has run, although the sequence goes on for
  // seconds.
  EXPECT_FALSE(scene->IsIroning());
  Seconds(2.5);  // into the flip
  ASSERT_NE(scene->FlipRoot(), nullptr);
  EXPECT_EQ(scene->FlatironObject(), nullptr);
  // The board is split for the flip: tiles stay with the base, under its pegboard, while their
  // beads move under the first child of the flip root.
  EXPECT_EQ(tiles[0]->GetTransform().Parent(), scene->BeadBase->GetTransform().Child(0));
  EXPECT_EQ(&tiles[0]->DominoNodeProxy->GetTransform().Parent()->Object(),
            &scene->FlipRoot()->GetTransform().Child(0)->Object());
  scene->Reset();
  EXPECT_EQ(scene->FlipRoot(), nullptr);
  for (auto* tile : tiles) {
    EXPECT_EQ(tile->GetTransform().Parent(), nullptr);
    EXPECT_EQ(tile->DominoNodeProxy->GetTransform().Parent(), nullptr);
  }
  EXPECT_FALSE(scene->BeadBase->ActiveSelf());
  EXPECT_FALSE(scene->IroningPaper->ActiveSelf());
  // With the 2.5 s before the reset this makes 5.5 s. The test below sees the callback within 4 s,
  // so a sequence still running would have called by now.
  Seconds(3);
  EXPECT_FALSE(called);  // the reset stopped the finish sequence
  // Looks in the world itself, because a null FlipRoot() alone could also mean that only the
  // pointer was cleared.
  EXPECT_EQ(eng::World::Get().Find("FlipRoot"), nullptr);
}

// Lets the finish sequence run to its end and inspects the copy of the picture that it leaves for
// the capture camera, then the place where it has put that camera.
TEST_F(SceneTest, FinishBuildsTheCaptureCopyOnLayerEightAndCallsBack) {
  scene->UpdateFloor(MapType::image, 10, 0, 0, {0, 0, 0}, {2, 0, 1});
  std::vector<DedodiZavo::TileProxy*> tiles;
  for (int x = 0; x < 3; ++x) {
    auto* tile = eng::SceneObject::Create("Tile")->AddComponent<DedodiZavo::TileProxy>();
    tile->Pic_X = x;
    tile->Pic_Y = 1;
    tile->hasFill = x != 1;  // the middle one was never placed
    tile->DominoNodeProxy = eng::SceneObject::Create("Node")->AddComponent<DedodiZavo::NodeProxy>();
    tile->DominoNodeProxy->Color = {0, 0.5f, 1, 1};
    tiles.push_back(tile);
  }
  bool called = false;
  scene->FinishIroning(true, tiles, [&] { called = true; });
  Seconds(4.0);
  EXPECT_TRUE(called);
  eng::SceneObject* root = scene->CaptureRoot();
  ASSERT_NE(root, nullptr);
  // Three tiles give two copies, as the tile with hasFill false is left out.
  ASSERT_EQ(root->GetTransform().ChildCount(), 2u);
  EXPECT_EQ(root->Layer(), SceneProxy::kCaptureLayer);
  // Child 1 belongs to the tile at x 2, y 1, since the one at x 1 has no copy. Cells are 0.8
  // apart, which gives (1.6, 0.8, 0), so the empty cell keeps its gap.
  auto& first = root->GetTransform().Child(1)->Object();
  EXPECT_EQ(first.Layer(), SceneProxy::kCaptureLayer);
  EXPECT_NEAR(glm::distance(first.GetTransform().LocalPosition(), glm::vec3(1.6f, 0.8f, 0)), 0.0f, 1e-5);
  auto* r = first.GetComponent<eng::MeshRenderer>();
  EXPECT_EQ(r->GetMaterial()->Color(), glm::vec4(0, 0.5f, 1, 1));
  EXPECT_EQ(r->GetMaterial()->GetVector("_ShadowPlane"), glm::vec4(0, -140, 360, 400));
  ASSERT_NE(scene->captureCamera, nullptr);
  eng::SceneObject* capture = &scene->captureCamera->Object();
  // A 3 by 2 board seen by a 30-degree capture camera with the main camera's
  // aspect: x = 2 cells of 0.8 halved less 0.5; y = 1 cell of 0.8 halved less 1;
  // z worked out by hand for the aspect the test screen gives.
  ASSERT_NEAR(mainCamera->Aspect(), 720.0f / 1280.0f, 1e-4);
  EXPECT_NEAR(glm::distance(capture->GetTransform().Position(), glm::vec3(0.3f, -0.6f, -6.6283f)), 0.0f, 1e-3);
}

// Checks the position formula by itself, with no frames run. For 10 by 10 cells x = 9 * 0.8 / 2 -
// 0.5 = 3.1 and y = 3.6 - 1 = 2.6, while z also depends on the aspect and the field of view. The
// first row repeats the board of the test above.
TEST_F(SceneTest, TheCaptureCameraBacksOffWithTheBoardAndTheAspect) {
  struct Case {
    int a, b;
    float aspect, fov;
    glm::vec3 expected;  // worked out by hand
  };
  const Case cases[] = {
      {3, 2, 0.5625f, 30.0f, {0.3f, -0.6f, -6.6283f}},
      {10, 10, 1.0f, 30.0f, {3.1f, 2.6f, -10.6780f}},
      {4, 8, 0.5f, 60.0f, {0.7f, 1.8f, -7.5662f}},
      {5, 5, 0.0f, 30.0f, {1.1f, 0.6f, -6.3390f}},  // no aspect yet: taken as 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a << "x" << c.b << " aspect " << c.aspect);
    const glm::vec3 p = SceneProxy::CapturePosition(c.a, c.b, c.aspect, c.fov);
    EXPECT_NEAR(p.x, c.expected.x, 1e-4);
    EXPECT_NEAR(p.y, c.expected.y, 1e-4);
    EXPECT_NEAR(p.z, c.expected.z, 1e-3);
  }
}

// Gives the render system and the capture camera targets of their own before the capture, so that
// a missing restore shows up as a wrong pointer and not as a null that happens to match.
TEST_F(SceneTest, CaptureRestoresTheActiveTargetAndTheCameraAndCleansUp) {
  auto active = eng::RenderTarget::Create(32, 32, 24, "Active");
  eng::RenderSystem::Get().SetActiveTarget(active);
  eng::Camera* capture = scene->captureCamera;
  ASSERT_NE(capture, nullptr);
  auto own = eng::RenderTarget::Create(16, 16, 0, "Own");
  capture->SetTarget(own);
  capture->SetClearFlags(eng::ClearFlags::SolidColor);
  // Even an empty tile list creates a capture root, which gives Capture something to remove.
  scene->BuildCaptureCopy({});
  ASSERT_NE(scene->CaptureRoot(), nullptr);
  eng::LogCapture cap;
  // The null renderer draws no pixels: nothing is stored, yet everything is put back.
  EXPECT_FALSE(scene->Capture("2024_1_1"));
  EXPECT_EQ(eng::RenderSystem::Get().ActiveTarget(), active);
  EXPECT_EQ(capture->Target(), own);
  EXPECT_EQ(capture->GetClearFlags(), eng::ClearFlags::SolidColor);
  // The finish sequence leaves this camera in front of the board, and after a capture it stands at
  // the origin again.
  EXPECT_EQ(capture->Object().GetTransform().Position(), glm::vec3(0.0f));
  // The copy is used up by the capture even though nothing was stored, so another attempt needs a
  // new BuildCaptureCopy.
  EXPECT_EQ(scene->CaptureRoot(), nullptr);
  EXPECT_FALSE(cap.Contains("Capture Sucssed"));
}

// Uses a chain of three, so that C is a grandchild: setting the layer on direct children alone
// would miss it.
TEST_F(SceneTest, ChangePlayerLayerMovesTheWholeSubtree) {
  auto* a = eng::SceneObject::Create("A");
  auto* b = eng::SceneObject::Create("B", a);
  auto* c = eng::SceneObject::Create("C", b);
  SceneProxy::changePlayerLayer(*a, 5);
  EXPECT_EQ(a->Layer(), 5);
  EXPECT_EQ(b->Layer(), 5);
  EXPECT_EQ(c->Layer(), 5);
}

}  // namespace
