// The code-made board pool: pieces handed back come out again by their name,
// and only tiles and beads are ever made.
#include <gtest/gtest.h>

#include <string>

#include "core/pool/RecycleMono.h"
#include "engine/scene/SceneObject.h"
#include "gameplay/board/NodeProxy.h"
#include "gameplay/board/ProceduralBoardPool.h"
#include "gameplay/board/TileProxy.h"
#include "tests/gameplay/TestWorld.h"

namespace {

class Spare : public RecycleMono {};

class BoardPool : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(gameplay_test::StartWorld(dir_)); }
  void TearDown() override { gameplay_test::EndWorld(dir_); }
  std::filesystem::path dir_ = gameplay_test::TestFolder("pixolet_pool");
};

TEST_F(BoardPool, HandsBackWhatItWasGivenAndMakesOnlyTilesAndBeads) {
  ProceduralBoardPool pool;
  struct Case {
    const char* name;
    bool tile;
  } kinds[] = {{"Tile", true}, {"Node", false}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.name);
    eng::SceneObject* first = pool.Get(k.name);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), k.name);
    RecycleMono* mono = k.tile ? static_cast<RecycleMono*>(first->GetComponent<DedodiZavo::TileProxy>())
                               : first->GetComponent<DedodiZavo::NodeProxy>();
    ASSERT_NE(mono, nullptr);
    pool.PutBack(mono);
    EXPECT_EQ(pool.Get(k.name), first);  // the one handed back, not a new one
    EXPECT_NE(pool.Get(k.name), first);
    EXPECT_EQ(pool.Made(k.name), 2);
  }
  // Any other name is never made, but what was handed back under it comes out again.
  EXPECT_EQ(pool.Get("Ghost"), nullptr);
  auto* spare = eng::SceneObject::Create("Ghost");
  pool.PutBack(spare->AddComponent<Spare>());
  EXPECT_EQ(pool.Get("Ghost"), spare);
  EXPECT_EQ(pool.Get("Ghost"), nullptr);
  EXPECT_EQ(pool.Made("Ghost"), 0);
  EXPECT_EQ(pool.Made("Tile"), 2);
}

}  // namespace
