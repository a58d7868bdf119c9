// Casts, triggers and bodies against small boards of box colliders.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KernelFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TriggerListener.h"
#include "engine/scene/SceneObject.h"

namespace {

using eng::BoxCollider;
using eng::CastHit;
using eng::PhysicsWorld;
using eng::SceneObject;

class PhysicsTest : public kernel_test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    eng::Runtime::Get().ClearHooks();
    PhysicsWorld::Get().InstallFrameHook();
    PhysicsWorld::Get().SetGravity({0, -9.81f, 0});
  }
  void TearDown() override {
    eng::Runtime::Get().ClearHooks();
    KernelTest::TearDown();
  }

  // A tile: a flat box one unit wide at cell (x, z), top at y = 0.1.
  static BoxCollider* Tile(int x, int z, SceneObject* parent = nullptr, bool trigger = false) {
    SceneObject* o = SceneObject::Create("Tile_" + std::to_string(x) + "_" + std::to_string(z), parent);
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize({1.0f, 0.2f, 1.0f});
    box->SetTrigger(trigger);
    o->GetTransform().SetPosition({float(x), 0.0f, float(z)});
    return box;
  }
  static std::vector<BoxCollider*> Board(int side) {
    std::vector<BoxCollider*> tiles;
    SceneObject* root = SceneObject::Create("Board");
    for (int z = 0; z < side; ++z)
      for (int x = 0; x < side; ++x) tiles.push_back(Tile(x, z, root));
    return tiles;
  }
};

TEST_F(PhysicsTest, DownwardRayHitsTheTileBelowWithItsTopFace) {
  auto tiles = Board(5);
  CastHit hit;
  ASSERT_TRUE(PhysicsWorld::Get().Raycast({2.2f, 10.0f, 3.1f}, {0, -1, 0}, 100.0f, hit));
  EXPECT_EQ(hit.collider, tiles[3 * 5 + 2]);
  EXPECT_NEAR(hit.distance, 9.9f, 1e-4f);
  EXPECT_NEAR(hit.point.y, 0.1f, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
  // Too short, beside the board, or pointing away: nothing.
  EXPECT_FALSE(PhysicsWorld::Get().Raycast({2.2f, 10.0f, 3.1f}, {0, -1, 0}, 9.0f, hit));
  EXPECT_FALSE(PhysicsWorld::Get().Raycast({7.0f, 10.0f, 3.0f}, {0, -1, 0}, 100.0f, hit));
  EXPECT_FALSE(PhysicsWorld::Get().Raycast({2.0f, 10.0f, 3.0f}, {0, 1, 0}, 100.0f, hit));
  EXPECT_FALSE(PhysicsWorld::Get().Raycast({2.0f, 10.0f, 3.0f}, {0, 0, 0}, 100.0f, hit));
}

TEST_F(PhysicsTest, SlantedRayTakesTheNearestTileNotTheFirstFiled) {
  auto tiles = Board(6);
  // From above the far corner, slanting back over the board toward -x.
  CastHit hit;
  const glm::vec3 from(8.0f, 3.0f, 2.0f);
  const glm::vec3 dir = glm::normalize(glm::vec3(-1.0f, -0.5f, 0.0f));
  ASSERT_TRUE(PhysicsWorld::Get().Raycast(from, dir, 100.0f, hit));
  // y = 0.1 is reached after (3 - 0.1) / 0.5 = 5.8 units of x: x = 2.2 -> tile 2,
  // unless the ray first meets a tile's side at y <= 0.1 earlier, which it cannot.
  EXPECT_EQ(hit.collider, tiles[2 * 6 + 2]);
  EXPECT_NEAR(hit.point.x, 2.2f, 1e-3f);
}

TEST_F(PhysicsTest, SphereCastFindsEveryTileAlongARowNearestFirstAndRespectsTheArray) {
  auto tiles = Board(5);
  std::array<CastHit, 8> hits{};
  const int n = PhysicsWorld::Get().SphereCast({-3.0f, 0.0f, 2.0f}, 0.15f, {1, 0, 0}, 20.0f, hits);
  ASSERT_EQ(n, 5);
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(hits[i].collider, tiles[2 * 5 + i]) << i;
    EXPECT_NEAR(hits[i].distance, 3.0f + i - 0.5f - 0.15f, 1e-4f) << i;
    EXPECT_NEAR(hits[i].normal.x, -1.0f, 1e-4f);
  }
  // A smaller array gets the nearest ones, and nothing past its end is touched.
  std::array<CastHit, 4> small{};
  small[3].distance = -42.0f;
  EXPECT_EQ(PhysicsWorld::Get().SphereCast({-3.0f, 0.0f, 2.0f}, 0.15f, {1, 0, 0}, 20.0f, small.data(), 3), 3);
  EXPECT_EQ(small[0].collider, tiles[10]);
  EXPECT_EQ(small[2].collider, tiles[12]);
  EXPECT_EQ(small[3].distance, -42.0f);
  EXPECT_EQ(small[3].collider, nullptr);
  EXPECT_EQ(PhysicsWorld::Get().SphereCast({-3.0f, 0.0f, 2.0f}, 0.15f, {1, 0, 0}, 20.0f, small.data(), 0), 0);
}

