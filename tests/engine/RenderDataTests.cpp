// The data side of rendering, checked through the null backend's records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <fstream>
#include <set>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/assets/PngCodec.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DetailLevels.h"
#include "engine/render/FarVersions.h"
#include "engine/render/InstanceSet.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace eng {
namespace {

// The tests build a small scene of cameras and renderers, render one frame through the null
// backend and compare the recorded draws, cameras, clears and uploads with what the scene should
// give. World and RenderSystem are process-wide, so SetUp empties both and then turns recording
// on; without that, objects left by one test would show up in the next one's records. MakeCamera
// and MakeRenderer fill the scene, Frame() renders it and hands back the record, and Names()
// reduces draws to object names in draw order. The ShaderPropertiesUnion tests need no scene and
// so do without this fixture.
class RenderData : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Clear();
    RenderSystem::Get().ResetForTests();
    RenderSystem::Get().Null()->SetRecording(true);
    quad_ = MeshFactory::Quad();
    opaque_ = std::make_shared<Material>(shaders::kLit, "Opaque");
    clear_ = std::make_shared<Material>(shaders::kUnlit, "Clear");
    // The sorting tests rely on this: sorting orders and back-to-front distance are checked on
    // draws that use this material, while opaque_ stands for draws that come before them.
    clear_->MakeTransparent();
  }
  void TearDown() override { World::Get().Clear(); }

  // The camera sits at z = -10 with no rotation and so looks along +Z, which puts a renderer at
  // the default position ten units in front of it.
  Camera* MakeCamera(const std::string& name, uint32_t mask = LayerMask::kEverything, float depth = 0) {
    SceneObject* o = SceneObject::Create(name);
    o->GetTransform().SetPosition({0, 0, -10});
    Camera* c = o->AddComponent<Camera>();
    c->SetCullingMask(mask);
    c->SetDepth(depth);
    return c;
  }
  MeshRenderer* MakeRenderer(const std::string& name, int layer = 0, std::shared_ptr<Material> m = nullptr,
                             glm::vec3 at = {0, 0, 0}) {
    SceneObject* o = SceneObject::Create(name);
    o->SetLayer(layer);
    o->GetTransform().SetPosition(at);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetMesh(quad_);
    // A null material falls back to opaque_, so a test that wants a renderer without material has
    // to empty the list afterwards with SetMaterials({}).
    r->SetMaterial(m ? m : opaque_);
    return r;
  }
  // Renders a whole new frame on each call and returns the backend's record by reference. Read
  // everything needed from one record, including the DrawRecord pointers taken from it, before
  // calling this again.
  const FrameRecord& Frame() {
    RenderSystem::Get().RenderFrame();
    return RenderSystem::Get().Null()->LastFrame();
  }
  // Keeps the order of the draws, so comparing the result with a list checks sequence as well as
  // membership. Tests that care about membership alone sort it first.
  std::vector<std::string> Names(const std::vector<const DrawRecord*>& draws) {
    std::vector<std::string> out;
    for (const auto* d : draws) out.push_back(d->objectName);
    return out;
  }

  std::shared_ptr<Mesh> quad_;
  std::shared_ptr<Material> opaque_, clear_;
};

