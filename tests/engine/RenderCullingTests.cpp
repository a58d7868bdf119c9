// What a camera draws of a big scene and in which runs: view culling against
// boxes kept up to date from moves, new meshes and edited meshes; draw order
// kept right from frame to frame; runs of one mesh and material; and the
// pieces under them (the draw queue, the visibility grid), each checked
// against a plain recomputation.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/assets/PngCodec.h"
#include "engine/render/Camera.h"
#include "engine/render/CoarseMesh.h"
#include "engine/render/DetailLevels.h"
#include "engine/render/DrawQueue.h"
#include "engine/render/FarVersions.h"
#include "engine/render/Frustum.h"
#include "engine/render/Layers.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/VisibilityGrid.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace eng {
namespace {

class RenderCulling : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Clear();
    RenderSystem::Get().ResetForTests();
    RenderSystem::Get().Null()->SetRecording(true);
    quad_ = MeshFactory::Quad();
    lit_ = std::make_shared<Material>(shaders::kLit, "Lit");
    other_ = std::make_shared<Material>(shaders::kLit, "Other");
    clear_ = std::make_shared<Material>(shaders::kUnlit, "Clear");
    clear_->MakeTransparent();
    // Looking along +Z from the origin, a 60 degree view.
    camera_ = SceneObject::Create("Main")->AddComponent<Camera>();
    camera_->SetClipPlanes(0.3f, 100.0f);
  }
  void TearDown() override {
    World::Get().Clear();
    RenderSystem::Get().ResetForTests();
  }
  MeshRenderer* Make(const std::string& name, glm::vec3 at, std::shared_ptr<Material> m = nullptr,
                     SceneObject* parent = nullptr) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->GetTransform().SetPosition(at);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetMesh(quad_);
    r->SetMaterial(m ? m : lit_);
    return r;
  }
  const FrameRecord& Frame() {
    RenderSystem::Get().RenderFrame();
    return RenderSystem::Get().Null()->LastFrame();
  }
  static std::vector<std::string> Names(const FrameRecord& f) {
    std::vector<std::string> out;
    for (const auto& d : f.draws) out.push_back(d.objectName);
    return out;
  }
  static std::set<std::string> Drawn(const FrameRecord& f) {
    std::set<std::string> out;
    for (const auto& d : f.draws) out.insert(d.objectName);
    return out;
  }

  std::shared_ptr<Mesh> quad_;
  std::shared_ptr<Material> lit_, other_, clear_;
  Camera* camera_ = nullptr;
};

TEST_F(RenderCulling, OnlyWhatIsInViewIsDrawnAndBoxesFollowMovesAndMeshes) {
  MeshRenderer* ahead = Make("Ahead", {0, 0, 10});
  MeshRenderer* behind = Make("Behind", {0, 0, -10});
  SceneObject* arm = SceneObject::Create("Arm");
  arm->GetTransform().SetPosition({0, 50, 10});
  MeshRenderer* held = Make("Held", {0, 50, 10}, nullptr, arm);
  MeshRenderer* far = Make("Far", {0, 0, 150});
  EXPECT_EQ(Drawn(Frame()), (std::set<std::string>{"Ahead"}));

  struct Step {
    const char* what;
    std::function<void()> act;
    std::set<std::string> drawn;
  };
  auto wide = MeshFactory::Quad(700, 1);  // from x -350 to 350 about its centre
  auto edited = std::make_shared<Mesh>(*quad_);
  const std::vector<Step> steps = {
      {"moved into view", [&] { behind->GetTransform().SetPosition({1, 0, 12}); }, {"Ahead", "Behind"}},
      {"parent brought it in", [&] { arm->GetTransform().SetPosition({0, 0, 10}); }, {"Ahead", "Behind", "Held"}},
      {"moved out to the side", [&] { ahead->GetTransform().SetPosition({300, 0, 10}); }, {"Behind", "Held"}},
      {"a mesh wide enough to reach in", [&] { ahead->SetMesh(wide); }, {"Ahead", "Behind", "Held"}},
      {"its renderer switched off", [&] { ahead->SetEnabled(false); }, {"Behind", "Held"}},
      {"its object hidden", [&] { held->Object().SetActive(false); }, {"Behind"}},
      {"moved to a layer the camera leaves out", [&] {
         camera_->SetCullingMask(LayerMask::AllBut({4}));
         behind->Object().SetLayer(4);
       }, {}},
      {"shown again", [&] {
         held->Object().SetActive(true);
         behind->Object().SetLayer(0);
       }, {"Behind", "Held"}},
      {"a mesh edited in place", [&] {
         far->SetMesh(edited);
         Frame();
         std::vector<glm::vec3> v = edited->Vertices();
         for (auto& p : v) p.z -= 140.0f;  // the quad now lies 10 ahead
         edited->SetVertices(v);
       }, {"Behind", "Held", "Far"}},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(Drawn(Frame()), s.drawn) << s.what;
  }

  // Switched off, culling draws everything the masks allow.
  RenderSystem::Get().SetCulling(false);
  ahead->SetEnabled(true);
  EXPECT_EQ(Drawn(Frame()), (std::set<std::string>{"Ahead", "Behind", "Held", "Far"}));
}

