/*
 * Fills object pools from a bundle holding a single prefab and checks how fast copies are made,
 * how a pause holds the filling, and how objects are handed out and returned. The pools must be
 * configured before Preload is started, and the filling then moves on as frames run. Two counts
 * are compared: the children under a pool's parent include objects in use, while PoolDic holds the
 * idle ones.
 */
#include <gtest/gtest.h>

#include "BundleFixture.h"
#include "core/pool/MonoPoolMgr.h"
#include "core/resources/ResourcesManager.h"
#include "engine/base/Log.h"

namespace {
// Counts the calls, so a test can tell one spawn or despawn from two.
class PoolTestBead : public RecycleMono {
 public:
  int spawns = 0;
  int despawns = 0;
  void Spawn() override { ++spawns; }
  void Despawn() override { ++despawns; }
};
}  // namespace
// The name must match the type in the prefab text below, or the copies would lack this component.
PIXOLET_REGISTER_COMPONENT(PoolTestBead, "Tests.PoolTestBead")

class PoolTest : public BundleStoreTest {
 protected:
  void SetUp() override {
    BundleStoreTest::SetUp();
    // Manifest, asset map and bundle are all written before the resources are initialised, as that
    // is when they are looked up.
    WritePlatformManifest({{"mainshell/pool.bundle", {}}});
    WriteAssetMap("mainshell/pool.bundle:\n\tAssets/OutResources/Main/Pool/Bead.prefab\n");
    WriteBundle("mainshell/pool.bundle", {{"Bead.prefab", R"({"name":"Bead","components":[{"type":"Tests.PoolTestBead"}]})"}},
                eng::AssetKind::Template);
    ResourcesManager::Initalize();
    mgr = &MonoPoolMgr::Instance();
  }
  void Configure(std::vector<PoolObj> pools) { mgr->Pools = std::move(pools); }
  size_t Copies(const std::string& pool) {
    auto* parent = mgr->Object().FindChild(pool);
    return parent ? parent->ChildCount() : 0;
  }
  // Runs frames until the pool's parent exists (its template loaded).
  void UntilParent(const std::string& pool) {
    // Loading takes some frames. The limit turns a template that never loads into a failure
    // instead of an endless loop.
    for (int i = 0; i < 20 && !mgr->Object().FindChild(pool); ++i) Frames(1);
    ASSERT_NE(mgr->Object().FindChild(pool), nullptr);
  }
  MonoPoolMgr* mgr = nullptr;
};

TEST_F(PoolTest, OneCopyInTheFirstFrameThen25PerFrame) {
  Configure({{"Tile", "Main/Pool/Bead.prefab", 60, nullptr}});
  mgr->StartStep(mgr->Preload());
  UntilParent("Tile");
  EXPECT_EQ(Copies("Tile"), 1u);
  EXPECT_FALSE(mgr->Get("Tile"));  // not entered before its first batch is complete
  EXPECT_FALSE(mgr->IsReady());
  Frames(1);
  EXPECT_EQ(Copies("Tile"), 26u);
  Frames(1);
  EXPECT_EQ(Copies("Tile"), 51u);
  Frames(1);
  // 1 + 25 + 25 makes 51, so the last batch is cut to the 9 still missing.
  EXPECT_EQ(Copies("Tile"), 60u);
  EXPECT_TRUE(mgr->IsReady());
  auto* parent = mgr->GetParent("Tile");
  EXPECT_FLOAT_EQ(parent->GetTransform().Position().y, 10000.0f);
  // An unknown pool name gives the manager's own object, not null.
  EXPECT_EQ(mgr->GetParent("Nope"), &mgr->Object());
}