TEST_F(RenderData, PropertyBlockValuesAreCopiedWhenApplied) {
  MakeCamera("Main");
  MeshRenderer* a = MakeRenderer("A");
  MeshRenderer* b = MakeRenderer("B");
  // Blue is used by neither block, so seeing it at the end of the test proves that the colour came
  // from the material.
  opaque_->SetColor("_Color", {0, 0, 1, 1});
  PropertyBlock shared;
  shared.SetColor("_Color", {1, 0, 0, 1});
  shared.SetFloat("_Glossiness", 0.5f);
  shared.SetVectorArray("_Offsets", {{1, 2, 3, 4}});
  a->SetPropertyBlock(shared);
  // The same block object is emptied and refilled for B. If A held a reference instead of a copy,
  // its red, its 0.5 and its offsets would all be lost here.
  shared.Clear();
  shared.SetColor("_Color", {0, 1, 0, 1});
  b->SetPropertyBlock(shared);
  shared.SetColor("_Color", {1, 1, 1, 1});  // after both: reaches neither

  const FrameRecord& frame = Frame();
  auto da = frame.DrawsOfObject(&a->Object());
  auto db = frame.DrawsOfObject(&b->Object());
  ASSERT_EQ(da.size(), 1u);
  ASSERT_EQ(db.size(), 1u);
  EXPECT_EQ(da[0]->Color(), glm::vec4(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(da[0]->Float("_Glossiness"), 0.5f);
  ASSERT_NE(da[0]->block.GetVectorArray("_Offsets"), nullptr);
  EXPECT_EQ(db[0]->Color(), glm::vec4(0, 1, 0, 1));
  // The second argument is the fallback for a missing name. With -1, a value that is absent cannot
  // be mistaken for one that was set to 0.
  EXPECT_FLOAT_EQ(db[0]->Float("_Glossiness", -1), -1);  // cleared before B took it
  EXPECT_EQ(db[0]->block.GetVectorArray("_Offsets"), nullptr);

  // Reading a block back also gives a copy: writing 9 into it must leave the renderer's own 0.5
  // alone.
  PropertyBlock out;
  a->GetPropertyBlock(out);
  out.SetFloat("_Glossiness", 9);
  EXPECT_FLOAT_EQ(a->Block().GetFloat("_Glossiness"), 0.5f);
  // Without a block the material's values are what the shader sees.
  a->ClearPropertyBlock();
  EXPECT_EQ(Frame().DrawsOfObject(&a->Object())[0]->Color(), glm::vec4(0, 0, 1, 1));
}

// AssignUnion(first, second) has to equal a copy of second with first merged over it. Here _Color
// stays red from first, while _Index, _ShadowPlane and _Weights come from second. Arrays are taken
// whole from the winner and not joined, so _Offsets holds first's ones.
TEST(ShaderPropertiesUnion, FirstWinsTiesAndTheSecondFillsTheRest) {
  ShaderProperties first, second;
  first.SetColor("_Color", {1, 0, 0, 1});
  first.SetFloat("_Color", 7);  // a float of the same name is another value
  first.SetFloat("_Glossiness", 0.2f);
  first.SetVectorArray("_Offsets", {{1, 1, 1, 1}});
  second.SetColor("_Color", {0, 1, 0, 1});
  second.SetFloat("_Index", 4);
  second.SetVector("_ShadowPlane", {0, 1, 0, 0.1f});
  second.SetVectorArray("_Offsets", {{2, 2, 2, 2}});
  second.SetFloatArray("_Weights", {0.5f});

  ShaderProperties both;
  both.SetFloat("_Stale", 1);  // replaced whole
  both.AssignUnion(first, second);
  ShaderProperties expected = second;
  expected.MergeFrom(first);
  EXPECT_TRUE(both.SameValues(expected));
  EXPECT_FALSE(both.HasFloat("_Stale"));
  EXPECT_EQ(both.GetColor("_Color"), glm::vec4(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(both.GetFloat("_Color"), 7.0f);
  EXPECT_EQ((*both.GetVectorArray("_Offsets"))[0], glm::vec4(1));
  ASSERT_NE(both.GetFloatArray("_Weights"), nullptr);

  // Either side may be the target itself.
  ShaderProperties self = first;
  // With the target as one of the inputs, emptying it before reading would lose half of the union.
  // This call has self as the winning side, so the result matches the one above.
  self.AssignUnion(self, second);
  EXPECT_TRUE(self.SameValues(expected));
  self = first;
  // Now self is the losing side: second's green _Color and its offsets of 2 win, and self adds
  // what second lacks, such as _Glossiness and the float called _Color.
  self.AssignUnion(second, self);
  ShaderProperties reversed = first;
  reversed.MergeFrom(second);
  EXPECT_TRUE(self.SameValues(reversed));
  ShaderProperties empty;
  empty.AssignUnion(ShaderProperties{}, ShaderProperties{});
  EXPECT_TRUE(empty.IsEmpty());
}

// Whether a union with another block could change this one: only when the
// other sets a float or vector name (of its kind) this one lacks, or anything
// beyond floats and vectors. When it says no, the union is indeed the same.
TEST(ShaderPropertiesUnion, SetsEveryScalarOfTellsWhenAUnionChangesNothing) {
  // covers is the expected answer to two questions at once: does mine already set every name that
  // other sets, and does the union come out equal to mine.
  struct Case {
    const char* what;
    std::function<void(ShaderProperties&)> mine, other;
    bool covers;
  };
  auto colourAndPlane = [](ShaderProperties& p) {
    p.SetColor("_Color", {1, 0, 0, 1});
    p.SetVector("_ShadowPlane", {0, 1, 0, 0.1f});
    p.SetFloat("_Glossiness", 1);
  };
  const std::vector<Case> cases = {
      {"other empty", colourAndPlane, [](ShaderProperties&) {}, true},
      {"same names, other values", colourAndPlane,
       [](ShaderProperties& p) {
         p.SetColor("_Color", {0, 0, 1, 1});
         p.SetFloat("_Glossiness", 0.5f);
       },
       true},
      {"a name mine lacks", colourAndPlane, [](ShaderProperties& p) { p.SetFloat("_Index", 2); }, false},
      {"the name as the other kind", colourAndPlane, [](ShaderProperties& p) { p.SetFloat("_Color", 2); }, false},
      {"mine empty", [](ShaderProperties&) {}, [](ShaderProperties& p) { p.SetFloat("_Glossiness", 1); }, false},
      {"other holds an array", colourAndPlane, [](ShaderProperties& p) { p.SetFloatArray("_Weights", {1}); },
       false},
  };
  for (const Case& c : cases) {
    ShaderProperties mine, other;
    c.mine(mine);
    c.other(other);
    // Names count here, not values. In the second row other has a different colour and glossiness,
    // yet the answer is true because mine wins both ties.
    EXPECT_EQ(mine.SetsEveryScalarOf(other), c.covers) << c.what;
    ShaderProperties both;
    both.AssignUnion(mine, other);
    // The answer is checked against a real union in both directions. For a float _Color of 2, the
    // union gains that float beside the existing colour, so it differs from mine just as the false
    // answer says.
    EXPECT_EQ(both.SameValues(mine), c.covers) << c.what;
  }
}

// The same camera and renderers serve every row, so a new mask must take effect on the next frame.
// AllBut({4}) drops L4 and keeps the layers 0 and 8.
TEST_F(RenderData, CullingMasksAndLayersSelectWhatACameraDraws) {
  struct Case {
    uint32_t mask;
    std::vector<std::string> drawn;
  };
  const std::vector<Case> cases = {
      {LayerMask::kEverything, {"L0", "L4", "L8"}},
      {LayerMask::AllBut({4}), {"L0", "L8"}},
      {LayerMask::Of({8}), {"L8"}},
      {LayerMask::kNothing, {}},
  };
  MakeRenderer("L0", 0);
  MakeRenderer("L4", 4);
  MakeRenderer("L8", 8);
  Camera* camera = MakeCamera("Main");
  for (const Case& c : cases) {
    camera->SetCullingMask(c.mask);
    auto names = Names(Frame().DrawsOf(camera));
    // The order among these opaque draws is not what is tested, so the names are sorted before
    // they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.drawn) << "mask " << c.mask;
  }
}

// Each renderer but the first lacks exactly one thing needed for drawing: its own enabled flag, an
// active object, a material or a mesh. A wrong result therefore names the check that failed.
TEST_F(RenderData, HiddenDisabledAndIncompleteRenderersAreNotDrawn) {
  Camera* camera = MakeCamera("Main");
  MakeRenderer("Shown");
  MakeRenderer("Disabled")->SetEnabled(false);
  MakeRenderer("Inactive")->Object().SetActive(false);
  MakeRenderer("NoMaterial")->SetMaterials({});
  MakeRenderer("NoMesh")->SetMesh(nullptr);
  EXPECT_EQ(Names(Frame().DrawsOf(camera)), std::vector<std::string>{"Shown"});
}

// The cameras are created in the order 5, -1, 2, so drawing them in creation order would fail. The
// disabled one leaves no camera entry at all, which is why two are expected and not three.
TEST_F(RenderData, CamerasDrawInDepthOrderEachWithItsMask) {
  MakeRenderer("Board", 0);
  MakeRenderer("Copy", 8);
  Camera* capture = MakeCamera("CaptureCamera", LayerMask::Of({8}), 5);
  Camera* main = MakeCamera("Main", LayerMask::AllBut({4, 8}), -1);
  Camera* off = MakeCamera("Off", LayerMask::kEverything, 2);
  off->SetEnabled(false);
  const FrameRecord& frame = Frame();
  ASSERT_EQ(frame.cameras.size(), 2u);
  EXPECT_EQ(frame.cameras[0].camera, main);
  EXPECT_EQ(frame.cameras[1].camera, capture);
  EXPECT_EQ(Names(frame.DrawsOf(main)), std::vector<std::string>{"Board"});
  EXPECT_EQ(Names(frame.DrawsOf(capture)), std::vector<std::string>{"Copy"});
  // An explicit SetAsMain must override the camera found before it, and does so without another
  // frame being rendered.
  EXPECT_EQ(Camera::Main(), main);
  capture->SetAsMain();
  EXPECT_EQ(Camera::Main(), capture);
}

// Opaque comes first despite its order of 100, because sorting orders do not lift an opaque draw
// above the transparent ones. Among the transparent draws the group counts as 3, between Back at
// -5 and Front at 10. Ungrouped, Inner1 at -50 would come before Back and Inner2 at 50 after
// Front.
TEST_F(RenderData, TransparentDrawsFollowSortingOrderAndGroups) {
  Camera* camera = MakeCamera("Main");
  MakeRenderer("Front", 0, clear_)->SetSortingOrder(10);
  MakeRenderer("Back", 0, clear_)->SetSortingOrder(-5);
  MakeRenderer("Opaque", 0, opaque_)->SetSortingOrder(100);
  // A group sorts as one unit by its order; inside it, by the renderers' orders.
  SceneObject* groupObject = SceneObject::Create("Group");
  groupObject->AddComponent<SortingGroup>()->SetSortingOrder(3);
  MeshRenderer* inner2 = MakeRenderer("Inner2", 0, clear_);
  inner2->SetSortingOrder(50);
  inner2->Object().SetParent(groupObject);
  MeshRenderer* inner1 = MakeRenderer("Inner1", 0, clear_);
  inner1->SetSortingOrder(-50);
  inner1->Object().SetParent(groupObject);
  EXPECT_EQ(Names(Frame().DrawsOf(camera)),
            (std::vector<std::string>{"Opaque", "Back", "Inner1", "Inner2", "Front"}));
}

// Seen from the camera at z = -10, the distances are 11, 30 and 15. Blending needs the farthest
// first, so the result is 30, 15, 11, which differs from the order of creation.
TEST_F(RenderData, EqualTransparentOrdersDrawBackToFront) {
  Camera* camera = MakeCamera("Main");
  MakeRenderer("Near", 0, clear_, {0, 0, 1});
  MakeRenderer("Far", 0, clear_, {0, 0, 20});
  MakeRenderer("Middle", 0, clear_, {0, 0, 5});
  EXPECT_EQ(Names(Frame().DrawsOf(camera)), (std::vector<std::string>{"Far", "Middle", "Near"}));
}

TEST_F(RenderData, SubmeshesDrawWithTheirOwnMaterials) {
  Camera* camera = MakeCamera("Main");
  auto a = MeshFactory::Quad();
  auto b = MeshFactory::Box({1, 1, 1});
  // With false as the last argument each entry keeps a submesh of its own, which is what lets a
  // renderer give each one its own material.
  auto combined = Mesh::Combine({{a, glm::mat4(1)}, {b, glm::translate(glm::mat4(1), {2, 0, 0})}}, false);
  ASSERT_EQ(combined->SubmeshCount(), 2u);
  EXPECT_EQ(combined->Indices(0).size(), a->IndexCount());
  EXPECT_EQ(combined->Indices(1).size(), b->IndexCount());
  EXPECT_EQ(combined->Vertices().size(), a->Vertices().size() + b->Vertices().size());
  // A box of side 1 reaches 0.5 from its centre. Its entry's matrix moves it by 2 along X, so the
  // combined bounds must end at 2.5.
  EXPECT_FLOAT_EQ(combined->LocalBounds().max.x, 2.5f);
  // Indices of the second entry point past the first entry's vertices.
  EXPECT_GE(*std::min_element(combined->Indices(1).begin(), combined->Indices(1).end()), a->Vertices().size());

  MeshRenderer* r = MakeRenderer("Combined");
  r->SetMesh(combined);
  auto second = std::make_shared<Material>(shaders::kUnlit, "Second");
  r->SetMaterials({opaque_, second});
  auto draws = Frame().DrawsOf(camera);
  ASSERT_EQ(draws.size(), 2u);
  // A set of pairs checks which material goes with which submesh without fixing the order in which
  // the two are drawn.
  std::set<std::pair<int, std::string>> seen;
  for (const auto* d : draws) seen.insert({d->submesh, d->materialName});
  EXPECT_EQ(seen, (std::set<std::pair<int, std::string>>{{0, "Opaque"}, {1, "Second"}}));

  // With true the entries are folded into one submesh: no index is dropped, but a single material
  // slot is left for both shapes.
  auto merged = Mesh::Combine({{a, glm::mat4(1)}, {b, glm::mat4(1)}}, true);
  EXPECT_EQ(merged->SubmeshCount(), 1u);
  EXPECT_EQ(merged->IndexCount(), a->IndexCount() + b->IndexCount());
}

// Callers hold on to the ids that Add returns, so removing one instance must not renumber the
// others. Each instance's x translation and colour equal its id, which makes any shift visible.
TEST_F(RenderData, InstanceIdsNeverShiftWhenAnotherIsRemoved) {
  InstanceSet set;
  std::vector<int> ids;
  for (int i = 0; i < 5; ++i) {
    InstanceData d;
    d.matrix = glm::translate(glm::mat4(1), {float(i), 0, 0});
    d.vectors = {{"_Color", glm::vec4(float(i))}};
    ids.push_back(set.Add(d));
  }
  EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3, 4}));
  // A freed id is dead until it is reused: a second removal and an attempt to activate it both
  // report false.
  EXPECT_TRUE(set.Remove(1));
  EXPECT_FALSE(set.Remove(1));
  EXPECT_FALSE(set.SetActive(1, true));
  for (int id : {0, 2, 3, 4}) {
    ASSERT_NE(set.Find(id), nullptr);
    // Column 3 of a glm matrix holds the translation, so its x shows which instance really sits
    // behind the id.
    EXPECT_FLOAT_EQ(set.Find(id)->matrix[3].x, float(id)) << id;
  }
  // A later add may take the freed slot; the others keep theirs.
  int reused = set.Add({});
  EXPECT_EQ(reused, 1);
  EXPECT_FLOAT_EQ(set.Find(4)->matrix[3].x, 4.0f);
  // Inactive instances are skipped in batches but keep their ids.
  set.SetActive(2, false);
  auto batches = set.BuildBatches();
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].ids, (std::vector<int>{0, 1, 3, 4}));
  EXPECT_TRUE(set.IsLive(2));
  // Per-instance arrays stay aligned with the matrices; the reused slot had no colour.
  const auto* colors = batches[0].block.GetVectorArray("_Color");
  ASSERT_NE(colors, nullptr);
  // The batch holds the ids 0, 1, 3 and 4. Id 1 was added again without a colour and gets a zero
  // entry; leaving it out would move the colours 3 and 4 up by one and give them to the wrong
  // matrices.
  EXPECT_EQ(*colors, (std::vector<glm::vec4>{glm::vec4(0), glm::vec4(0), glm::vec4(3), glm::vec4(4)}));
}

