#pragma once
// A pool of reusable plain objects (parameter bags and the like), so frequent
// work does not allocate new ones. Acquire hands out a handle that clears the
// object (T::Clear) and returns it to the pool when it goes, also when an
// exception passes. Main thread only.
#include <cstddef>
#include <memory>
#include <vector>

namespace eng {

template <class T>
class ReferencePool {
 public:
  struct Releaser {
    void operator()(T* object) const { ReferencePool::Release(object); }
  };
  using Handle = std::unique_ptr<T, Releaser>;

  static Handle Acquire() {
    auto& unused = Unused();
    std::unique_ptr<T> object;
    if (unused.empty()) {
      object = std::make_unique<T>();
    } else {
      object = std::move(unused.back());
      unused.pop_back();
    }
    ++InUse();
    return Handle(object.release());
  }

  static size_t UnusedCount() { return Unused().size(); }
  static size_t InUseCount() { return InUse(); }

 private:
  static void Release(T* object) {
    if (!object) return;
    object->Clear();
    --InUse();
    Unused().emplace_back(object);
  }
  static std::vector<std::unique_ptr<T>>& Unused() {
    static std::vector<std::unique_ptr<T>> unused;
    return unused;
  }
  static size_t& InUse() {
    static size_t count = 0;
    return count;
  }
};

}  // namespace eng
