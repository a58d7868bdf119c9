#pragma once
// A standard allocator over the chunk pools, for allocate_shared of scene
// objects and components (object and counts in one pooled block). Under
// AddressSanitizer every block comes from the heap instead, so overruns are
// still caught at the block's edge.
#include <cstddef>
#include <new>

#include "engine/scene/ChunkPool.h"

namespace eng {

template <class T>
class ChunkAllocator {
 public:
  using value_type = T;

  ChunkAllocator() noexcept = default;
  template <class U>
  ChunkAllocator(const ChunkAllocator<U>&) noexcept {}  // NOLINT: rebinding

  T* allocate(size_t n) {
    if (n == 1 && kPooled && ChunkPool::Pools(sizeof(T), alignof(T))) {
      return static_cast<T*>(ChunkPool::For(sizeof(T)).Allocate());
    }
    if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
      return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(alignof(T))));
    } else {
      return static_cast<T*>(::operator new(n * sizeof(T)));
    }
  }
  void deallocate(T* p, size_t n) noexcept {
    if (n == 1 && kPooled && ChunkPool::Pools(sizeof(T), alignof(T))) {
      ChunkPool::Free(p);
      return;
    }
    if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
      ::operator delete(p, std::align_val_t(alignof(T)));
    } else {
      ::operator delete(p);
    }
  }

  template <class U>
  bool operator==(const ChunkAllocator<U>&) const noexcept {
    return true;
  }

 private:
#if defined(__SANITIZE_ADDRESS__)
  static constexpr bool kPooled = false;
#else
  static constexpr bool kPooled = true;
#endif
};

}  // namespace eng
