#pragma once
// Sends the three event queues once when activated and then every 60 s of
// unscaled time, 0.5 s apart (monetization, behaviour, advert SDK); on pause
// every queue is saved and sent; a resume after a pause records "launch".
// The engine's pause notices reach it through its app-status listener.
// Lives on the scene object "ZovEventsSendingScheduler", kept across scenes.
#include "engine/scene/Component.h"
#include "engine/step/Step.h"
#include "sdk/events/ZovEventAppStatusListenerProxy.h"

namespace ZovEventSystem {

class ZovMonetizationEventHandler;
class ZovBehaviorEventHandler;
class ZovAdSDKInternalEventHandler;

class ZovEventsSendingScheduler : public eng::Component {
 public:
  static constexpr double Zov_Events_Send_Interval = 60.0;
  static constexpr double kPassSpacing = 0.5;

  void Configure(ZovMonetizationEventHandler* monetization, ZovBehaviorEventHandler* behavior,
                 ZovAdSDKInternalEventHandler* adSdk);
  void Activate();
  void AppEnterBackground();
  void AppEnterForeground();
  void OnPause(bool paused) override;

 private:
  eng::Step SendByTypePass(double spacing);
  eng::Step Periodic();

  ZovMonetizationEventHandler* monetization_ = nullptr;
  ZovBehaviorEventHandler* behavior_ = nullptr;
  ZovAdSDKInternalEventHandler* adSdk_ = nullptr;
  bool mEnterBackgroundBefore = false;
  ZovEventAppStatusListenerProxy statusListener_;
};

}  // namespace ZovEventSystem