TEST_F(RenderCulling, CapturesAndTargetCamerasCullAgainstTheirOwnView) {
  Make("Front", {0, 0, 10});
  Make("Side", {10, 0, 0});
  SceneObject* eye = SceneObject::Create("SideCamera");
  eye->GetTransform().SetEulerAngles({0, 90, 0});  // looks along +X
  Camera* side = eye->AddComponent<Camera>();
  side->SetTarget(RenderTarget::Create(64, 64, 24, "Side"));
  side->SetDepth(1);
  const FrameRecord& frame = Frame();
  std::set<std::string> main, other;
  for (const auto* d : frame.DrawsOf(camera_)) main.insert(d->objectName);
  for (const auto* d : frame.DrawsOf(side)) other.insert(d->objectName);
  EXPECT_EQ(main, (std::set<std::string>{"Front"}));
  EXPECT_EQ(other, (std::set<std::string>{"Side"}));

  RgbaImage image;
  RenderSystem::Get().Capture(*side, 32, 32, image);
  std::set<std::string> captured;
  for (const auto& d : RenderSystem::Get().Null()->Current().draws) captured.insert(d.objectName);
  EXPECT_EQ(captured, (std::set<std::string>{"Side"}));
}

// A recording backend that says it draws pixels, as the GL one does, so the
// render system orders opaque groups for the depth test.
class PixelRecorder : public NullBackend {
 public:
  bool DrawsPixels() const override { return true; }
};

TEST_F(RenderCulling, OpaqueGroupsGoNearestFirstWithBackdropsLastButOrdersAndQueuesFirst) {
  RenderSystem::Get().SetBackend(std::make_unique<PixelRecorder>());
  RenderSystem::Get().Null()->SetRecording(true);
  auto third = std::make_shared<Material>(shaders::kLit, "Third");
  // A floor under the view whose origin is nearer than the far quad's, but
  // whose box reaches far behind it.
  MeshRenderer* floor = Make("Floor", {0, -1, 30}, third);
  floor->GetTransform().SetEulerAngles({90, 0, 0});
  floor->GetTransform().SetLocalScale({200, 200, 1});
  Make("Far", {0, 0, 40}, other_);
  Make("Near", {0, 0, 5}, lit_);
  EXPECT_EQ(Names(Frame()), (std::vector<std::string>{"Near", "Far", "Floor"}));

  // The camera turned round the other way: the same depths, the same order;
  // moved behind the far quad, it comes first.
  camera_->GetTransform().SetPosition({0, 0, 60});
  camera_->GetTransform().SetEulerAngles({0, 180, 0});
  EXPECT_EQ(Names(Frame()), (std::vector<std::string>{"Far", "Near", "Floor"}));
  camera_->GetTransform().SetPosition({0, 0, 0});
  camera_->GetTransform().SetEulerAngles({0, 0, 0});

  // Sorting orders and render queues rank before depth.
  floor->SetSortingOrder(-1);
  EXPECT_EQ(Names(Frame()), (std::vector<std::string>{"Floor", "Near", "Far"}));
  floor->SetSortingOrder(0);
  lit_->SetRenderQueue(render_queue::kAlphaTest);
  EXPECT_EQ(Names(Frame()), (std::vector<std::string>{"Far", "Floor", "Near"}));
}