// A full batch holds 1022 instances, so 2500 splits into 1022 + 1022 + 456. The rows around the
// limit catch an error of one: 1022 must not leave an empty second batch, 1023 needs a second
// batch of 1, and an empty set gives no batch at all.
TEST_F(RenderData, InstancedBatchesAreCutAtTheBatchSize) {
  struct Case {
    int count;
    std::vector<size_t> sizes;
  };
  for (const Case& c : std::vector<Case>{{2500, {1022, 1022, 456}}, {1022, {1022}}, {1023, {1022, 1}}, {0, {}}}) {
    InstanceSet set;
    for (int i = 0; i < c.count; ++i) set.Add({glm::mat4(1), true, {}, {{"_Value", float(i)}}});
    std::vector<size_t> sizes;
    for (const auto& b : set.BuildBatches()) {
      sizes.push_back(b.matrices.size());
      // Per-instance values must be cut at the same places as the matrices, or an instance in a
      // later batch would read a value that belongs to another.
      EXPECT_EQ(b.block.GetFloatArray("_Value")->size(), b.matrices.size());
    }
    EXPECT_EQ(sizes, c.sizes) << c.count;
  }
}

TEST_F(RenderData, CommandBuffersDrawInstancedAtTheirCameraEvent) {
  Camera* camera = MakeCamera("Main");
  MakeRenderer("Opaque", 0, opaque_);
  MakeRenderer("Clear", 0, clear_);
  InstanceSet set;
  for (int i = 0; i < 3; ++i) set.Add({glm::mat4(1), true, {{"_Color", glm::vec4(1, 0, 0, 1)}}, {}});
  auto buffer = std::make_shared<CommandBuffer>("0");
  for (const auto& b : set.BuildBatches()) {
    EXPECT_TRUE(buffer->DrawMeshInstanced(quad_, 0, opaque_, 0, b.matrices.data(), int(b.matrices.size()), &b.block));
  }
  // A draw of no instances is refused and records nothing, so the count of three draws below still
  // holds.
  EXPECT_FALSE(buffer->DrawMeshInstanced(quad_, 0, opaque_, 0, nullptr, 0));
  camera->AddCommandBuffer(CameraEvent::AfterOpaque, buffer);
  const FrameRecord& frame = Frame();
  // The whole instanced batch counts as one draw with an instance count of 3. AfterOpaque places
  // it between the opaque renderer and the transparent one.
  ASSERT_EQ(frame.draws.size(), 3u);
  EXPECT_EQ(frame.draws[0].objectName, "Opaque");
  EXPECT_EQ(frame.draws[1].instanceCount, 3);
  EXPECT_EQ(frame.draws[1].block.GetVectorArray("_Color")->size(), 3u);
  EXPECT_EQ(frame.draws[2].objectName, "Clear");
  camera->RemoveCommandBuffers(CameraEvent::AfterOpaque);
  EXPECT_EQ(Frame().draws.size(), 2u);
}

