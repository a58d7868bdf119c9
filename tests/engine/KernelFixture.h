#pragma once
// Every kernel test starts from an empty world on a fake clock at frame 0.
#include <gtest/gtest.h>

#include "engine/app/Runtime.h"
#include "engine/base/Clock.h"
#include "engine/bus/MessageBus.h"
#include "engine/scene/World.h"
#include "engine/step/Step.h"

namespace kernel_test {

inline void ResetKernel() {
  eng::StepScheduler::Get().Clear();
  eng::World::Get().Clear();
  eng::Clock::Get().Reset();
  eng::Clock::Get().UseFakeClock(true);
}

class KernelTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetKernel(); }
  void TearDown() override {
    ResetKernel();
    eng::MessageBus::Get().Clear();
  }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) eng::Runtime::Get().RunFrame();
  }
  static int64_t Frame() { return eng::Clock::Get().FrameCount(); }
};

}  // namespace kernel_test
