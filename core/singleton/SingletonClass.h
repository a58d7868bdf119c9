#pragma once
// A plain-object singleton made on first use. The test and the creation run under
// the class's lock, so it is created at most once from any thread; a constructor
// that throws leaves it empty and the error reaches the caller.
#include <memory>
#include <mutex>

template <class T>
class SingletonClass {
 public:
  static T& Instance() {
    std::lock_guard lock(lock_);
    if (!instance_) instance_ = std::make_unique<T>();
    return *instance_;
  }

 protected:
  SingletonClass() = default;

 private:
  static inline std::mutex lock_;
  static inline std::unique_ptr<T> instance_;
};