// Capture borrows the camera for one picture of its own size. The camera's target, its clear flags
// and the active target are all set to recognisable values first, so that the test can see each of
// them put back.
TEST_F(RenderData, CaptureClearsToTransparentAndRestoresTheActiveTarget) {
  Camera* main = MakeCamera("Main", LayerMask::AllBut({8}));
  Camera* capture = MakeCamera("CaptureCamera", LayerMask::Of({8}));
  auto own = RenderTarget::Create(32, 32, 0, "Own");
  capture->SetTarget(own);
  capture->SetClearFlags(ClearFlags::SolidColor);
  MakeRenderer("Copy", 8);
  auto previous = RenderTarget::Create(16, 16, 24, "Previous");
  RenderSystem::Get().SetActiveTarget(previous);

  RgbaImage image;
  // The restoring checked below must happen even when Capture reports failure.
  EXPECT_FALSE(RenderSystem::Get().Capture(*capture, 256, 256, image));  // the null backend has no pixels
  EXPECT_EQ(RenderSystem::Get().ActiveTarget(), previous);
  EXPECT_EQ(capture->Target(), own);
  EXPECT_EQ(capture->GetClearFlags(), ClearFlags::SolidColor);

  // No RenderFrame is called here, so the test reads the record in progress instead of the last
  // finished frame.
  const FrameRecord& rec = RenderSystem::Get().Null()->Current();
  ASSERT_EQ(rec.clears.size(), 1u);
  EXPECT_EQ(rec.clears[0].color, glm::vec4(0.0f));
  ASSERT_EQ(rec.cameras.size(), 1u);
  // The colour was already cleared to transparent by the separate clear. If the camera then
  // applied its own SolidColor flag, the background would be filled again, so during the capture
  // it clears depth alone.
  EXPECT_EQ(rec.cameras[0].clear, ClearFlags::DepthOnly);
  ASSERT_NE(rec.cameras[0].target, nullptr);
  // The target pointers serve as identities to compare and must not be followed, since the target
  // they name no longer exists.
  EXPECT_EQ(rec.cameras[0].target, rec.clears[0].target);
  EXPECT_EQ(rec.cameras[0].targetSize, glm::ivec2(256, 256));  // the temporary target is gone by now
  ASSERT_EQ(rec.draws.size(), 1u);
  EXPECT_EQ(rec.draws[0].objectName, "Copy");
  EXPECT_EQ(rec.draws[0].target, rec.cameras[0].target);
  (void)main;
}

