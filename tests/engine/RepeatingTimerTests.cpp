// The frame-driven millisecond timer: whole intervals per poll on the fake
// clock, a stop inside a burst, a restart; and a view's 3D display: its own
// camera draws one layer of a far stage into the target its raw image shows.
#include <gtest/gtest.h>

#include "KernelFixture.h"
#include "engine/base/RepeatingTimer.h"
#include "engine/render/Camera.h"
#include "engine/render/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ModelDisplay.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiRect.h"

namespace {

using kernel_test::KernelTest;

class RepeatingTimerTest : public KernelTest {};

TEST_F(RepeatingTimerTest, EachPollRunsTheWholeIntervalsPassed) {
  // The fake frame is 1/60 s: 16.7 ms.
  struct Case {
    int intervalMs;
    int frames;
    int ticks;
  } cases[] = {
      {5, 1, 3},     // 16.7 ms: 3 whole intervals
      {5, 3, 10},    // 50 ms
      {5, 31, 103},  // 516.7 ms
      {20, 3, 2},    // 50 ms: the third interval is not over
      {1000, 30, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.intervalMs << " ms over " << c.frames << " frames");
    eng::Clock::Get().Reset();
    eng::RepeatingTimer timer;
    int ticks = 0;
    timer.Start(c.intervalMs, [&ticks] { ++ticks; });
    for (int i = 0; i < c.frames; ++i) {
      Frames(1);
      timer.Poll();
    }
    EXPECT_EQ(ticks, c.ticks);
  }
}

TEST_F(RepeatingTimerTest, AStopInsideABurstEndsItAndARestartCountsFromThen) {
  eng::RepeatingTimer timer;
  int ticks = 0;
  timer.Start(5, [&] {
    if (++ticks == 2) timer.Stop();
  });
  Frames(2);  // 33 ms due: 6 intervals
  EXPECT_EQ(timer.Poll(), 2);
  EXPECT_FALSE(timer.Running());
  Frames(1);
  EXPECT_EQ(timer.Poll(), 0);

  timer.Start(10, [&] { ++ticks; });
  Frames(2);  // 33 ms since the restart
  EXPECT_EQ(timer.Poll(), 3);
  EXPECT_EQ(ticks, 5);
}

TEST_F(RepeatingTimerTest, AViewDisplayDrawsItsOwnLayerOfAFarStageIntoItsImage) {
  auto* a = eng::SceneObject::Create("DisplayA");
  a->AddComponent<eng::UiRect>();
  auto* imageA = a->AddComponent<eng::RawImage>();
  auto* displayA = a->AddComponent<eng::ModelDisplay>();
  displayA->layer = 5;
  auto* b = eng::SceneObject::Create("DisplayB");
  b->AddComponent<eng::RawImage>();
  auto* displayB = b->AddComponent<eng::ModelDisplay>();

  auto* model = eng::SceneObject::Create("Tool");
  eng::SceneObject::Create("Tip", model);
  displayA->Show(model);

  eng::Camera* cam = displayA->DisplayCamera();
  ASSERT_TRUE(cam);
  EXPECT_EQ(cam->Target(), imageA->GetTarget());
  EXPECT_EQ(cam->CullingMask(), eng::LayerMask::Of({5}));
  EXPECT_EQ(model->Parent(), displayA->Stage());
  EXPECT_EQ(model->Layer(), 5);
  EXPECT_EQ(model->Child(0)->Layer(), 5);
  // Far from the board and from each other.
  const glm::vec3 pa = displayA->Stage()->GetTransform().Position();
  const glm::vec3 pb = displayB->Stage()->GetTransform().Position();
  EXPECT_GE(pa.x, eng::ModelDisplay::kStageOrigin);
  EXPECT_GE(std::abs(pa.x - pb.x), eng::ModelDisplay::kStageSpacing);
  // The camera looks at the stage's centre.
  const glm::vec3 seen = cam->WorldToViewportPoint(pa);
  EXPECT_NEAR(seen.x, 0.5f, 1e-3f);
  EXPECT_NEAR(seen.y, 0.5f, 1e-3f);
  EXPECT_GT(seen.z, 0.0f);

  // The stage and its camera go with the display.
  eng::Ref<eng::SceneObject> stage = displayA->Stage();
  eng::DestroyImmediate(a);
  Frames(1);
  EXPECT_FALSE(stage.Get());
}

}  // namespace