TEST_F(RenderCulling, DrawOrderStaysRightAsKeysChangeBetweenFrames) {
  // Transparent: by sorting order, then back to front.
  MeshRenderer* a = Make("A", {0, 0, 10}, clear_);
  MeshRenderer* b = Make("B", {0, 0, 20}, clear_);
  MeshRenderer* c = Make("C", {0, 0, 30}, clear_);
  EXPECT_EQ(Names(Frame()), (std::vector<std::string>{"C", "B", "A"}));
  a->GetTransform().SetPosition({0, 0, 40});
  EXPECT_EQ(Names(Frame()), (std::vector<std::string>{"A", "C", "B"}));
  b->SetSortingOrder(-1);
  EXPECT_EQ(Names(Frame()), (std::vector<std::string>{"B", "A", "C"}));
  camera_->GetTransform().SetPosition({0, 0, 50});  // turned round: C is now farthest
  camera_->GetTransform().SetEulerAngles({0, 180, 0});
  EXPECT_EQ(Names(Frame()), (std::vector<std::string>{"B", "C", "A"}));
  // A newcomer lands in its place; a renderer leaving view leaves the list.
  Make("D", {0, 0, 5}, clear_);
  c->GetTransform().SetPosition({0, 0, 80});
  EXPECT_EQ(Names(Frame()), (std::vector<std::string>{"B", "D", "A"}));
  // Opaque draws come first, by queue; a material turned transparent moves over.
  auto late = std::make_shared<Material>(shaders::kLit, "Late");
  late->SetRenderQueue(render_queue::kGeometry + 10);
  Make("Late", {0, 0, 30}, late);
  Make("Solid", {0, 0, 30});
  EXPECT_EQ(Names(Frame()), (std::vector<std::string>{"Solid", "Late", "B", "D", "A"}));
  late->MakeTransparent();
  EXPECT_EQ(Names(Frame()), (std::vector<std::string>{"Solid", "B", "D", "Late", "A"}));
}

TEST_F(RenderCulling, RunsGatherOneMeshAndMaterialAndBreakWhereDrawingDiffers) {
  // Opaque draws group by material and mesh; blocks differing in colour or
  // glossiness stay in one run, texture blocks and mirrored ones do not.
  PropertyBlock block;
  for (int i = 0; i < 4; ++i) {
    MeshRenderer* r = Make("Bead" + std::to_string(i), {float(i), 0, 10});
    block.SetColor("_Color", glm::vec4(i / 4.0f, 0, 0, 1));
    block.SetFloat("_Glossiness", i * 0.25f);
    r->SetPropertyBlock(block);
  }
  Make("Tile", {0, 1, 10}, other_);
  MeshRenderer* mirrored = Make("Mirrored", {1, 1, 10});
  mirrored->GetTransform().SetLocalScale({-1, 1, 1});
  PropertyBlock textured;
  textured.SetTexture("_MainTex", Texture::Create(2, 2));
  Make("Textured", {2, 1, 10})->SetPropertyBlock(textured);
  const FrameRecord& frame = Frame();
  ASSERT_EQ(frame.draws.size(), 7u);
  std::map<int, std::set<std::string>> runs;
  for (const auto& d : frame.draws) runs[d.run].insert(d.objectName);
  std::set<std::set<std::string>> groups;
  for (const auto& [run, names] : runs) groups.insert(names);
  const std::set<std::string> beads = {"Bead0", "Bead1", "Bead2", "Bead3"};
  EXPECT_TRUE(groups.count(beads)) << "one run of the four beads";
  EXPECT_TRUE(groups.count({"Tile"}));
  EXPECT_TRUE(groups.count({"Mirrored"}));
  EXPECT_TRUE(groups.count({"Textured"}));
  EXPECT_EQ(RenderSystem::Get().LastFrameDrawCalls(), 4);
  // Each draw keeps its own values.
  for (const auto& d : frame.draws) {
    if (d.objectName.rfind("Bead", 0) != 0) continue;
    const int i = d.objectName.back() - '0';
    EXPECT_EQ(d.Color(), glm::vec4(i / 4.0f, 0, 0, 1));
    EXPECT_FLOAT_EQ(d.Float("_Glossiness"), i * 0.25f);
  }

  // Transparent draws keep back to front: a run never jumps over another material.
  World::Get().Clear();
  camera_ = SceneObject::Create("Main")->AddComponent<Camera>();
  auto glass = std::make_shared<Material>(shaders::kUnlit, "Glass");
  glass->MakeTransparent();
  Make("Far", {0, 0, 30}, clear_);
  Make("Middle", {0, 0, 20}, glass);
  Make("Near", {0, 0, 10}, clear_);
  Make("Nearest", {0, 0, 5}, clear_);
  const FrameRecord& t = Frame();
  EXPECT_EQ(Names(t), (std::vector<std::string>{"Far", "Middle", "Near", "Nearest"}));
  EXPECT_EQ(t.runs, (std::vector<int>{1, 1, 2}));

  // Switched off, every draw is its own run, in the same order.
  RenderSystem::Get().SetBatching(false);
  const FrameRecord& single = Frame();
  EXPECT_EQ(Names(single), (std::vector<std::string>{"Far", "Middle", "Near", "Nearest"}));
  EXPECT_EQ(single.runs, (std::vector<int>{1, 1, 1, 1}));
}