// Writes to a texture gather on the CPU side, and the texture is uploaded when a frame draws it.
// Two renderers sharing it cost one upload, not two.
TEST_F(RenderData, ManyPixelWritesCostOneUploadPerFrame) {
  MakeCamera("Main");
  auto texture = Texture::Create(8, 8);
  auto material = std::make_shared<Material>(shaders::kUnlit, "Overlay");
  material->SetTexture("_MainTex", texture);
  MakeRenderer("Overlay", 0, material);
  MakeRenderer("OverlayTwin", 0, material);  // the same texture drawn twice
  NullBackend* null = RenderSystem::Get().Null();
  EXPECT_EQ(Frame().textureUploads, 1);
  // Writes each of the 8 x 8 pixels once: i = 10, for example, gives column 2, row 1. Those 64
  // writes must still add up to a single upload.
  for (int i = 0; i < 64; ++i) texture->SetPixel(i % 8, i / 8, {255, 0, 0, 255});
  EXPECT_EQ(Frame().textureUploads, 1);
  EXPECT_FALSE(texture->IsDirty());
  EXPECT_EQ(Frame().textureUploads, 0);  // nothing changed
  // The total over all three frames: the first use and the one round of changes.
  EXPECT_EQ(null->UploadsOf(texture.get()), 2);
}

