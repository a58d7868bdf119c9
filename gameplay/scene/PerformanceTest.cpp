/*
 * Runs a draw benchmark as a small state machine driven by the camera's after-render handler. The
 * first call checks whether to run at all, the next 11 draw and add to the totals, and the one
 * after them stores the level. A level already stored, a renderer without pixels or a missing mesh
 * or material ends the test with nothing written. Each of these ends goes through Stop, which
 * takes the handler off the camera.
 */
#include "gameplay/scene/PerformanceTest.h"

#include <algorithm>
#include <chrono>

#include <glm/gtc/matrix_transform.hpp>

#include "core/config/CommonEnum.h"
#include "core/config/Env.h"
#include "core/config/Global.h"
#include "core/settings/LocalSetting.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

PIXOLET_REGISTER_COMPONENT(PerformanceTest, "PerformanceTest");

namespace {
auto Log() {
  static auto log = eng::GetLogger("PerformanceTest");
  return log;
}
int64_t SteadyMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

int PerformanceTest::LevelForScore(float score) {
  // The bounds themselves fall to the lower level: exactly 70 gives 1 and exactly 50 gives 0.
  if (score > 70.0f) return 2;
  if (score > 50.0f) return 1;
  return 0;
}

float PerformanceTest::Score(int drawTimes, int64_t milliseconds) {
  // A device that drew everything within a millisecond still gets a finite score.
  return static_cast<float>(drawTimes) / static_cast<float>(std::max<int64_t>(milliseconds, 1));
}

void PerformanceTest::OnStart() {
  camera_ = Object().GetComponent<eng::Camera>();
  if (!camera_) {
    Log()->warn("performance test on {} without a camera; not run", Object().Name());
    SetEnabled(false);
    return;
  }
  // The handler captures this, so its id is kept for Stop and OnDestroyed to remove it before the
  // component is gone.
  handlerId_ = camera_->AddAfterRenderHandler([this](eng::Camera& c) { OnCameraRendered(c); });
}

void PerformanceTest::OnDestroyed() {
  if (camera_ && handlerId_) camera_->RemoveAfterRenderHandler(handlerId_);
  handlerId_ = 0;
}

void PerformanceTest::Stop() {
  SetEnabled(false);
  if (camera_ && handlerId_) camera_->RemoveAfterRenderHandler(handlerId_);
  // Zero means no handler is held, so a destruction after Stop does not remove it a second time.
  handlerId_ = 0;
}

void PerformanceTest::OnCameraRendered(eng::Camera&) {
  // A test switched off from outside keeps its handler and its State, and goes on from there when
  // enabled again.
  if (!Enabled()) return;
  switch (State) {
    case 0: Begin(); break;
    case 1: MeasureFrame(); break;
    default: Finish(); break;
  }
}

void PerformanceTest::Begin() {
  if (LocalSetting::Has(Global::APP_KEY_PERFORMANCETEST)) {
    Stop();
    return;
  }
  if (!eng::RenderSystem::Get().Backend().DrawsPixels()) {
    Log()->info("Performance test skipped: the {} renderer draws nothing",
                eng::RenderSystem::Get().Backend().Name());
    Stop();
    return;
  }
  Log()->info("Performance test begin----------------");
  State = 1;
}

void PerformanceTest::MeasureFrame() {
  if (!mesh || !mat) {
    Log()->warn("performance test without a mesh or material; not run");
    Stop();
    return;
  }
  // The conditional yields a temporary, which this reference keeps alive to the end of the
  // function.
  const Stopwatch& now = now_ ? now_ : Stopwatch(SteadyMilliseconds);
  const glm::mat4 out = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -10000.0f));
  auto& render = eng::RenderSystem::Get();
  // The stopwatch runs on across runs and each run adds its total so far.
  int64_t watchTotal = 0;
  int64_t frameSum = 0;
  int runs = 0;
  // Runs of 5 ms bring watchTotal to 5, 10 and 15 and frameSum to 5, 15 and 30, so the frame ends
  // after 3 runs and 300 draws. The run limit ends the loop when the stopwatch does not advance.
  while (frameSum <= 16 && runs < kMaxRuns) {
    const int64_t start = now();
    for (int i = 0; i < kDrawsPerRun; ++i) render.DrawMeshNow(*mesh, *mat, out, 0);
    watchTotal += now() - start;
    frameSum += watchTotal;
    ++runs;
  }
  TotalDrawTimes += kDrawsPerRun * runs;
  TotalDrawMilliseconds += frameSum;
  // Computed from the totals of all frames so far, so the value left by the last frame is the one
  // that gets stored.
  TestScore = Score(TotalDrawTimes, TotalDrawMilliseconds);
  const int measuredBefore = FrameCount;
  FrameCount += 1;
  // measuredBefore goes from 0 to 10; the frame that finds 10 is the eleventh and last, and the
  // result is stored on the following call.
  if (measuredBefore < kMeasuredFrames - 1) {
    Log()->info("Performance test draw mesh time(MS): {}, draw times: {}, score: {}", TotalDrawMilliseconds / 10,
                TotalDrawTimes / 10, TestScore);
  } else {
    Log()->info("Final Performance test draw mesh time(MS): {}, draw times: {}, score: {}",
                TotalDrawMilliseconds / 10, TotalDrawTimes / 10, TestScore);
    State = 2;
  }
}

void PerformanceTest::Finish() {
  LocalSetting::SetInt(Global::APP_KEY_PERFORMANCETEST, LevelForScore(TestScore));
  LocalSetting::Save();
  Log()->warn("Performance test result:{}", EnumName(Env::QualityLevel()));
  Stop();
}