// A whole scene in view is queued in the order of the renderers' slots; slots
// given up and taken again by later renderers, and orders changed on listed
// renderers, still draw by sorting order, material and mesh, then the order the
// renderers were made in.
TEST_F(RenderCulling, AWholeSceneInViewDrawsByOrderMaterialThenAgeWhateverItsSlots) {
  camera_->GetTransform().SetPosition({0, 0, -60});
  std::vector<MeshRenderer*> made;
  std::map<std::string, int> age;
  auto make = [&](int i) {
    const std::string name = "R" + std::to_string(made.size());
    age[name] = static_cast<int>(made.size());
    made.push_back(Make(name, {float(i % 40) - 20.0f, float(i / 40) - 15.0f, 10.0f}, i % 3 ? lit_ : other_));
  };
  for (int i = 0; i < 1200; ++i) make(i);
  Frame();
  for (int i = 0; i < 1200; i += 7) made[i]->Object().SetActive(false);  // slots given up
  for (int i = 0; i < 100; ++i) make(i * 11);                            // and taken again
  for (int i = 3; i < 1200; i += 50) made[i]->SetSortingOrder(i % 2 ? 2 : -2);
  const FrameRecord& frame = Frame();
  size_t live = 0;
  for (MeshRenderer* r : made) live += r->Object().ActiveSelf() ? 1 : 0;
  ASSERT_EQ(frame.draws.size(), live);
  for (size_t i = 1; i < frame.draws.size(); ++i) {
    const auto& a = frame.draws[i - 1];
    const auto& b = frame.draws[i];
    ASSERT_LE(a.sortingOrder, b.sortingOrder) << "at draw " << i;
    if (a.sortingOrder == b.sortingOrder && a.material == b.material) {
      ASSERT_LT(age[a.objectName], age[b.objectName]) << a.objectName << " before " << b.objectName;
    }
  }
  // Each material's draws of one sorting order lie together.
  std::set<std::pair<int, std::string>> closed;
  for (size_t i = 0; i < frame.draws.size(); ++i) {
    const auto& d = frame.draws[i];
    const std::pair<int, std::string> group{d.sortingOrder, d.materialName};
    ASSERT_FALSE(closed.count(group)) << d.objectName << " after its group ended";
    if (i + 1 < frame.draws.size()) {
      const auto& n = frame.draws[i + 1];
      if (n.sortingOrder != d.sortingOrder || n.material != d.material) closed.insert(group);
    }
  }
}