// A tilted and shifted camera is used so that mistakes in axis order or sign cannot cancel out, as
// they might with a camera at the origin.
TEST_F(RenderData, ScreenRaysAndWorldPointsAgree) {
  Camera* camera = MakeCamera("Main");
  camera->GetTransform().SetPosition({3, 10, -4});
  camera->GetTransform().SetEulerAngles({60, 10, 0});
  camera->SetFieldOfView(40);
  for (Projection p : {Projection::Perspective, Projection::Orthographic}) {
    camera->SetProjection(p);
    const glm::vec3 world(4, 0.62f, 5);
    glm::vec3 screen = camera->WorldToScreenPoint(world);
    // z carries the depth in front of the camera. ScreenToWorldPoint needs it to get back to one
    // point, because x and y alone describe a whole ray.
    EXPECT_GT(screen.z, 0);
    glm::vec3 back = camera->ScreenToWorldPoint(screen);
    EXPECT_NEAR(glm::distance(back, world), 0, 1e-3) << int(p);
    Ray ray = camera->ScreenPointToRay(glm::vec2(screen));
    // Measuring from the ray's own origin suits both projections, since orthographic rays start at
    // different places and perspective rays spread from the camera. A dot product of 1 between
    // unit vectors means the same direction.
    glm::vec3 toPoint = glm::normalize(world - ray.origin);
    EXPECT_NEAR(glm::dot(toPoint, ray.direction), 1.0f, 1e-4) << int(p);
  }
  // The screen centre looks straight ahead; +X of the world is to the right.
  camera->SetProjection(Projection::Perspective);
  camera->GetTransform().SetPosition({0, 0, 0});
  camera->GetTransform().SetEulerAngles({0, 0, 0});
  glm::vec2 centre = glm::vec2(RenderSystem::Get().ScreenSize()) * 0.5f;
  EXPECT_NEAR(glm::distance(camera->ScreenPointToRay(centre).direction, glm::vec3(0, 0, 1)), 0, 1e-5);
  EXPECT_GT(camera->WorldToScreenPoint({1, 0, 5}).x, centre.x);
  // Screen y grows upwards, in line with world +Y.
  EXPECT_GT(camera->WorldToScreenPoint({0, 1, 5}).y, centre.y);
}

