// Rendering helpers: the one-time draw benchmark's rules, colour operations, the
// planar shadow's block, the page curl, sorting orders and mesh merging.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/config/Env.h"
#include "core/config/Global.h"
#include "core/settings/LocalSetting.h"
#include "engine/app/Runtime.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingGroup.h"
#include "engine/scene/World.h"
#include "engine/step/Step.h"
#include "engine/store/KeyValueStore.h"
#include "gameplay/scene/ColorUtil.h"
#include "gameplay/scene/CombineMesh.h"
#include "gameplay/scene/CurlEf.h"
#include "gameplay/scene/IgnoreDepth.h"
#include "gameplay/scene/PerformanceTest.h"
#include "gameplay/scene/PlanarShadow.h"
#include "gameplay/scene/RenderSortComponent.h"
#include "gameplay/scene/SkinListProxy.h"
#include "gameplay/scene/StencilMaterial.h"
#include "gameplay/scene/UIEffectDepth.h"
#include "tests/gameplay/TestWorld.h"

namespace {

// A backend that claims pixels, so the benchmark runs without a window.
class PixelBackend : public eng::RenderBackend {
 public:
  // Draw calls since the backend was made. The benchmark test reads it by casting the render
  // system's backend back to this class, so the cast holds only after SetBackend was given a
  // PixelBackend.
  int draws = 0;
  const char* Name() const override { return "pixels"; }
  bool DrawsPixels() const override { return true; }
  void BeginFrame(glm::ivec2, const eng::SceneLighting&) override {}
  void BeginCamera(const eng::CameraView&) override {}
  void Draw(const eng::DrawItem&) override { ++draws; }
  void EndCamera() override {}
  void EndFrame() override {}
  void ClearTarget(eng::RenderTarget*, const glm::vec4&) override {}
  bool ReadPixels(eng::RenderTarget*, int&, int&, std::vector<uint8_t>&) override { return false; }
};

// Shared by the tests below: each gets a new fixture and a world started on its own folder path.
// The world ends before the render system is reset, and the headless test counts on no backend
// from an earlier test being left in place, since it installs none itself.
class RenderHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = gameplay_test::TestFolder("pixolet_helpers");
    ASSERT_TRUE(gameplay_test::StartWorld(dir_));
  }
  void TearDown() override {
    gameplay_test::EndWorld(dir_);
    eng::RenderSystem::Get().ResetForTests();
  }
  // A camera carrying the benchmark; each scripted stopwatch read adds step ms.
  PerformanceTest* Benchmark(int64_t step) {
    auto* obj = eng::SceneObject::Create("Main Camera");
    obj->AddComponent<eng::Camera>();
    auto* test = obj->AddComponent<PerformanceTest>();
    test->mesh = eng::MeshFactory::Quad();
    test->mat = std::make_shared<eng::Material>();
    // The assignment returns the value after the step, so the first read gives step and not 0. The
    // lambda holds the fixture's this; TearDown ends the world while the fixture, and so the
    // clock, still exists.
    test->SetStopwatch([this, step] { return clockMs_ += step; });
    return test;
  }
  // A frame with its drawing (tests install no render hook).
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // Update comes before drawing, so a frame's drawing sees what that same frame's update
      // changed.
      eng::Runtime::Get().RunFrame();
      eng::RenderSystem::Get().RenderFrame();
    }
  }
  std::filesystem::path dir_;
  // Never set back within a test: a second Benchmark call goes on from the first one's time. A new
  // test starts from 0 because gtest makes a new fixture for it.
  int64_t clockMs_ = 0;
};

TEST_F(RenderHelpers, ScoreThresholdsDecideTheStoredLevel) {
  // Both limits belong to the lower level: exactly 50 still gives 0 and exactly 70 still gives 1,
  // while 50.01 and 70.5 step up. The pairs on each side of a limit catch a change from > to >=.
  const std::pair<float, int> cases[] = {{70.0f, 1}, {70.5f, 2}, {50.0f, 0}, {50.01f, 1}, {0.0f, 0}, {1e9f, 2}};
  for (auto [score, level] : cases) EXPECT_EQ(PerformanceTest::LevelForScore(score), level) << score;
  // Score is draws per millisecond, 1000 / 20 = 50. Zero milliseconds gives the draw count itself,
  // the same as dividing by 1.
  EXPECT_FLOAT_EQ(PerformanceTest::Score(1000, 0), 1000.0f);  // never divides by zero
  EXPECT_FLOAT_EQ(PerformanceTest::Score(1000, 20), 50.0f);
}