// A renderer draws its object's mesh whether it came before the holder or
// after it, and stops when the holder goes.
TEST_F(RenderCulling, ARendererFindsItsHolderWhicheverCameFirstAndLetsItGo) {
  SceneObject* first = SceneObject::Create("RendererFirst");
  first->GetTransform().SetPosition({0, 0, 10});
  auto* r1 = first->AddComponent<MeshRenderer>();
  r1->SetMaterial(lit_);
  r1->SetMesh(quad_);
  SceneObject* second = SceneObject::Create("LevelsFirst");
  second->GetTransform().SetPosition({1, 0, 10});
  second->AddComponent<DetailLevels>()->SetLevels({{quad_, 0.0f}});
  auto* r2 = second->AddComponent<MeshRenderer>();
  r2->SetMaterial(lit_);
  EXPECT_EQ(Drawn(Frame()), (std::set<std::string>{"RendererFirst", "LevelsFirst"}));
  EXPECT_EQ(r2->GetMesh(), quad_);
  second->RemoveComponent(second->GetComponent<DetailLevels>());
  World::Get().EndOfFramePass();
  EXPECT_EQ(Drawn(Frame()), (std::set<std::string>{"RendererFirst"}));
  EXPECT_EQ(r2->GetMesh(), nullptr);
}

TEST_F(RenderCulling, AutomaticDetailLevelsFollowTheObjectAsWellAsTheCamera) {
  SceneObject* bead = SceneObject::Create("Bead");
  bead->GetTransform().SetPosition({0, 0, 2});
  auto* lod = bead->AddComponent<DetailLevels>();
  for (int level = 0; level < MeshFactory::kBeadLevels; ++level) {
    lod->AddLevel(MeshFactory::SharedBead(BeadModel::Loose, level), 0.05f / (level + 1));
  }
  bead->AddComponent<MeshRenderer>()->SetMaterial(lit_);
  Frame();
  EXPECT_EQ(lod->CurrentLevel(), 0);
  bead->GetTransform().SetPosition({0, 0, 90});  // the camera stays; the bead went far
  Frame();
  EXPECT_EQ(lod->CurrentLevel(), MeshFactory::kBeadLevels - 1);
  camera_->GetTransform().SetPosition({0, 0, 88});  // and the camera followed it
  Frame();
  EXPECT_EQ(lod->CurrentLevel(), 0);
  EXPECT_EQ(Frame().draws.at(0).mesh, MeshFactory::SharedBead(BeadModel::Loose, 0).get());
}

TEST_F(RenderCulling, FarSmallObjectsDrawACoarseStandInButTheGameSeesItsMesh) {
  // 720 x 1280 at 60 degrees: a loose bead's box (about 0.21 corner to corner)
  // covers 47 pixels at 5, 9 at 25 and 4 at 60.
  // A mesh of its maker's with no lighter versions of its own.
  std::shared_ptr<const Mesh> bead =
      Mesh::Combine({{MeshFactory::SharedBead(BeadModel::Loose, 1), glm::mat4(1.0f)}}, true, "PlainBead");
  ASSERT_EQ(FarVersions::Of(*bead), nullptr);
  auto textured = std::make_shared<Material>(shaders::kLit, "Textured");
  textured->SetTexture("_MainTex", Texture::Create(2, 2));
  struct Case {
    const char* name;
    float z;
    std::shared_ptr<Material> material;
    bool own;  // drawn with its own mesh
  };
  const std::vector<Case> cases = {
      {"Near", 5, lit_, true}, {"Middle", 25, lit_, false}, {"Far", 60, lit_, false}, {"FarTextured", 60, textured, true}};
  std::map<std::string, MeshRenderer*> made;
  for (const Case& c : cases) {
    made[c.name] = Make(c.name, {0, 0, c.z}, c.material);
    made[c.name]->SetMesh(bead);
  }
  std::map<std::string, const Mesh*> drawn;
  for (const auto& d : Frame().draws) drawn[d.objectName] = d.mesh;
  for (const Case& c : cases) EXPECT_EQ(drawn[c.name], bead.get()) << c.name << ": stand-ins are off unless asked for";
  RenderSystem::Get().SetCoarseStandIns(true);
  drawn.clear();
  for (const auto& d : Frame().draws) drawn[d.objectName] = d.mesh;
  for (const Case& c : cases) {
    ASSERT_TRUE(drawn.count(c.name)) << c.name;
    EXPECT_EQ(drawn[c.name] == bead.get(), c.own) << c.name;
    if (!c.own) EXPECT_LE(drawn[c.name]->TriangleCount() * 2, bead->TriangleCount()) << c.name;
    EXPECT_EQ(made[c.name]->GetMesh(), bead) << c.name;
  }
  EXPECT_LT(drawn["Far"]->TriangleCount(), drawn["Middle"]->TriangleCount());
}