TEST_F(PhysicsTest, SphereCastDownTheCameraRayFindsTheTileUnderTheTool) {
  auto tiles = Board(5);
  const glm::vec3 camera(2.0f, 30.0f, -5.0f);
  const glm::vec3 tool(3.0f, 3.2f, 2.0f);
  std::array<CastHit, 32> hits{};
  const int n = PhysicsWorld::Get().SphereCast(tool, 0.15f, glm::normalize(tool - camera), 300.0f, hits);
  ASSERT_GE(n, 1);
  // The ray leaves the tool at (3, 3.2, 2) and reaches y = 0.1 further along z.
  const glm::vec3 d = glm::normalize(tool - camera);
  const glm::vec3 ground = tool + d * ((0.1f - tool.y) / d.y);
  const int expectX = int(std::lround(ground.x)), expectZ = int(std::lround(ground.z));
  EXPECT_EQ(hits[0].collider, tiles[expectZ * 5 + expectX]);
  for (int i = 1; i < n; ++i) EXPECT_LE(hits[i - 1].distance, hits[i].distance);
}

// Sweeps past a unit box's top edge and corner: the rounded parts of the swept
// shape, checked against the distances worked out by hand.
TEST_F(PhysicsTest, SphereCastMeetsEdgesAndCornersWhereTheyAre) {
  SceneObject* o = SceneObject::Create("Box");
  auto* box = o->AddComponent<BoxCollider>();
  struct Case {
    glm::vec3 from;
    float expect;  // < 0: a miss
  } cases[] = {
      {{-5.0f, 0.6f, 0.0f}, 5.0f - 0.5f - std::sqrt(0.15f * 0.15f - 0.01f)},         // top edge
      {{-5.0f, 0.6f, 0.6f}, 5.0f - 0.5f - std::sqrt(0.15f * 0.15f - 0.02f)},         // corner
      {{-5.0f, 0.0f, 0.0f}, 5.0f - 0.5f - 0.15f},                                      // face
      {{-5.0f, 0.66f, 0.0f}, -1.0f},                                                   // passes over
      {{-5.0f, 0.6f, 0.62f}, -1.0f},                                                   // past the corner
  };
  for (const Case& c : cases) {
    std::array<CastHit, 2> hits{};
    const int n = PhysicsWorld::Get().SphereCast(c.from, 0.15f, {1, 0, 0}, 20.0f, hits);
    if (c.expect < 0) {
      EXPECT_EQ(n, 0) << c.from.y << "," << c.from.z;
    } else {
      ASSERT_EQ(n, 1) << c.from.y << "," << c.from.z;
      EXPECT_EQ(hits[0].collider, box);
      EXPECT_NEAR(hits[0].distance, c.expect, 1e-4f) << c.from.y << "," << c.from.z;
      // The contact point is on the box and radius away from the sphere's centre.
      const glm::vec3 centre = c.from + glm::vec3(hits[0].distance, 0, 0);
      EXPECT_NEAR(glm::length(centre - hits[0].point), 0.15f, 1e-4f);
    }
  }
}

