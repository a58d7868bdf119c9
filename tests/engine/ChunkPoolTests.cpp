#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "engine/scene/ChunkAllocator.h"
#include "engine/scene/ChunkPool.h"

namespace {

// A size nothing else in the engine uses, so the counts below are this test's own.
constexpr size_t kBlock = 1000;
constexpr size_t kPerChunk = (eng::ChunkPool::kChunkBytes - 64) / kBlock;

TEST(ChunkPoolTest, BlocksAreDistinctReusedAndTheirChunksGoBack) {
  eng::ChunkPool& pool = eng::ChunkPool::For(kBlock);
  ASSERT_GE(pool.BlockBytes(), kBlock);
  const size_t live0 = pool.LiveBlocks();
  const size_t chunks0 = pool.ChunkCount();

  // Three chunks and a bit, each block filled with its own byte.
  std::vector<char*> blocks;
  for (size_t i = 0; i < 3 * kPerChunk + 5; ++i) {
    auto* p = static_cast<char*>(pool.Allocate());
    std::memset(p, static_cast<int>(i & 0x7f), kBlock);
    blocks.push_back(p);
  }
  EXPECT_EQ(pool.LiveBlocks(), live0 + blocks.size());
  EXPECT_GE(pool.ChunkCount(), chunks0 + 3);

  // No two blocks overlap, and none lost what was written to it.
  std::vector<char*> sorted = blocks;
  std::sort(sorted.begin(), sorted.end());
  for (size_t i = 1; i < sorted.size(); ++i) EXPECT_GE(sorted[i] - sorted[i - 1], static_cast<long>(kBlock));
  for (size_t i = 0; i < blocks.size(); ++i) {
    ASSERT_EQ(blocks[i][0], static_cast<char>(i & 0x7f));
    ASSERT_EQ(blocks[i][kBlock - 1], static_cast<char>(i & 0x7f));
  }

  // A freed block is handed out again before untouched memory.
  char* again = blocks[7];
  eng::ChunkPool::Free(again);
  EXPECT_EQ(pool.Allocate(), again);

  // Freed in a scattered order, every chunk but the kept spare goes back.
  for (size_t i = 0; i < blocks.size(); i += 2) eng::ChunkPool::Free(blocks[i]);
  for (size_t i = 1; i < blocks.size(); i += 2) eng::ChunkPool::Free(blocks[i]);
  EXPECT_EQ(pool.LiveBlocks(), live0);
  EXPECT_LE(pool.ChunkCount(), chunks0 + 1);

  // And the pool still serves after emptying.
  void* p = pool.Allocate();
  EXPECT_NE(p, nullptr);
  eng::ChunkPool::Free(p);
  EXPECT_EQ(pool.LiveBlocks(), live0);
}

struct Piece {
  explicit Piece(int* alive) : alive(alive) { ++*alive; }
  ~Piece() { --*alive; }
  int* alive;
  char payload[200] = {};
};

TEST(ChunkPoolTest, SharedObjectsMadeThroughTheAllocatorLiveAndDieAsUsual) {
  int alive = 0;
  std::vector<std::shared_ptr<Piece>> pieces;
  for (int i = 0; i < 500; ++i) pieces.push_back(std::allocate_shared<Piece>(eng::ChunkAllocator<Piece>(), &alive));
  EXPECT_EQ(alive, 500);
  std::weak_ptr<Piece> watched = pieces[3];
  std::set<const Piece*> distinct;
  for (const auto& p : pieces) distinct.insert(p.get());
  EXPECT_EQ(distinct.size(), pieces.size());
  pieces.clear();
  EXPECT_EQ(alive, 0);
  EXPECT_TRUE(watched.expired());  // the block stays until the last weak handle goes
  watched.reset();

  // Blocks the pools do not take (arrays, big ones) come from the heap.
  eng::ChunkAllocator<Piece> alloc;
  Piece* many = alloc.allocate(3);
  alloc.deallocate(many, 3);
  static_assert(!eng::ChunkPool::Pools(eng::ChunkPool::kMaxBlock + 1, 8));
  static_assert(!eng::ChunkPool::Pools(64, 16));
}

}  // namespace