TEST_F(RenderCulling, MeshesWithFarVersionsDrawTheOneMadeForTheirSizeOnScreen) {
  // 720 x 1280 at 60 degrees: a loose bead's box (about 0.21 corner to corner)
  // covers 117 pixels at 2, 39 at 6, 16 at 15, 8 at 30 and 4 at 60.
  auto bead = MeshFactory::SharedBead(BeadModel::Loose, 1);
  ASSERT_NE(FarVersions::Of(*bead), nullptr);
  const FarVersions::List& versions = *FarVersions::Of(*bead);
  ASSERT_EQ(versions.size(), 4u);
  auto textured = std::make_shared<Material>(shaders::kLit, "Textured");
  textured->SetTexture("_MainTex", Texture::Create(2, 2));
  struct Case {
    const char* name;
    float z;
    std::shared_ptr<Material> material;
    const Mesh* expected;
  };
  const std::vector<Case> cases = {{"Near", 2, lit_, bead.get()},
                                   {"Play", 6, lit_, versions[0].mesh.get()},
                                   {"Middle", 15, lit_, versions[1].mesh.get()},
                                   {"Far", 30, lit_, versions[2].mesh.get()},
                                   {"FarTextured", 30, textured, versions[2].mesh.get()},
                                   {"Farthest", 60, lit_, versions[3].mesh.get()}};
  std::map<std::string, MeshRenderer*> made;
  for (const Case& c : cases) {
    made[c.name] = Make(c.name, {0, 0, c.z}, c.material);
    made[c.name]->SetMesh(bead);
  }
  auto drawnMeshes = [&] {
    std::map<std::string, const Mesh*> drawn;
    for (const auto& d : Frame().draws) drawn[d.objectName] = d.mesh;
    return drawn;
  };
  auto drawn = drawnMeshes();
  for (const Case& c : cases) {
    EXPECT_EQ(drawn[c.name], c.expected) << c.name;
    EXPECT_EQ(made[c.name]->GetMesh(), bead) << c.name << ": the game sees its own mesh";
  }
  // The camera comes close: every bead is drawn in full again.
  camera_->GetTransform().SetPosition({0, 0, -40});
  camera_->SetClipPlanes(0.3f, 200.0f);
  drawn = drawnMeshes();
  EXPECT_EQ(drawn["Near"], versions[3].mesh.get()) << "now the farthest";
  camera_->GetTransform().SetPosition({0, 0, 0});
  FarVersions::SetEnabled(false);
  drawn = drawnMeshes();
  for (const Case& c : cases) EXPECT_EQ(drawn[c.name], bead.get()) << c.name << " with far versions off";
  // Coarse stand-ins never replace a mesh whose maker made its own versions.
  FarVersions::SetEnabled(true);
  RenderSystem::Get().SetCoarseStandIns(true);
  drawn = drawnMeshes();
  for (const Case& c : cases) EXPECT_EQ(drawn[c.name], c.expected) << c.name << " with stand-ins on";
}

TEST(CoarseStandIns, StayInsideTheMeshAndKeepItsSubmeshes) {
  auto tile = MeshFactory::PegTile();
  auto combined = Mesh::Combine({{MeshFactory::Bead(BeadModel::Fused, 0), glm::mat4(1)},
                                 {MeshFactory::Box({0.1f, 0.1f, 0.1f}), glm::mat4(1)}},
                                false);
  for (const auto& mesh : {MeshFactory::Bead(BeadModel::Loose, 0), MeshFactory::Bead(BeadModel::FusedCircle, 1), tile,
                           combined}) {
    for (int cells : {2, 3}) {
      auto coarse = CoarseMesh::Build(*mesh, cells);
      ASSERT_NE(coarse, nullptr) << mesh->Name();
      SCOPED_TRACE(mesh->Name() + " in " + std::to_string(cells));
      EXPECT_EQ(coarse->SubmeshCount(), mesh->SubmeshCount());
      EXPECT_LT(coarse->TriangleCount(), mesh->TriangleCount());
      EXPECT_GT(coarse->TriangleCount(), 0u);
      const Bounds& box = mesh->LocalBounds();
      for (const glm::vec3& p : coarse->Vertices()) {
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(p, box.min - 1e-5f)) && glm::all(glm::lessThanEqual(p, box.max + 1e-5f)));
      }
      for (const glm::vec3& n : coarse->Normals()) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    }
  }
}

