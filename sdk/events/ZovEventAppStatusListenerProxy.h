#pragma once
// The app's front and back notices into the sending scheduler: "onBack" saves
// and sends every queue, "onFront" records "launch" after a return from the
// background. It stands for the Android helper's status-listener interface
// and calls the scheduler only while one is attached and alive.
#include <memory>

#include "engine/scene/Component.h"

namespace ZovEventSystem {

class ZovEventsSendingScheduler;

class ZovEventAppStatusListenerProxy {
 public:
  static constexpr const char* kListenerInterface =
      "org.quarn.bridge.androidfoundationhelper.AppFrontBackHelper$OnAppStatusListener";

  void Attach(ZovEventsSendingScheduler* scheduler);
  void onFront();
  void onBack();

 private:
  ZovEventsSendingScheduler* Attached() const;
  std::weak_ptr<eng::Component> scheduler_;
};

}  // namespace ZovEventSystem
