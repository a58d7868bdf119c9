#pragma once
// Engine time. The frame loop advances it once per frame; everything that waits
// reads it, so tests drive a fake clock frame by frame and never sleep.
#include <cstdint>
#include <ctime>
#include <optional>

namespace eng {

struct LocalDate {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int weekday = 4;  // 0 = Sunday
};

class Clock {
 public:
  static Clock& Get();

  // Scaled game time since start-up and the last frame's scaled step.
  double Time() const { return time_; }
  double DeltaTime() const { return deltaTime_; }
  // Real time since start-up, unaffected by the time scale.
  double UnscaledTime() const { return unscaledTime_; }
  double UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  double TimeScale() const { return timeScale_; }
  void SetTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }
  int64_t FrameCount() const { return frameCount_; }
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  // Wall clock: UTC seconds since the epoch, and the local calendar time.
  double UtcSeconds() const;
  int64_t UtcMilliseconds() const { return static_cast<int64_t>(UtcSeconds() * 1000.0); }
  LocalDate LocalNow() const;
  LocalDate UtcNow() const;
  // Whole seconds from 1970-01-01 00:00 to the local wall-clock time now.
  int64_t LocalWallSeconds() const;
  // UTC epoch seconds of a local wall-clock time (fields past their range carry over).
  int64_t LocalToUtcSeconds(const LocalDate& local) const;
  // Tests: local time is UTC plus this offset in seconds; none is the host's
  // zone (UTC on a fake date). Reset leaves it alone.
  void SetTestZoneOffset(std::optional<int> seconds) { zoneOffset_ = seconds; }
  std::optional<int> TestZoneOffset() const { return zoneOffset_; }

  // Fake mode: each frame advances real time by exactly 1/60 s.
  void UseFakeClock(bool fake) { fake_ = fake; }
  bool IsFake() const { return fake_; }
  // The wall clock starts at noon of that local day (and noon UTC).
  void SetFakeDate(int year, int month, int day);
  void ClearFakeDate() { hasFakeDate_ = false; }
  bool HasFakeDate() const { return hasFakeDate_; }

  // Called by the frame loop at the start of every frame.
  void BeginFrame();
  // Steps a fake clock by an arbitrary real delta (tests).
  void Advance(double realDelta);
  // Back to time zero, frame zero (tests and a fresh run).
  void Reset();

  static constexpr double kFakeStep = 1.0 / 60.0;

 private:
  Clock();
  double RealNow() const;

  bool fake_ = false;
  bool hasFakeDate_ = false;
  double fakeDateUtc_ = 0;  // epoch seconds at the fake start
  double startReal_ = 0;
  double lastReal_ = 0;
  double time_ = 0;
  double deltaTime_ = 0;
  double unscaledTime_ = 0;
  double unscaledDeltaTime_ = 0;
  double timeScale_ = 1;
  int64_t frameCount_ = 0;
  int targetFrameRate_ = 60;
  std::optional<int> zoneOffset_;
};

}  // namespace eng