TEST_F(RenderData, ForcedDetailLevelChoosesTheMesh) {
  SceneObject* bead = SceneObject::Create("Bead");
  bead->GetTransform().SetLocalScale(glm::vec3(MeshFactory::kBeadDrawScale));  // one cell, as on the board
  auto* lod = bead->AddComponent<DetailLevels>();
  // The thresholds fall with the level, 0.5, then 0.25, then about 0.17, so coarser meshes take
  // over as the bead gets smaller on screen.
  for (int level = 0; level < MeshFactory::kBeadLevels; ++level) {
    lod->AddLevel(MeshFactory::SharedBead(BeadModel::Loose, level), 0.5f / (level + 1));
  }
  auto* r = bead->AddComponent<MeshRenderer>();
  r->SetMaterial(opaque_);
  lod->ForceLevel(1);
  // The renderer was never given a mesh; the detail levels supply it. Comparing pointers works
  // because SharedBead hands out the same mesh for the same model and level.
  EXPECT_EQ(r->GetMesh(), MeshFactory::SharedBead(BeadModel::Loose, 1));
  lod->ForceLevel(99);
  // A forced level beyond the last is clamped to the coarsest one.
  EXPECT_EQ(lod->CurrentLevel(), MeshFactory::kBeadLevels - 1);
  // Automatic: a camera far away picks a coarser level than a near one.
  lod->ForceLevel(-1);
  Camera* camera = MakeCamera("Main");
  camera->GetTransform().SetPosition({0, 0, -1.5f});
  // The automatic level is chosen while a frame renders, so each move of the camera needs a frame
  // before CurrentLevel() is read.
  Frame();
  EXPECT_EQ(lod->CurrentLevel(), 0);
  camera->GetTransform().SetPosition({0, 0, -200});
  Frame();
  EXPECT_EQ(lod->CurrentLevel(), MeshFactory::kBeadLevels - 1);
}

TEST_F(RenderData, BeadModelsGetCoarserWithLevelAndFaceOutwards) {
  for (BeadModel model : {BeadModel::Loose, BeadModel::Fused, BeadModel::FusedCircle}) {
    // Starting at the largest value lets level 0 pass; from there each level must have strictly
    // fewer triangles than the one before.
    size_t previous = SIZE_MAX;
    for (int level = 0; level < MeshFactory::kBeadLevels; ++level) {
      auto mesh = MeshFactory::Bead(model, level);
      EXPECT_LT(mesh->TriangleCount(), previous);
      previous = mesh->TriangleCount();
      // Each triangle's winding agrees with its vertex normals (back faces are culled).
      const auto& v = mesh->Vertices();
      const auto& n = mesh->Normals();
      const auto& idx = mesh->Indices();
      int disagree = 0;
      for (size_t i = 0; i < idx.size(); i += 3) {
        // The cross product of two edges gives the side the winding faces. A negative dot product
        // with the summed vertex normals means the triangle is wound inwards and would be culled
        // when seen from outside.
        glm::vec3 face = glm::cross(v[idx[i + 1]] - v[idx[i]], v[idx[i + 2]] - v[idx[i]]);
        if (glm::dot(face, n[idx[i]] + n[idx[i + 1]] + n[idx[i + 2]]) < 0) ++disagree;
      }
      EXPECT_EQ(disagree, 0);
      // Drawn at the board's bead scale it nearly fills one cell, no more, and lies along Z.
      const glm::vec3 cells = mesh->LocalBounds().Size() * MeshFactory::kBeadDrawScale;
      SCOPED_TRACE(::testing::Message() << mesh->Name() << " " << cells.x << " x " << cells.y << " x " << cells.z);
      EXPECT_GE(cells.x, 0.85f);
      EXPECT_LE(cells.x, 1.0f);
      EXPECT_NEAR(cells.y, cells.x, 1e-4);
      EXPECT_LE(cells.z, 0.81f);
      EXPECT_LT(cells.z, cells.x);
    }
  }
  // Twelve triangles make a plain box, so the peg tile must have more shape than that.
  EXPECT_GT(MeshFactory::PegTile()->TriangleCount(), 12u);
}

