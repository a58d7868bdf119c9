#pragma once
// A minimal queue that runs one action per frame. Main thread only.
#include <deque>
#include <functional>

#include "core/singleton/Singleton.h"

class ThreadMgr : public Singleton<ThreadMgr> {
 public:
  std::deque<std::function<void()>> ActionsQueue;

 protected:
  void OnUpdate() override;
};