TEST(NullBackendRecording, NothingIsKeptUnlessAskedButUploadsAreCounted) {
  World::Get().Clear();
  RenderSystem::Get().ResetForTests();
  SceneObject::Create("Main")->AddComponent<Camera>();
  auto texture = Texture::Create(2, 2);
  auto material = std::make_shared<Material>(shaders::kUnlit, "Overlay");
  material->SetTexture("_MainTex", texture);
  SceneObject* o = SceneObject::Create("Overlay");
  o->GetTransform().SetPosition({0, 0, 5});
  auto* r = o->AddComponent<MeshRenderer>();
  r->SetMesh(MeshFactory::Quad());
  r->SetMaterial(material);
  NullBackend* null = RenderSystem::Get().Null();
  RenderSystem::Get().RenderFrame();
  EXPECT_TRUE(null->LastFrame().draws.empty());
  EXPECT_TRUE(null->LastFrame().cameras.empty());
  EXPECT_EQ(null->UploadsOf(texture.get()), 1);
  EXPECT_EQ(RenderSystem::Get().LastFrameDrawCalls(), 1);
  null->SetRecording(true);
  RenderSystem::Get().RenderFrame();
  EXPECT_EQ(null->LastFrame().draws.size(), 1u);
  World::Get().Clear();
}

// The queue's order after any mix of kept, changed, dropped and new items is
// the order a plain sort of the same items gives.
TEST(DrawQueueOrder, MatchesAPlainSortThroughChangesFromFrameToFrame) {
  std::mt19937 random(7);
  auto keyOf = [](uint32_t slot, uint64_t primary) {
    DrawKey k;
    k.words[0] = primary;
    k.words[5] = slot;
    return k;
  };
  std::map<uint32_t, uint64_t> live;  // slot -> primary key
  DrawQueue queue;
  uint32_t nextSlot = 0;
  struct Frame {
    int add, drop, change;
    uint64_t spread;  // how far a changed key moves
  };
  const std::vector<Frame> frames = {{500, 0, 0, 0},  {0, 0, 3, 2},    {20, 5, 0, 0},   {0, 0, 0, 0},
                                     {0, 0, 400, 1000}, {300, 200, 50, 10}, {0, 490, 0, 0}, {1, 0, 1, 5}};
  for (const Frame& f : frames) {
    for (int i = 0; i < f.drop && !live.empty(); ++i) live.erase(std::next(live.begin(), random() % live.size()));
    std::set<uint32_t> changed;
    for (int i = 0; i < f.change && !live.empty(); ++i) {
      auto it = std::next(live.begin(), random() % live.size());
      it->second = random() % (f.spread + 1) + it->second / 2;
      changed.insert(it->first);
    }
    std::set<uint32_t> kept;
    queue.Retain([&](QueueItem& item) {
      auto it = live.find(item.slot);
      if (it == live.end()) return false;
      item.key = keyOf(item.slot, it->second);
      kept.insert(item.slot);
      return true;
    });
    for (int i = 0; i < f.add; ++i) live[nextSlot++] = random() % 64;
    for (const auto& [slot, primary] : live) {
      if (kept.count(slot)) continue;
      QueueItem item;
      item.key = keyOf(slot, primary);
      item.slot = slot;
      queue.AddNewcomer(item);
    }
    queue.Order();
    std::vector<std::pair<uint64_t, uint32_t>> expected;
    for (const auto& [slot, primary] : live) expected.emplace_back(primary, slot);
    std::sort(expected.begin(), expected.end());
    std::vector<std::pair<uint64_t, uint32_t>> got;
    for (const QueueItem& item : queue.Items()) got.emplace_back(item.key.words[0], item.slot);
    ASSERT_EQ(got, expected) << "frame with " << f.add << " added, " << f.drop << " dropped, " << f.change
                             << " changed";
  }
}