// The far versions of every shared bead and of the shared peg tile: lighter
// as their limit falls, inside the fine mesh's box (its culling box), one
// submesh, triangles that face along their normals, unit normals.
TEST_F(RenderData, FarVersionsAreLighterInsideTheBoxAndFaceOutwards) {
  std::vector<std::shared_ptr<const Mesh>> meshes = {MeshFactory::SharedPegTile()};
  for (BeadModel model : {BeadModel::Loose, BeadModel::Fused, BeadModel::FusedCircle}) {
    for (int level = 0; level < MeshFactory::kBeadLevels; ++level) meshes.push_back(MeshFactory::SharedBead(model, level));
  }
  for (const auto& mesh : meshes) {
    SCOPED_TRACE(mesh->Name());
    const FarVersions::List* versions = FarVersions::Of(*mesh);
    ASSERT_NE(versions, nullptr);
    ASSERT_FALSE(versions->empty());
    // The first far version is measured against the fine mesh itself, and each later one against
    // the version before it.
    size_t previous = mesh->TriangleCount();
    float limit = 1e9f;
    const Bounds& box = mesh->LocalBounds();
    for (const FarVersions::Version& far : *versions) {
      SCOPED_TRACE(far.mesh->Name());
      // The list must run from the highest pixel limit to the lowest.
      EXPECT_LT(far.belowPixels, limit);
      limit = far.belowPixels;
      EXPECT_LT(far.mesh->TriangleCount(), previous);
      previous = far.mesh->TriangleCount();
      EXPECT_EQ(far.mesh->SubmeshCount(), mesh->SubmeshCount());
      // Half a pixel under its limit, this version must be picked, and neither the finer one
      // before it nor the lighter one after it.
      EXPECT_EQ(&FarVersions::ForPixels(*mesh, *versions, far.belowPixels - 0.5f), far.mesh.get());
      const auto& v = far.mesh->Vertices();
      const auto& n = far.mesh->Normals();
      const auto& idx = far.mesh->Indices();
      ASSERT_EQ(far.mesh->Uvs().size(), v.size());
      for (const glm::vec3& p : v) {
        // Culling uses the fine mesh's box, so a vertex outside it could vanish while still in
        // view. The small margin allows for rounding.
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(p, box.min - 1e-5f)) && glm::all(glm::lessThanEqual(p, box.max + 1e-5f)));
      }
      int disagree = 0;
      for (size_t i = 0; i < idx.size(); i += 3) {
        glm::vec3 face = glm::cross(v[idx[i + 1]] - v[idx[i]], v[idx[i + 2]] - v[idx[i]]);
        if (glm::dot(face, n[idx[i]] + n[idx[i + 1]] + n[idx[i + 2]]) < 0) ++disagree;
      }
      EXPECT_EQ(disagree, 0);
      for (const glm::vec3& normal : n) EXPECT_NEAR(glm::length(normal), 1.0f, 1e-4f);
    }
    // limit now holds the lowest limit of the list. A size a thousand pixels above it is taken to
    // exceed the others too, so the fine mesh itself is returned.
    EXPECT_EQ(&FarVersions::ForPixels(*mesh, *versions, limit + 1000.0f), mesh.get());
  }
  // The lookup goes by mesh object and not by shape: this bead is built with the same model and
  // level as a shared one, yet has no far versions.
  EXPECT_EQ(FarVersions::Of(*MeshFactory::Bead(BeadModel::Loose, 0)), nullptr) << "a mesh of its own has none";
}

// The scene has no renderers, so all 100 recorded draws come from the handler, one for each call
// and without any merging.
TEST_F(RenderData, ImmediateDrawsOnlyInsideAfterRender) {
  Camera* camera = MakeCamera("Main");
  auto box = MeshFactory::Box({1, 1, 1});
  int drawn = 0;
  camera->AddAfterRenderHandler([&](Camera&) {
    for (int i = 0; i < 100; ++i) drawn += RenderSystem::Get().DrawMeshNow(*box, *opaque_, glm::mat4(1)) ? 1 : 0;
  });
  EXPECT_EQ(Frame().draws.size(), 100u);
  EXPECT_EQ(drawn, 100);
  LogCapture cap;
  // The frame is over and no camera is rendering, so the same call that worked in the handler is
  // now refused and logged.
  EXPECT_FALSE(RenderSystem::Get().DrawMeshNow(*box, *opaque_, glm::mat4(1)));
  EXPECT_TRUE(cap.Contains("outside a camera"));
}

TEST_F(RenderData, HeadlessScreenshotWritesNothing) {
  MakeCamera("Main");
  Frame();
  std::string path = testing::TempDir() + "/render_headless.png";
  // A file left by an earlier run would make the last check fail, so it is removed first.
  std::remove(path.c_str());
  EXPECT_FALSE(RequestScreenshot(path));
  EXPECT_FALSE(std::ifstream(path).good());
}

// With three vertices the valid indices are 0 to 2, so 3 is one too far. Two indices do not make a
// whole triangle. After both refusals the mesh must still accept a good list, giving one triangle.
TEST_F(RenderData, BadIndicesAreRefused) {
  Mesh mesh("Broken");
  mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  LogCapture cap;
  EXPECT_FALSE(mesh.SetIndices({0, 1, 3}));
  EXPECT_FALSE(mesh.SetIndices({0, 1}));
  EXPECT_TRUE(mesh.SetIndices({0, 1, 2}));
  EXPECT_EQ(mesh.TriangleCount(), 1u);
}

}  // namespace
}  // namespace eng
