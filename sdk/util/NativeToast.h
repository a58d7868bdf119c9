#pragma once
// The toast and activity-indicator facade of the SDK. It forwards to a native
// bridge when one is set; this build sets none, so nothing shows.
#include <memory>
#include <mutex>
#include <string>

namespace ZovToast {

enum class NativeToastPosition { Top = 0, Center = 1, Bottom = 2 };

class INativeToastBridge {
 public:
  virtual ~INativeToastBridge() = default;
  virtual void ShowToast(const std::string& message, double duration, NativeToastPosition position) = 0;
  virtual void ShowToastActivity(NativeToastPosition position) = 0;
  virtual void HideToastActivity() = 0;
};

class NativeToast {
 public:
  static NativeToast& Instance();

  void ShowToast(const std::string& message, double duration) {
    ShowToast(message, duration, NativeToastPosition::Center);
  }
  void ShowToast(const std::string& message, double duration, NativeToastPosition position);
  void ShowToastActivity(NativeToastPosition position);
  void HideToastActivity();

  // Tests and a future native layer.
  void SetBridge(std::shared_ptr<INativeToastBridge> bridge) { bridge_ = std::move(bridge); }

 private:
  NativeToast();
  std::shared_ptr<INativeToastBridge> bridge_;
};

}  // namespace ZovToast
