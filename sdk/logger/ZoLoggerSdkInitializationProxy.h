#pragma once
// The set-up listener handed to the native logger: runs the caller's action,
// when there is one, once the library is up.
#include <functional>
#include <utility>

#include "engine/services/NativeLogger.h"

namespace ZoLogger {

class ZoLoggerSdkInitializationProxy : public eng::NativeLoggerInitListener {
 public:
  explicit ZoLoggerSdkInitializationProxy(std::function<void()> action) : action_(std::move(action)) {}
  void OnSdkInitialized() override {
    if (action_) action_();
  }

 private:
  std::function<void()> action_;
};

}  // namespace ZoLogger