TEST_F(RenderHelpers, BenchmarkMeasuresElevenFramesThenStoresTheLevelOnce) {
  // The backend has to be in place before the first frame, as that is when the benchmark decides
  // whether to run; with the null backend it would switch itself off.
  eng::RenderSystem::Get().SetBackend(std::make_unique<PixelBackend>());
  eng::LogCapture cap;
  // 1 ms per stopwatch read: each run of 100 draws takes 1 ms, the frame sum
  // grows 1, 3, 6 ... and passes 16 after 6 runs (21 ms, 600 draws).
  PerformanceTest* test = Benchmark(1);
  // This frame only moves State from 0 to 1 and measures nothing. Eleven measured frames follow,
  // then one more that stores the level, so a whole run takes 13 frames.
  Frames(1);  // starts
  EXPECT_EQ(test->State, 1);
  EXPECT_TRUE(cap.Contains("Performance test begin----------------"));
  Frames(11);
  EXPECT_EQ(test->State, 2);
  EXPECT_EQ(test->FrameCount, 11);
  // Each frame stops at six runs because 1+2+3+4+5 = 15 is still under 16 and adding 6 gives 21.
  // Over eleven frames that makes 6600 draws and 231 ms.
  EXPECT_EQ(test->TotalDrawTimes, 11 * 600);
  EXPECT_EQ(test->TotalDrawMilliseconds, 11 * 21);
  // The logged figures are a tenth of the totals: 6600 / 10 = 660 draws and 231 / 10 = 23 whole
  // milliseconds.
  EXPECT_TRUE(cap.Contains("Final Performance test draw mesh time(MS): 23, draw times: 660, score:"));
  // Reaching State 2 ends the measuring but stores nothing yet; the next frame writes the level.
  EXPECT_FALSE(LocalSetting::Has(Global::APP_KEY_PERFORMANCETEST));
  Frames(1);
  // The default of -1 tells a missing entry from a stored level 0, which is the level expected
  // here because 28.6 is not above 50.
  EXPECT_EQ(LocalSetting::GetInt(Global::APP_KEY_PERFORMANCETEST, -1), 0);  // 600 / 21 ~ 28.6
  EXPECT_TRUE(cap.Contains("Performance test result:Low"));
  EXPECT_FALSE(test->Enabled());
  // Taken once the component has disabled itself. Three further frames must leave the count as it
  // is, which shows that the drawing has stopped and not just the storing.
  const int draws = static_cast<PixelBackend&>(eng::RenderSystem::Get().Backend()).draws;
  Frames(3);
  EXPECT_EQ(static_cast<PixelBackend&>(eng::RenderSystem::Get().Backend()).draws, draws);
}

TEST_F(RenderHelpers, BenchmarkOnAFastDeviceNeverDividesByZero) {
  eng::RenderSystem::Get().SetBackend(std::make_unique<PixelBackend>());
  // With a clock that stands still the frame sum stays 0 and never passes 16, so the limit on
  // draws has to end each frame's loop. That limit shows as 100000 draws per frame, or 1000 runs
  // of 100.
  PerformanceTest* test = Benchmark(0);  // nothing ever takes a millisecond
  Frames(13);
  EXPECT_EQ(test->TotalDrawMilliseconds, 0);
  EXPECT_EQ(test->TotalDrawTimes, 11 * 100000);
  // The total time is 0 here, so a plain division would give infinity. The score must stay finite
  // and still come out above 70, which stores level 2.
  EXPECT_TRUE(std::isfinite(test->TestScore));
  EXPECT_EQ(LocalSetting::GetInt(Global::APP_KEY_PERFORMANCETEST, -1), 2);
  EXPECT_EQ(Env::QualityLevel(), QualityLevelType::High);
}

