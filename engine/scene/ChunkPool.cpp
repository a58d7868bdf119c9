#include "engine/scene/ChunkPool.h"

#include <new>

namespace eng {

// A chunk starts with this header; its blocks follow. Chunks are aligned to
// their size, so a block finds its chunk by masking its address.
struct ChunkPool::Chunk {
  ChunkPool* pool = nullptr;
  Chunk* prev = nullptr;  // in the pool's list of open chunks
  Chunk* next = nullptr;
  void* freeList = nullptr;  // blocks freed and not yet handed out again
  uint32_t live = 0;
  uint32_t carved = 0;  // blocks handed out at least once; the rest is untouched memory
  uint32_t capacity = 0;
  bool open = false;

  static constexpr size_t kHeaderBytes = 64;
  char* Block(size_t index, size_t block) { return reinterpret_cast<char*>(this) + kHeaderBytes + index * block; }
};

ChunkPool& ChunkPool::For(size_t bytes) {
  static constexpr size_t kSizes = kMaxBlock / kGranule + 1;
  // Never freed: blocks may come back from objects destroyed at exit, after
  // every other static is gone.
  static ChunkPool** const pools = [] {
    auto** table = new ChunkPool*[kSizes];
    for (size_t i = 0; i < kSizes; ++i) table[i] = new ChunkPool(i == 0 ? kGranule : i * kGranule);
    return table;
  }();
  return *pools[(bytes + kGranule - 1) / kGranule];
}

ChunkPool::Chunk* ChunkPool::NewChunk() {
  static_assert(sizeof(Chunk) <= Chunk::kHeaderBytes);
  void* memory = ::operator new(kChunkBytes, std::align_val_t(kChunkBytes));
  auto* chunk = new (memory) Chunk;
  chunk->pool = this;
  chunk->capacity = static_cast<uint32_t>((kChunkBytes - Chunk::kHeaderBytes) / block_);
  ++chunks_;
  return chunk;
}

void ChunkPool::PushFront(Chunk* chunk) {
  chunk->prev = nullptr;
  chunk->next = open_;
  if (open_) open_->prev = chunk;
  open_ = chunk;
  chunk->open = true;
}

void ChunkPool::Unlink(Chunk* chunk) {
  if (chunk->prev) chunk->prev->next = chunk->next;
  if (chunk->next) chunk->next->prev = chunk->prev;
  if (open_ == chunk) open_ = chunk->next;
  chunk->prev = chunk->next = nullptr;
  chunk->open = false;
}

void* ChunkPool::Allocate() {
  std::lock_guard<std::mutex> hold(lock_);
  Chunk* chunk = open_;
  if (!chunk) {
    chunk = spare_ ? spare_ : NewChunk();
    spare_ = nullptr;
    PushFront(chunk);
  }
  void* p;
  if (chunk->freeList) {
    p = chunk->freeList;
    chunk->freeList = *static_cast<void**>(p);
  } else {
    p = chunk->Block(chunk->carved++, block_);
  }
  ++chunk->live;
  ++live_;
  if (!chunk->freeList && chunk->carved == chunk->capacity) Unlink(chunk);
  return p;
}

void ChunkPool::Free(void* p) {
  if (!p) return;
  auto* chunk = reinterpret_cast<Chunk*>(reinterpret_cast<uintptr_t>(p) & ~(uintptr_t{kChunkBytes} - 1));
  ChunkPool& pool = *chunk->pool;
  std::lock_guard<std::mutex> hold(pool.lock_);
  *static_cast<void**>(p) = chunk->freeList;
  chunk->freeList = p;
  --chunk->live;
  --pool.live_;
  if (!chunk->open) pool.PushFront(chunk);
  if (chunk->live == 0) pool.Release(chunk);
}

void ChunkPool::Release(Chunk* chunk) {
  Unlink(chunk);
  if (!spare_) {
    chunk->freeList = nullptr;
    chunk->carved = 0;
    spare_ = chunk;
    return;
  }
  chunk->~Chunk();
  ::operator delete(static_cast<void*>(chunk), std::align_val_t(kChunkBytes));
  --chunks_;
}

size_t ChunkPool::LiveBlocks() const {
  std::lock_guard<std::mutex> hold(lock_);
  return live_;
}

size_t ChunkPool::ChunkCount() const {
  std::lock_guard<std::mutex> hold(lock_);
  return chunks_;
}

}  // namespace eng
