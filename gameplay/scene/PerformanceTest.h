#pragma once
// The one-time draw benchmark on a camera: for 11 frames after the camera has
// drawn, draws a mesh out of sight in runs of 100 against a stopwatch, then
// stores the device's quality level under "PERFORMANCETEST" and never runs
// again. A renderer without pixels (headless) measures nothing and stores
// nothing, so it cannot fix the level of later windowed runs.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace eng {
class Camera;
}

class PerformanceTest : public eng::Component {
 public:
  static constexpr int kMeasuredFrames = 11;
  static constexpr int kDrawsPerRun = 100;
  static constexpr int kMaxRuns = 1000;

  std::shared_ptr<const eng::Mesh> mesh;
  std::shared_ptr<eng::Material> mat;
  float TestScore = 0.0f;
  int TotalDrawTimes = 0;
  int64_t TotalDrawMilliseconds = 0;
  int State = 0;  // 0 not started, 1 measuring, 2 done
  int FrameCount = 0;

  // Whole milliseconds of a running stopwatch (tests put in a scripted one).
  using Stopwatch = std::function<int64_t()>;
  void SetStopwatch(Stopwatch now) { now_ = std::move(now); }

  // The stored level for a score: 2 above 70, 1 above 50, else 0.
  static int LevelForScore(float score);
  // Draws per millisecond; a total under one millisecond counts as one.
  static float Score(int drawTimes, int64_t milliseconds);

  // The camera calls this after each frame it drew.
  void OnCameraRendered(eng::Camera& camera);

 protected:
  void OnStart() override;
  void OnDestroyed() override;

 private:
  void Begin();
  void MeasureFrame();
  void Finish();
  void Stop();

  Stopwatch now_;
  eng::Camera* camera_ = nullptr;
  int handlerId_ = 0;
};
