#pragma once
// The lock-guarded plain singleton bases of the SDK namespaces. Nothing derives
// from them today; the SDK's caches use SingletonClass instead.
#include <memory>
#include <mutex>

namespace ZovSdk {

template <class T>
class LockedSingleton {
 public:
  static T& Instance() {
    std::lock_guard guard(lock_);
    if (!instance_) instance_ = std::make_unique<T>();
    return *instance_;
  }
  virtual ~LockedSingleton() = default;
  virtual void OnStart() {}

 private:
  static inline std::mutex lock_;
  static inline std::unique_ptr<T> instance_;
};

}  // namespace ZovSdk

namespace ZovClient::Utils {
template <class T>
using Singleton = ZovSdk::LockedSingleton<T>;
}

namespace ZovNetwork::Utils {
template <class T>
using Singleton = ZovSdk::LockedSingleton<T>;
}