// Two separate reasons not to run, told apart by the store: without pixels no level is written,
// and with a level already there it keeps its value. In both cases State stays 0 and the component
// disables itself.
TEST_F(RenderHelpers, BenchmarkDoesNotRunWhenStoredOrHeadless) {
  {
    // Headless: the null renderer draws nothing, so nothing is measured or stored.
    PerformanceTest* test = Benchmark(1);
    Frames(15);
    EXPECT_EQ(test->State, 0);
    EXPECT_FALSE(test->Enabled());
    EXPECT_FALSE(LocalSetting::Has(Global::APP_KEY_PERFORMANCETEST));
  }
  // Removes the first camera and its benchmark before the second is made. The pointer to that
  // first component is dead from here on, which is why it lives in its own block.
  eng::World::Get().Clear();
  eng::RenderSystem::Get().SetBackend(std::make_unique<PixelBackend>());
  // Stored before the first frame so that the benchmark finds it when it starts. Level 1 differs
  // from the 0 that a one-millisecond clock would produce, so a run by mistake would change the
  // value.
  LocalSetting::SetInt(Global::APP_KEY_PERFORMANCETEST, 1);
  PerformanceTest* test = Benchmark(1);
  Frames(3);
  EXPECT_EQ(test->State, 0);
  EXPECT_FALSE(test->Enabled());
  EXPECT_EQ(LocalSetting::GetInt(Global::APP_KEY_PERFORMANCETEST, -1), 1);
}