TEST_F(PhysicsTest, SphereStartingOnATileReportsDistanceZero) {
  auto tiles = Board(2);
  std::array<CastHit, 4> hits{};
  const int n = PhysicsWorld::Get().SphereCast({0.0f, 0.2f, 0.0f}, 0.15f, {0, -1, 0}, 5.0f, hits);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(hits[0].collider, tiles[0]);
  EXPECT_EQ(hits[0].distance, 0.0f);
  EXPECT_NEAR(hits[0].point.y, 0.1f, 1e-5f);
}

TEST_F(PhysicsTest, TriggersAreHitUnlessTheCastIgnoresThem) {
  auto* solid = Tile(0, 0);
  auto* trigger = Tile(1, 0, nullptr, true);
  eng::CastOptions ignore;
  ignore.triggers = eng::TriggerQuery::Ignore;
  CastHit hit;
  ASSERT_TRUE(PhysicsWorld::Get().Raycast({1, 5, 0}, {0, -1, 0}, 10, hit));
  EXPECT_EQ(hit.collider, trigger);
  EXPECT_FALSE(PhysicsWorld::Get().Raycast({1, 5, 0}, {0, -1, 0}, 10, hit, ignore));
  std::array<CastHit, 4> hits{};
  EXPECT_EQ(PhysicsWorld::Get().SphereCast({-3, 0, 0}, 0.1f, {1, 0, 0}, 10, hits), 2);
  ASSERT_EQ(PhysicsWorld::Get().SphereCast({-3, 0, 0}, 0.1f, {1, 0, 0}, 10, hits, ignore), 1);
  EXPECT_EQ(hits[0].collider, solid);
}

TEST_F(PhysicsTest, LayerMasksFollowTheObjectsLayer) {
  auto* near = Tile(0, 0);
  auto* far = Tile(1, 0);
  near->Object().SetLayer(2);
  eng::CastOptions notTwo;
  notTwo.layerMask = static_cast<uint32_t>(-5);  // every layer but 2
  std::array<CastHit, 4> hits{};
  ASSERT_EQ(PhysicsWorld::Get().SphereCast({-3, 0, 0}, 0.1f, {1, 0, 0}, 10, hits, notTwo), 1);
  EXPECT_EQ(hits[0].collider, far);
  // The layer is read at cast time.
  near->Object().SetLayer(0);
  EXPECT_EQ(PhysicsWorld::Get().SphereCast({-3, 0, 0}, 0.1f, {1, 0, 0}, 10, hits, notTwo), 2);
  eng::CastOptions onlyTwo;
  onlyTwo.layerMask = 1u << 2;
  EXPECT_EQ(PhysicsWorld::Get().SphereCast({-3, 0, 0}, 0.1f, {1, 0, 0}, 10, hits, onlyTwo), 0);
}