// Big batches of a few kinds (all but the last word alike) are dealt into
// their kinds rather than compared whole; whatever their order on arrival, and
// past the number of kinds that is dealt, the result is a plain sort's.
TEST(DrawQueueOrder, BigBatchesOfAFewKindsComeOutAsAPlainSort) {
  struct Case {
    const char* name;
    size_t items;
    uint64_t kinds;
    bool shuffled;  // else each kind arrives in the order of its last word
  };
  const Case cases[] = {{"one kind in order", 3000, 1, false},
                        {"three kinds interleaved", 3000, 3, false},
                        {"three kinds shuffled", 3000, 3, true},
                        {"more kinds than are dealt", 3000, 40, true},
                        {"a batch too small to deal", 300, 3, true}};
  std::mt19937 random(5);
  for (const Case& c : cases) {
    std::vector<QueueItem> items;
    for (uint32_t i = 0; i < c.items; ++i) {
      QueueItem item;
      const uint64_t kind = i % c.kinds;
      item.key.words[0] = 7;
      item.key.words[3] = 1000 - kind * 3;  // the kinds' order is not their arrival order
      item.key.words[4] = kind % 2;
      item.key.words[5] = i * 64;
      item.slot = i;
      items.push_back(item);
    }
    if (c.shuffled) std::shuffle(items.begin(), items.end(), random);
    DrawQueue queue;
    for (const QueueItem& item : items) queue.AddNewcomer(item);
    queue.Order();
    std::vector<std::pair<uint64_t, uint32_t>> expected, got;
    for (const QueueItem& item : items) expected.emplace_back(item.key.words[3], item.slot);
    std::sort(expected.begin(), expected.end());
    for (const QueueItem& item : queue.Items()) got.emplace_back(item.key.words[3], item.slot);
    EXPECT_EQ(got, expected) << c.name;
  }
}

// The grid hands out exactly the boxes a test of each box against the view keeps.
TEST(VisibilityGridQuery, AgreesWithTestingEveryBox) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> where(-60.0f, 60.0f), size(0.05f, 3.0f);
  VisibilityGrid grid;
  std::map<uint32_t, Bounds> boxes;
  auto place = [&](uint32_t slot, float big) {
    Bounds b;
    const glm::vec3 c(where(random), where(random) * 0.1f, where(random));
    const glm::vec3 h(size(random) * big, size(random), size(random) * big);
    b.Encapsulate(c - h);
    b.Encapsulate(c + h);
    grid.Place(slot, b, LayerMask::Bit(static_cast<int>(slot % 3)));
    boxes[slot] = b;
  };
  for (uint32_t s = 0; s < 2000; ++s) place(s, s % 97 == 0 ? 40.0f : 1.0f);  // a few floors
  const glm::mat4 views[] = {
      glm::perspective(glm::radians(60.0f), 0.56f, 0.3f, 80.0f) *
          glm::lookAt(glm::vec3(0, 30, -20), glm::vec3(0, 0, 10), glm::vec3(0, 1, 0)),
      glm::ortho(-10.0f, 10.0f, -5.0f, 5.0f, 1.0f, 100.0f) *
          glm::lookAt(glm::vec3(20, 50, 0), glm::vec3(20, 0, 0), glm::vec3(0, 0, 1)),
  };
  for (int round = 0; round < 3; ++round) {
    for (const glm::mat4& vp : views) {
      const Frustum frustum(vp);
      for (uint32_t mask : {LayerMask::kEverything, LayerMask::Of({1}), LayerMask::Of({5})}) {
        std::vector<uint32_t> got;
        grid.Query(frustum, mask, got);
        std::sort(got.begin(), got.end());
        std::vector<uint32_t> expected;
        for (const auto& [slot, box] : boxes) {
          const bool onLayer = LayerMask::Contains(mask, static_cast<int>(slot % 3));
          if (onLayer && frustum.Test(box) != Frustum::Side::Outside) expected.push_back(slot);
        }
        EXPECT_EQ(got, expected) << "round " << round << " mask " << mask;
      }
    }
    // Moves across cells, removals, re-adds.
    for (uint32_t s = 0; s < 2000; s += 3) place(s, 1.0f);
    for (uint32_t s = 1; s < 2000; s += 7) {
      grid.Remove(s);
      boxes.erase(s);
    }
  }
}

}  // namespace
}  // namespace eng
