#pragma once
// Fixed-size blocks carved from 256 KiB chunks, one pool per block size: scene
// objects and components are made by the hundred thousand for a big board, and
// one malloc each costs its time and a header. A chunk goes back to the heap as
// soon as its last block is freed (one empty chunk a size is kept for reuse).
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace eng {

class ChunkPool {
 public:
  // Aligned to their size; the heap spends a page on each such chunk, so they are big.
  static constexpr size_t kChunkBytes = 256 * 1024;
  static constexpr size_t kGranule = 8;      // block sizes step by this much
  static constexpr size_t kMaxBlock = 1024;  // larger blocks are not pooled
  static constexpr size_t kMaxAlign = 8;     // nor more strictly aligned ones

  // Whether a block of this size and alignment comes from a pool.
  static constexpr bool Pools(size_t bytes, size_t align) {
    return bytes > 0 && bytes <= kMaxBlock && align <= kMaxAlign;
  }
  // The pool for blocks of at least bytes (Pools(bytes, ...) must hold).
  static ChunkPool& For(size_t bytes);

  void* Allocate();
  // p came from Allocate() of the pool whose block size it was made for.
  static void Free(void* p);

  size_t BlockBytes() const { return block_; }
  // Blocks handed out and not freed; chunks held (the kept empty one included).
  size_t LiveBlocks() const;
  size_t ChunkCount() const;

 private:
  struct Chunk;
  explicit ChunkPool(size_t block) : block_(block) {}
  Chunk* NewChunk();
  void Release(Chunk* chunk);
  void Unlink(Chunk* chunk);
  void PushFront(Chunk* chunk);

  const size_t block_;
  mutable std::mutex lock_;  // a component may die on a worker thread holding its last handle
  Chunk* open_ = nullptr;    // chunks with a free block
  Chunk* spare_ = nullptr;   // one empty chunk kept so a size in use does not churn the heap
  size_t live_ = 0;
  size_t chunks_ = 0;
};

}  // namespace eng