TEST_F(RenderHelpers, ColourOperations) {
  // A visible colour keeps its red, green and blue and takes the given alpha. One with alpha 0
  // becomes zero in all four channels, so its hidden colour is dropped too.
  EXPECT_EQ(ColorUtil::GetFitAlpha({1, 0, 0, 1}, 0.3f), glm::vec4(1, 0, 0, 0.3f));
  EXPECT_EQ(ColorUtil::GetFitAlpha({0.2f, 0.4f, 0.6f, 0}, 0.3f), glm::vec4(0));
  const glm::vec4 white = ColorUtil::GetFitGray({1, 1, 1, 1});
  // The gray range is squeezed: white comes down to 224 and black comes up to 70. A transparent
  // input skips this and gives all zeros rather than a visible gray.
  EXPECT_NEAR(white.r, 224 / 255.0f, 1e-5);
  EXPECT_FLOAT_EQ(white.a, 1.0f);
  EXPECT_NEAR(ColorUtil::GetFitGray({0, 0, 0, 1}).g, 70 / 255.0f, 1e-5);
  EXPECT_EQ(ColorUtil::GetFitGray({1, 1, 1, 0}), glm::vec4(0));
  // The plain mean, (0.3 + 0.6 + 0.9) / 3 = 0.6. The usual brightness weights would give about
  // 0.54 for this colour.
  EXPECT_FLOAT_EQ(ColorUtil::GetGray({0.3f, 0.6f, 0.9f, 1}), 0.6f);
  const glm::vec4 adjusted = ColorUtil::AdjustHSV({1.0f, 0.5f, 0.5f, 1.0f});  // h 0, s 0.5, v 1
  // Value 1 becomes 0.8 and saturation 0.5 becomes 0.53. At hue 0 red equals the value, and green
  // is value * (1 - saturation) = 0.8 * 0.47 = 0.376.
  EXPECT_NEAR(adjusted.r, 0.8f, 1e-4);
  EXPECT_NEAR(adjusted.g, 0.8f * (1 - 0.53f), 1e-4);
  // Without alpha digits the colour is opaque. The short form doubles each digit, so the 8 in
  // #f008 reads as 0x88 = 136. Colour names are accepted, and digits that are not hexadecimal give
  // opaque black.
  EXPECT_EQ(ColorUtil::HexToColor("#FF0080"), glm::vec4(1, 0, 128 / 255.0f, 1));
  EXPECT_EQ(ColorUtil::HexToColor("#f008"), glm::vec4(1, 0, 0, 136 / 255.0f));
  EXPECT_EQ(ColorUtil::HexToColor("red"), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(ColorUtil::HexToColor("#GG0000"), glm::vec4(0, 0, 0, 1));
}

TEST_F(RenderHelpers, GrayTextureListsDistinctColoursBottomRowFirst) {
  auto tex = eng::Texture::Create(2, 2);
  tex->SetPixel(0, 0, {255, 0, 0, 255});
  tex->SetPixel(1, 0, {0, 0, 255, 255});
  tex->SetPixel(0, 1, {255, 0, 0, 255});
  tex->SetPixel(1, 1, {255, 255, 255, 255});
  std::vector<glm::vec4> colors;
  // The pixels are read row by row from y = 0: red, blue, red again, white. The second red adds no
  // entry, so four pixels give three colours in the order they were first met.
  auto gray = ColorUtil::GetGrayTex(*tex, colors);
  EXPECT_EQ(colors, (std::vector<glm::vec4>{{1, 0, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}}));
  EXPECT_EQ(gray->Filter(), eng::FilterMode::Point);
  EXPECT_EQ(gray->Wrap(), eng::WrapMode::Clamp);
  // White turns into the 224 of GetFitGray, but alpha is written as 128 although the source pixel
  // is opaque.
  EXPECT_EQ(gray->GetPixel(1, 1), (eng::Color32{224, 224, 224, 128}));
}

TEST_F(RenderHelpers, PlanarShadowWritesThePlaneIntoTheSharedBlockNextFrame) {
  auto* obj = eng::SceneObject::Create("Tile");
  auto* child = eng::SceneObject::Create("Shadow", obj);
  child->SetActive(false);
  auto* r1 = obj->AddComponent<eng::MeshRenderer>();
  auto* r2 = child->AddComponent<eng::MeshRenderer>();
  auto* shadow = obj->AddComponent<PlanarShadow>();
  ASSERT_EQ(shadow->Renderers().size(), 2u);  // inactive ones included
  // Switching before Init must be harmless, since the component has no block to write the plane
  // into until then.
  shadow->SetEnabled(false);  // no block yet: nothing written
  EXPECT_FALSE(r1->Block().HasVector("_ShadowPlane"));
  shadow->SetEnabled(true);
  auto block = std::make_shared<eng::PropertyBlock>();
  block->SetColor("_Color", {0, 1, 0, 1});
  shadow->Init(block);
  // Init only puts the shadow in line for the delayed apply, so the renderer has no plane yet.
  // Checking before the frames run is what proves the delay.
  EXPECT_FALSE(r1->Block().HasVector("_ShadowPlane"));
  Frames(2);
  EXPECT_EQ(r1->Block().GetVector("_ShadowPlane"), glm::vec4(0, 1, 0, 0.1f));
  EXPECT_EQ(r2->Block().GetColor("_Color"), glm::vec4(0, 1, 0, 1));
  // Once the block has been applied, switching reaches the renderers at once with no frame in
  // between, even the one on the inactive child. Off is written as a zero plane; the property is
  // not removed.
  shadow->SetEnabled(false);
  EXPECT_EQ(r2->Block().GetVector("_ShadowPlane"), glm::vec4(0));
  shadow->SetEnabled(true);
  EXPECT_EQ(r2->Block().GetVector("_ShadowPlane"), glm::vec4(0, 1, 0, 0.1f));
  obj->GetTransform().SetPosition({3, 0, 4});
  const MatrixData data = shadow->GetMatrixData();
  EXPECT_TRUE(data.active);
  // A glm matrix is stored by columns, so column 3 holds the translation, here the object's world
  // position.
  EXPECT_EQ(glm::vec3(data.matrix[3]), glm::vec3(3, 0, 4));
  // Destroyed before its next frame: the delayed apply finds nothing and skips
  // it, while a shadow set up in the same frame is applied as usual.
  auto* gone = eng::SceneObject::Create("Gone");
  gone->AddComponent<eng::MeshRenderer>();
  // Both shadows wait in the same frame and share one block. Destroying the first must neither
  // leave a dead entry behind nor hold up the second.
  gone->AddComponent<PlanarShadow>()->Init(block);
  auto* kept = eng::SceneObject::Create("Kept");
  auto* keptRenderer = kept->AddComponent<eng::MeshRenderer>();
  kept->AddComponent<PlanarShadow>()->Init(block);
  eng::DestroyImmediate(gone);
  EXPECT_FALSE(keptRenderer->Block().HasVector("_ShadowPlane"));
  Frames(2);
  EXPECT_EQ(eng::World::Get().Find("Gone"), nullptr);
  EXPECT_EQ(keptRenderer->Block().GetVector("_ShadowPlane"), glm::vec4(0, 1, 0, 0.1f));
  EXPECT_EQ(keptRenderer->Block().GetColor("_Color"), glm::vec4(0, 1, 0, 1));
}

// Switching in the block only: the plane (or none) is written for the colour
// write that follows to carry, and no renderer is touched yet.
TEST_F(RenderHelpers, PlanarShadowSwitchedInTheBlockLeavesTheRenderersToTheNextApply) {
  auto* obj = eng::SceneObject::Create("Node");
  auto* r = obj->AddComponent<eng::MeshRenderer>();
  auto* shadow = obj->AddComponent<PlanarShadow>();
  shadow->SetEnabledInBlock(false);  // no block yet: nothing to write into
  EXPECT_FALSE(shadow->Enabled());
  auto block = std::make_shared<eng::PropertyBlock>();
  shadow->Init(block);
  struct Case {
    bool on;
    glm::vec4 plane;
  };
  for (const Case& c : {Case{true, {0, 1, 0, 0.1f}}, Case{false, glm::vec4(0)}, Case{true, {0, 1, 0, 0.1f}}}) {
    SCOPED_TRACE(c.on);
    shadow->SetEnabledInBlock(c.on);
    EXPECT_EQ(shadow->Enabled(), c.on);
    // The -1 default separates a plane that was never written from the zero plane written for off,
    // which would otherwise look the same.
    EXPECT_EQ(block->GetVector("_ShadowPlane", glm::vec4(-1)), c.plane);
    EXPECT_EQ(r->SharedBlock(), nullptr) << "the renderer waits for the next apply";
  }
  r->SetPropertyBlock(*block);  // the colour write
  EXPECT_EQ(r->Block().GetVector("_ShadowPlane"), glm::vec4(0, 1, 0, 0.1f));
}

// A shadow given its block again before the frame is applied once; one
// destroyed while waiting drops out of the wait, whichever place it held.
TEST_F(RenderHelpers, PlanarShadowsGivenABlockTwiceOrDestroyedWhileWaiting) {
  auto block = std::make_shared<eng::PropertyBlock>();
  block->SetColor("_Color", {0, 0, 1, 1});
  auto make = [&](const char* name) {
    auto* obj = eng::SceneObject::Create(name);
    auto* r = obj->AddComponent<eng::MeshRenderer>();
    obj->AddComponent<PlanarShadow>()->Init(block);
    return r;
  };
  eng::MeshRenderer* first = make("First");
  eng::MeshRenderer* middle = make("Middle");
  eng::MeshRenderer* last = make("Last");
  first->Object().GetComponent<PlanarShadow>()->Init(block);  // again, now after the others
  // Middle goes from between two shadows that still wait, and Late further down goes as the
  // newest. An entry left in the wait for either would outlive its component and be used when the
  // frames run.
  eng::DestroyImmediate(&middle->Object());
  eng::SceneObject* late = eng::SceneObject::Create("Late");
  auto* lateShadow = late->AddComponent<PlanarShadow>();
  lateShadow->Init(block);
  eng::DestroyImmediate(late);  // the last place in the wait
  Frames(2);
  for (eng::MeshRenderer* r : {first, last}) {
    SCOPED_TRACE(r->Object().Name());
    EXPECT_EQ(r->Block().GetVector("_ShadowPlane"), glm::vec4(0, 1, 0, 0.1f));
    EXPECT_EQ(r->Block().GetColor("_Color"), glm::vec4(0, 0, 1, 1));
  }
}

// How the two blocks merge: the renderer's own values win, values it lacks are filled in from the
// shadow's block, and the shadow plane is the exception that is always taken from the shadow. Red
// therefore stays although the shared block says blue, while the index and offsets arrive.
TEST_F(RenderHelpers, PlanarShadowKeepsEachRenderersOwnValuesAndReappliesWithoutACopy) {
  auto* obj = eng::SceneObject::Create("Node");
  auto* model = eng::SceneObject::Create("Base", obj);
  auto* r = model->AddComponent<eng::MeshRenderer>();
  eng::PropertyBlock own;
  own.SetColor("_Color", {1, 0, 0, 1});
  own.SetVector("_ShadowPlane", {9, 9, 9, 9});  // stale: the shadow's plane wins
  r->SetPropertyBlock(own);
  auto* shadow = obj->AddComponent<PlanarShadow>();
  auto block = std::make_shared<eng::PropertyBlock>();
  block->SetColor("_Color", {0, 0, 1, 1});  // the last bead's colour, rewritten for each
  block->SetFloat("_Index", 3);
  block->SetVectorArray("_Offsets", {{1, 2, 3, 4}});
  shadow->Init(block);
  Frames(2);
  EXPECT_EQ(r->Block().GetColor("_Color"), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(r->Block().GetVector("_ShadowPlane"), glm::vec4(0, 1, 0, 0.1f));
  EXPECT_FLOAT_EQ(r->Block().GetFloat("_Index"), 3.0f);
  ASSERT_NE(r->Block().GetVectorArray("_Offsets"), nullptr);
  // Compared by address: an apply that changes nothing must leave the renderer on the same block
  // instead of giving it an equal new one.
  const eng::RendererBlock* applied = r->SharedBlock();
  shadow->UpdateShader();  // nothing new for the renderer
  EXPECT_EQ(r->SharedBlock(), applied);
  shadow->SetEnabled(false);
  EXPECT_EQ(r->Block().GetVector("_ShadowPlane"), glm::vec4(0));
  EXPECT_EQ(r->Block().GetColor("_Color"), glm::vec4(1, 0, 0, 1));
}

TEST_F(RenderHelpers, PageCurlTurnsTheFrontOnlyInsideTheQuarter) {
  auto* obj = eng::SceneObject::Create("Curl");
  auto* curl = obj->AddComponent<CurlEf>();
  curl->_Front = eng::SceneObject::Create("Front", obj);
  curl->_Mask = eng::SceneObject::Create("Mask", obj);
  curl->_GradOutter = eng::SceneObject::Create("Grad", obj);
  curl->_Front->GetTransform().SetLocalPosition({1, 1, 0});
  EXPECT_FLOAT_EQ(CurlEf::FrontAngle({1, 1, 0}), 45.0f);
  EXPECT_FLOAT_EQ(CurlEf::FrontTurn(45.0f), -90.0f);
  curl->UpdateCurl();
  EXPECT_NEAR(glm::distance(obj->GetTransform().Position(), curl->_Pos), 0.0f, 1e-5);
  // Worked out after UpdateCurl, because the call moves the object to _Pos and the front is its
  // child. The mask and the gradient both belong halfway between the two.
  const glm::vec3 mid = (obj->GetTransform().Position() + curl->_Front->GetTransform().Position()) * 0.5f;
  EXPECT_NEAR(glm::distance(curl->_Mask->GetTransform().Position(), mid), 0.0f, 1e-4);
  EXPECT_NEAR(glm::distance(curl->_GradOutter->GetTransform().Position(), mid), 0.0f, 1e-4);
  const glm::quat frontTurned = curl->_Front->GetTransform().Rotation();
  // A negative y leaves the quarter where x and y are both positive, so the mask must stay in
  // place and the front must keep the turn it already has.
  curl->_Front->GetTransform().SetLocalPosition({1, -1, 0});  // outside: nothing changes
  const glm::vec3 maskBefore = curl->_Mask->GetTransform().Position();
  curl->UpdateCurl();
  EXPECT_NEAR(glm::distance(curl->_Mask->GetTransform().Position(), maskBefore), 0.0f, 1e-5);
  // The absolute value is needed because a quaternion and its negative describe the same rotation.
  EXPECT_NEAR(std::abs(glm::dot(curl->_Front->GetTransform().Rotation(), frontTurned)), 1.0f, 1e-5);
}

TEST_F(RenderHelpers, EffectDepthOrdersChildrenDepthFirstAndSkipsIgnoredOnes) {
  auto* root = eng::SceneObject::Create("Effect");
  auto* depth = root->AddComponent<UIEffectDepth>();
  depth->order = 10;
  auto* a = eng::SceneObject::Create("A", root);
  auto* a1 = eng::SceneObject::Create("A1", a);
  auto* skip = eng::SceneObject::Create("Skip", root);
  skip->AddComponent<IgnoreDepth>();
  auto* skipChild = eng::SceneObject::Create("SkipChild", skip);
  auto* stop = eng::SceneObject::Create("Stop", root);
  // With isIgnoreThis false the object itself still gets an order and only its children are left
  // out. The plain IgnoreDepth above leaves out the object and its children.
  stop->AddComponent<IgnoreDepth>()->isIgnoreThis = false;
  auto* stopChild = eng::SceneObject::Create("StopChild", stop);
  for (auto* o : {a, a1, skip, skipChild, stop, stopChild}) o->AddComponent<eng::MeshRenderer>();
  auto* group = a1->AddComponent<eng::SortingGroup>();
  // Starting from 10, the walk gives A 11, A1 12 and Stop 13. Skip and its child use up no number,
  // otherwise Stop would be higher. The renderers left out stay at 0.
  depth->SetDepth();
  auto order = [](eng::SceneObject* o) { return o->GetComponent<eng::MeshRenderer>()->SortingOrder(); };
  EXPECT_EQ(order(a), 11);
  EXPECT_EQ(order(a1), 12);
  // A sorting group takes the same order as the renderer on its object and does not use up a
  // number of its own.
  EXPECT_EQ(group->SortingOrder(), 12);
  EXPECT_EQ(order(skip), 0);
  EXPECT_EQ(order(skipChild), 0);
  EXPECT_EQ(order(stop), 13);
  EXPECT_EQ(order(stopChild), 0);
  EXPECT_EQ(depth->GetFinalOrder(), 13);
  EXPECT_EQ(depth->GetNodeLevel(*a1), 2);
  EXPECT_EQ(depth->GetNodeLevel(*stop), 1);
  // Set wrong on purpose: if it is still 0 after SetDepth, the call returned early because order
  // had not changed. SetDepthForce skips that check.
  a->GetComponent<eng::MeshRenderer>()->SetSortingOrder(0);
  depth->SetDepth();  // unchanged order: nothing done
  EXPECT_EQ(order(a), 0);
  // With same set, every object takes the base order 10 itself, with no step for the first one.
  depth->same = true;
  depth->SetDepthForce();
  EXPECT_EQ(order(a), 10);
  EXPECT_EQ(order(a1), 10);

  // A sorting component follows the effect's last order.
  auto* follower = eng::SceneObject::Create("Follower");
  auto* sort = follower->AddComponent<RenderSortComponent>();
  sort->targetRenderType = RenderSortType::UIEffectDepth;
  sort->target = root;
  sort->offset = 2;
  // Back to separate orders, so the effect's last order is 13 again and the follower lands on 13 +
  // 2 = 15. The follower picks it up during a frame, so one has to run first.
  depth->same = false;
  depth->SetDepthForce();
  Frames(1);
  ASSERT_NE(sort->Group(), nullptr);
  EXPECT_EQ(sort->Group()->SortingOrder(), 15);
  auto* fixedOrder = eng::SceneObject::Create("Fixed");
  auto* fr = fixedOrder->AddComponent<eng::MeshRenderer>();
  fixedOrder->AddComponent<SortOrder>()->MyOrder = 7;
  Frames(1);
  EXPECT_EQ(fr->SortingOrder(), 7);
}

TEST_F(RenderHelpers, StencilValuesReachTheMaterialAndSkinsFillTheBlock) {
  eng::Material m(eng::shaders::kUnlit);
  StencilImage{}.ApplyTo(m);
  EXPECT_FLOAT_EQ(m.GetFloat("_Stencil"), 1);
  EXPECT_FLOAT_EQ(m.GetFloat("_StencilComp"), 8);
  EXPECT_FLOAT_EQ(m.GetFloat("_StencilOp"), 0);
  EXPECT_FLOAT_EQ(m.GetFloat("_StencilWriteMask"), 255);

  auto* holder = eng::SceneObject::Create("Skins");
  auto* skins = holder->AddComponent<SkinListProxy>();
  EXPECT_EQ(SkinListProxy::Instance(), skins);
  skins->skinDatas = {{3, nullptr, 4, 5, 0.5f, BlendMode::IncreaseColor, {1, 0.5f, 0.5f, 1}},
                      {9, nullptr, 1, 2, 0.0f, BlendMode::KeepIcon, {1, 1, 1, 1}}};
  // The list is filled after the component was added, so a frame runs before the first lookup.
  Frames(1);
  EXPECT_TRUE(skins->isSkinExist(9));
  // Skins are found by their first field, 3 or 9 here. The 4 is only the index of skin 3, so it
  // must not count as a skin.
  EXPECT_FALSE(skins->isSkinExist(4));
  auto* bead = eng::SceneObject::Create("Bead");
  auto* r = bead->AddComponent<eng::MeshRenderer>();
  ASSERT_TRUE(skins->UpdateSkin(*bead, 3));
  EXPECT_FLOAT_EQ(r->Block().GetFloat("_Index"), 4);
  EXPECT_FLOAT_EQ(r->Block().GetFloat("_NormalIndex"), 5);
  // IncreaseColor is written as 0, so the -1 default is needed to tell it from a mode that was not
  // written.
  EXPECT_FLOAT_EQ(r->Block().GetFloat("_Mode", -1), 0);
  EXPECT_EQ(r->Block().GetColor("_AddColor"), ColorUtil::AdjustHSV({1, 0.5f, 0.5f, 1}));
  ASSERT_TRUE(skins->UpdateSkin(*bead, 9));
  EXPECT_FLOAT_EQ(r->Block().GetFloat("_Mode", -1), 1);
  // The same bead wore skin 3 just before. Changing to a KeepIcon skin has to drop the added
  // colour, or the old tint would stay on the bead.
  EXPECT_FALSE(r->Block().HasColor("_AddColor"));
  EXPECT_FALSE(skins->UpdateSkin(*bead, 4));
}

TEST_F(RenderHelpers, CombineMeshMergesPartsIntoSubmeshesWithTheirMaterials) {
  auto* root = eng::SceneObject::Create("Root");
  // Moved off the origin so that root space and world space give different bounds.
  root->GetTransform().SetPosition({10, 0, 0});
  std::vector<std::shared_ptr<eng::Material>> materials;
  for (int i = 0; i < 2; ++i) {
    auto* part = eng::SceneObject::Create("Part", root);
    part->GetTransform().SetLocalPosition({float(i * 2), 0, 0});
    auto* r = part->AddComponent<eng::MeshRenderer>();
    r->SetMesh(eng::MeshFactory::Box({1, 1, 1}));
    materials.push_back(std::make_shared<eng::Material>());
    r->SetMaterial(materials.back());
  }
  auto* combine = root->AddComponent<CombineMesh>();
  Frames(1);
  auto* own = root->GetComponent<eng::MeshRenderer>();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->GetMesh()->Name(), "Combined");
  EXPECT_EQ(own->GetMesh()->SubmeshCount(), 2u);
  // Compares the pointers, so the merged mesh must use the very same materials, one for each
  // submesh in child order.
  EXPECT_EQ(own->Materials(), materials);
  // The second box is centred at local x = 2 and reaches half a unit further, giving 2.5. In world
  // space the edge would be at 12.5.
  EXPECT_NEAR(own->GetMesh()->LocalBounds().max.x, 2.5f, 1e-5);  // in the root's space
  // The parts' own renderers are switched off after merging, otherwise each part would be drawn
  // twice.
  EXPECT_FALSE(root->GetTransform().Child(0)->Object().GetComponent<eng::MeshRenderer>()->Enabled());
  (void)combine;
}

}  // namespace