TEST_F(PhysicsTest, InactiveCollidersAreNotHitAndComeBackWhenActivated) {
  auto* tile = Tile(0, 0);
  CastHit hit;
  tile->Object().SetActive(false);
  EXPECT_FALSE(PhysicsWorld::Get().Raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
  // Moved while inactive (a pooled tile reused elsewhere): found at its new place.
  tile->GetTransform().SetPosition({4, 0, 0});
  tile->Object().SetActive(true);
  EXPECT_FALSE(PhysicsWorld::Get().Raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
  ASSERT_TRUE(PhysicsWorld::Get().Raycast({4, 5, 0}, {0, -1, 0}, 10, hit));
  EXPECT_EQ(hit.collider, tile);
  eng::DestroyImmediate(&tile->Object());
  EXPECT_FALSE(PhysicsWorld::Get().Raycast({4, 5, 0}, {0, -1, 0}, 10, hit));
  EXPECT_EQ(PhysicsWorld::Get().ColliderCount(), 0u);
}

TEST_F(PhysicsTest, MovingColliderLeavesItsOldCells) {
  auto* tile = Tile(0, 0);
  tile->Object().AddComponent<eng::RigidBody>()->SetKinematic(true);
  CastHit hit;
  ASSERT_TRUE(PhysicsWorld::Get().Raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
  tile->GetTransform().SetPosition({40, 0, 12});
  Frames(1);
  EXPECT_FALSE(PhysicsWorld::Get().Raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
  ASSERT_TRUE(PhysicsWorld::Get().Raycast({40, 5, 12}, {0, -1, 0}, 10, hit));
  // A static one moved by hand is found again after it syncs.
  auto* other = Tile(1, 0);
  other->GetTransform().SetPosition({-30, 0, 0});
  other->SyncTransform();
  ASSERT_TRUE(PhysicsWorld::Get().Raycast({-30, 5, 0}, {0, -1, 0}, 10, hit));
  EXPECT_EQ(hit.collider, other);
}

TEST_F(PhysicsTest, TurnedAndScaledBoxesAndOtherShapes) {
  SceneObject* turned = SceneObject::Create("Turned");
  turned->GetTransform().SetEulerAngles({0, 45, 0});
  turned->AddComponent<BoxCollider>();
  SceneObject* wide = SceneObject::Create("Wide");
  wide->GetTransform().SetPosition({0, 0, 10});
  wide->GetTransform().SetLocalScale({4, 1, 1});
  wide->AddComponent<BoxCollider>();
  SceneObject* ball = SceneObject::Create("Ball");
  ball->GetTransform().SetPosition({0, 0, 20});
  ball->AddComponent<eng::SphereCollider>()->SetRadius(1.0f);
  SceneObject* floor = SceneObject::Create("Floor");
  floor->GetTransform().SetPosition({0, -1, 30});
  auto* mesh = floor->AddComponent<eng::MeshCollider>();
  ASSERT_TRUE(mesh->SetTriangles({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {0, 1, 2, 0, 2, 3}));
  EXPECT_FALSE(mesh->SetTriangles({{0, 0, 0}}, {0, 0, 1}));
  EXPECT_EQ(mesh->TriangleCount(), 2u);

  CastHit hit;
  ASSERT_TRUE(PhysicsWorld::Get().Raycast({-5, 0, 0}, {1, 0, 0}, 10, hit));
  EXPECT_NEAR(hit.point.x, -std::sqrt(0.5f), 1e-4f);
  ASSERT_TRUE(PhysicsWorld::Get().Raycast({-5, 0, 10}, {1, 0, 0}, 10, hit));
  EXPECT_NEAR(hit.point.x, -2.0f, 1e-4f);
  ASSERT_TRUE(PhysicsWorld::Get().Raycast({0, 5, 20}, {0, -1, 0}, 10, hit));
  EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
  ASSERT_TRUE(PhysicsWorld::Get().Raycast({0.5f, 5, 30.5f}, {0, -1, 0}, 10, hit));
  EXPECT_EQ(hit.collider, mesh);
  EXPECT_NEAR(hit.distance, 6.0f, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
  std::array<CastHit, 2> hits{};
  ASSERT_EQ(PhysicsWorld::Get().SphereCast({0.9f, 5, 30.9f}, 0.25f, {0, -1, 0}, 10, hits), 1);
  EXPECT_NEAR(hits[0].distance, 5.75f, 1e-4f);
  // Past the mesh's edge the sphere still grazes it, at the rounded edge.
  ASSERT_EQ(PhysicsWorld::Get().SphereCast({1.1f, 5, 30}, 0.25f, {0, -1, 0}, 10, hits), 1);
  EXPECT_NEAR(hits[0].distance, 6.0f - std::sqrt(0.25f * 0.25f - 0.01f), 1e-4f);
  // A ray that starts inside a solid box does not hit it.
  EXPECT_FALSE(PhysicsWorld::Get().Raycast({0, 0, 10}, {0, -1, 0}, 0.4f, hit));
}

// The benchmark shows the time on a 256 board; here the grid's work is counted.
TEST_F(PhysicsTest, CastOverALargeBoardTestsOnlyAFewColliders) {
  auto tiles = Board(128);
  ASSERT_EQ(PhysicsWorld::Get().ColliderCount(), 128u * 128u);
  std::array<CastHit, 32> hits{};
  const glm::vec3 tool(100.3f, 3.2f, 77.8f);
  const int n = PhysicsWorld::Get().SphereCast(tool, 0.15f, glm::normalize(glm::vec3(0, -1, 0.18f)), 300, hits);
  ASSERT_GE(n, 1);
  EXPECT_LT(PhysicsWorld::Get().LastCandidateCount(), 100u);
  CastHit hit;
  ASSERT_TRUE(PhysicsWorld::Get().Raycast({127.0f, 1.0f, 127.0f}, {-1, -0.1f, -1}, 1000.0f, hit));
  EXPECT_LT(PhysicsWorld::Get().LastCandidateCount(), 100u);
}

// Records what a component heard, as "begin:Tile_1_0" lines.
class Ear : public eng::Component, public eng::TriggerListener {
 public:
  std::vector<std::string> heard;
  void OnTriggerBegin(eng::Collider& other) override { heard.push_back("begin:" + other.Object().Name()); }
  void OnTriggerStay(eng::Collider& other) override { heard.push_back("stay:" + other.Object().Name()); }
  void OnTriggerEnd(eng::Collider& other) override { heard.push_back("end:" + other.Object().Name()); }
  std::vector<std::string> Take() { return std::exchange(heard, {}); }
};

TEST_F(PhysicsTest, ToolTriggerBeginsStaysAndEndsAsItCrossesTiles) {
  Tile(0, 0);
  BoxCollider* second = Tile(1, 0);
  Tile(2, 0);
  Ear* tileEar = second->Object().AddComponent<Ear>();
  SceneObject* tool = SceneObject::Create("Iron");
  tool->GetTransform().SetPosition({-1.0f, 0.0f, 0.0f});
  tool->AddComponent<eng::RigidBody>()->SetKinematic(true);
  // The collider sits on a child; the body's object hears too.
  SceneObject* foot = SceneObject::Create("Foot", tool);
  auto* sole = foot->AddComponent<BoxCollider>();
  sole->SetSize({0.4f, 0.4f, 0.4f});
  sole->SetTrigger(true);
  Ear* ear = tool->AddComponent<Ear>();

  Frames(1);
  EXPECT_TRUE(ear->Take().empty());
  // 0.25 a frame: the sole (0.2 each side) overlaps tile x while |pos - x| <= 0.7,
  // so each tile is met on two or more consecutive frames.
  std::vector<std::string> all;
  for (int f = 0; f < 16; ++f) {
    tool->GetTransform().SetPosition({-1.0f + 0.25f * (f + 1), 0.0f, 0.0f});
    Frames(1);
    for (auto& line : ear->Take()) all.push_back(std::to_string(f) + " " + line);
  }
  // Check per tile: exactly one begin, a run of stays, then exactly one end, in order.
  for (const char* name : {"Tile_0_0", "Tile_1_0", "Tile_2_0"}) {
    std::vector<std::string> seen;
    std::vector<int> frames;
    for (const auto& line : all) {
      const auto space = line.find(' ');
      const std::string what = line.substr(space + 1);
      if (what.find(name) == std::string::npos) continue;
      seen.push_back(what.substr(0, what.find(':')));
      frames.push_back(std::stoi(line.substr(0, space)));
    }
    ASSERT_GE(seen.size(), 3u) << name;
    EXPECT_EQ(seen.front(), "begin") << name;
    EXPECT_EQ(seen.back(), "end") << name;
    for (size_t i = 1; i + 1 < seen.size(); ++i) EXPECT_EQ(seen[i], "stay") << name;
    for (size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i], frames[i - 1] + 1) << name;
  }
  // The tile hears the same contact from its side, naming the collider's object.
  ASSERT_FALSE(tileEar->heard.empty());
  EXPECT_EQ(tileEar->heard.front(), "begin:Foot");
  EXPECT_EQ(tileEar->heard.back(), "end:Foot");
  EXPECT_EQ(PhysicsWorld::Get().ContactCount(), 0u);
}

TEST_F(PhysicsTest, ContactEndsWhenATileIsSwitchedOffAndSolidPairsAreSilent) {
  BoxCollider* tile = Tile(0, 0);
  BoxCollider* solid = Tile(5, 0);
  (void)solid;
  SceneObject* tool = SceneObject::Create("Iron");
  tool->AddComponent<eng::RigidBody>()->SetKinematic(true);
  auto* sole = tool->AddComponent<BoxCollider>();
  sole->SetTrigger(true);
  Ear* ear = tool->AddComponent<Ear>();
  Frames(2);
  EXPECT_EQ(ear->Take(), (std::vector<std::string>{"begin:Tile_0_0", "stay:Tile_0_0"}));
  tile->SetEnabled(false);
  Frames(2);
  EXPECT_EQ(ear->Take(), (std::vector<std::string>{"end:Tile_0_0"}));
  // A solid tool over a solid tile: no notices.
  sole->SetTrigger(false);
  tool->GetTransform().SetPosition({5, 0, 0});
  Frames(2);
  EXPECT_TRUE(ear->Take().empty());
  // Destroying the tile under a trigger tool ends quietly (nothing is reported about a destroyed collider).
  sole->SetTrigger(true);
  Frames(1);
  EXPECT_EQ(ear->Take(), (std::vector<std::string>{"begin:Tile_5_0"}));
  eng::DestroyImmediate(&solid->Object());
  Frames(1);
  EXPECT_TRUE(ear->Take().empty());
  EXPECT_EQ(PhysicsWorld::Get().ContactCount(), 0u);
}

TEST_F(PhysicsTest, BodyUnderAForceFollowsTheFakeClock) {
  SceneObject* o = SceneObject::Create("Puck");
  auto* body = o->AddComponent<eng::RigidBody>();
  body->SetUseGravity(false);
  body->SetMass(2.0f);
  Frames(1);  // the first frame has no elapsed time
  const float dt = 1.0f / 60.0f;
  for (int i = 0; i < 60; ++i) {
    body->AddForce({10, 0, 0});
    Frames(1);
  }
  // a = 5: v = 5 after one second; semi-implicit steps give x = a dt^2 (1 + ... + 60).
  EXPECT_NEAR(body->Velocity().x, 5.0f, 1e-3f);
  EXPECT_NEAR(o->GetTransform().Position().x, 5.0f * dt * dt * 1830.0f, 1e-3f);
  // Forces last one step; acceleration ignores mass; impulses act at once.
  Frames(10);
  EXPECT_NEAR(body->Velocity().x, 5.0f, 1e-3f);
  body->AddForce({0, 0, 3}, eng::ForceMode::Impulse);
  Frames(1);
  EXPECT_NEAR(body->Velocity().z, 1.5f, 1e-4f);
  body->SetVelocity({0, 0, 0});
  body->AddForce({0, 0, 500}, eng::ForceMode::Acceleration);
  Frames(1);
  EXPECT_NEAR(body->Velocity().z, 500.0f * dt, 1e-3f);

  // Gravity, drag, and a kinematic body that stays put.
  SceneObject* stone = SceneObject::Create("Stone");
  stone->GetTransform().SetPosition({0, 10, 0});
  auto* falling = stone->AddComponent<eng::RigidBody>();
  SceneObject* held = SceneObject::Create("Held");
  auto* pinned = held->AddComponent<eng::RigidBody>();
  pinned->SetKinematic(true);
  pinned->AddForce({100, 0, 0});
  SceneObject* feather = SceneObject::Create("Feather");
  auto* slowed = feather->AddComponent<eng::RigidBody>();
  slowed->SetDrag(6.0f);
  Frames(60);
  EXPECT_NEAR(falling->Velocity().y, -9.81f, 1e-3f);
  EXPECT_LT(stone->GetTransform().Position().y, 10.0f - 4.5f);
  EXPECT_EQ(held->GetTransform().Position(), glm::vec3(0.0f));
  EXPECT_GT(slowed->Velocity().y, -9.81f / 6.0f - 1e-3f);  // terminal speed g / drag
  EXPECT_LT(slowed->Velocity().y, -1.0f);
}

}  // namespace