TEST_F(PoolTest, PauseStopsTheFillingAndResumesWhereItStopped) {
  Configure({{"Node", "Main/Pool/Bead.prefab", 30, nullptr}, {"Tile", "Main/Pool/Bead.prefab", 2, nullptr}});
  mgr->StartStep(mgr->Preload());
  UntilParent("Node");
  EXPECT_EQ(Copies("Node"), 1u);
  mgr->SetIsPause(true);
  // Without the pause these three frames would have brought the pool to its full 30.
  Frames(3);
  EXPECT_EQ(Copies("Node"), 1u);
  mgr->SetIsPause(false);
  Frames(1);
  // The next batch of 25 is added to the one copy already there, so the filling does not start
  // over.
  EXPECT_EQ(Copies("Node"), 26u);
  for (int i = 0; i < 10 && !mgr->IsReady(); ++i) Frames(1);
  EXPECT_TRUE(mgr->IsReady());
  EXPECT_EQ(Copies("Node"), 30u);
  EXPECT_EQ(mgr->finishCount, 2);
}

TEST_F(PoolTest, GetRefillsAnEmptiedPoolAndPutBackReturnsOnce) {
  Configure({{"Node", "Main/Pool/Bead.prefab", 2, nullptr}});
  mgr->StartStep(mgr->Preload());
  for (int i = 0; i < 20 && !mgr->IsReady(); ++i) Frames(1);
  ASSERT_TRUE(mgr->IsReady());
  auto* a = mgr->Get("Node");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->GetComponent<PoolTestBead>()->spawns, 1);
  auto* b = mgr->Get("Node");  // the last idle one: refilled with 2 at once
  ASSERT_TRUE(b);
  // Taking both copies emptied the pool, and the refill put 2 idle ones in. With the two in use
  // that makes the 4 counted next.
  EXPECT_EQ(mgr->PoolDic["Node"].size(), 2u);
  EXPECT_EQ(Copies("Node"), 4u);

  auto* bead = a->GetComponent<PoolTestBead>();
  // Moved away first, so the reset to zero on return can be seen.
  a->GetTransform().SetLocalPosition(glm::vec3(3, 4, 5));
  mgr->PutBack(bead);
  EXPECT_EQ(bead->despawns, 1);
  EXPECT_EQ(a->GetTransform().LocalPosition(), glm::vec3(0.0f));
  EXPECT_EQ(mgr->PoolDic["Node"].size(), 3u);
  eng::LogCapture cap;
  mgr->PutBack(bead);  // a second return of the same object
  // A second entry for the same object would let two later callers share it.
  EXPECT_EQ(mgr->PoolDic["Node"].size(), 3u);
  EXPECT_EQ(bead->despawns, 1);
  EXPECT_TRUE(cap.Contains("PutBack ignored: Node is already in its pool"));
  // Two Gets never hand out the same object.
  std::set<eng::SceneObject*> seen;
  // Five are taken from three idle ones, so the refill is crossed as well. The insert fails on a
  // repeated object.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(seen.insert(mgr->Get("Node")).second);

  // Renamed after Get: ignored, stays where it is.
  auto* c = mgr->Get("Node");
  // The pool is found by the object's name, so a renamed object no longer belongs to one.
  c->SetName("Renamed");
  c->GetTransform().SetLocalPosition(glm::vec3(1, 1, 1));
  const size_t before = mgr->PoolDic["Node"].size();
  mgr->PutBack(c->GetComponent<PoolTestBead>());
  EXPECT_EQ(mgr->PoolDic["Node"].size(), before);
  EXPECT_EQ(c->GetTransform().LocalPosition(), glm::vec3(1, 1, 1));
  mgr->PutBack(nullptr);
  EXPECT_FALSE(mgr->Get("NoSuchPool"));
}

TEST_F(PoolTest, ZeroCountPoolGivesNone) {
  Configure({{"Empty", "Main/Pool/Bead.prefab", 0, nullptr}});
  mgr->StartStep(mgr->Preload());
  for (int i = 0; i < 20 && !mgr->IsReady(); ++i) Frames(1);
  ASSERT_TRUE(mgr->IsReady());
  // The pool counts as ready although it made nothing, and Get returns null.
  EXPECT_FALSE(mgr->Get("Empty"));
}
