/*
 * Keeps scaled and unscaled time for the frame loop and derives the wall clock. BeginFrame
 * measures or fakes a step and hands it to Advance, which updates the counters. UtcSeconds is the
 * base of the calendar calls; on a fake clock or fake date it moves with unscaledTime_, so it
 * stands still between frames.
 */
#include "engine/base/Clock.h"

#include <chrono>

namespace eng {
namespace {

LocalDate FromTm(const std::tm& t) {
  LocalDate d;
  // std::tm counts years from 1900 and months from 0; ToTm undoes both shifts.
  d.year = t.tm_year + 1900;
  d.month = t.tm_mon + 1;
  d.day = t.tm_mday;
  d.hour = t.tm_hour;
  d.minute = t.tm_min;
  d.second = t.tm_sec;
  d.weekday = t.tm_wday;
  return d;
}

// The broken-down form of a calendar time, for timegm.
std::tm ToTm(const LocalDate& d) {
  std::tm t{};
  t.tm_year = d.year - 1900;
  t.tm_mon = d.month - 1;
  t.tm_mday = d.day;
  t.tm_hour = d.hour;
  t.tm_min = d.minute;
  t.tm_sec = d.second;
  return t;
}

}  // namespace

Clock& Clock::Get() {
  static Clock clock;
  return clock;
}

Clock::Clock() { Reset(); }

double Clock::RealNow() const {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Restarts the counters and the time scale, but keeps fake mode, the fake date and the frame rate
// target.
void Clock::Reset() {
  startReal_ = RealNow();
  lastReal_ = startReal_;
  time_ = deltaTime_ = unscaledTime_ = unscaledDeltaTime_ = 0;
  frameCount_ = 0;
  timeScale_ = 1;
}

void Clock::SetFakeDate(int year, int month, int day) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = 12;
  // This noon belongs to unscaled time zero, so a date set when 30 seconds have already run reads
  // 30 seconds past noon.
  fakeDateUtc_ = static_cast<double>(timegm(&t));
  hasFakeDate_ = true;
}

void Clock::BeginFrame() {
  if (fake_) {
    Advance(kFakeStep);
    return;
  }
  double now = RealNow();
  double delta = now - lastReal_;
  // Stored before the cap, so the rest of a stall is dropped, not caught up later: a 3 second
  // pause yields one step of 0.25.
  lastReal_ = now;
  // A long stall (debugger, suspend) must not make the game jump ahead.
  if (delta > 0.25) delta = 0.25;
  Advance(delta);
}

void Clock::Advance(double realDelta) {
  ++frameCount_;
  unscaledDeltaTime_ = realDelta;
  unscaledTime_ += realDelta;
  // At scale 0.5 a real step of 0.1 adds 0.1 to unscaledTime_ and 0.05 to time_.
  deltaTime_ = realDelta * timeScale_;
  time_ += deltaTime_;
}

double Clock::UtcSeconds() const {
  if (hasFakeDate_) return fakeDateUtc_ + unscaledTime_;
  if (fake_) {
    // A fake clock without a date still starts from the real date, then advances by frames.
    static const double start =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    return start + unscaledTime_;
  }
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

LocalDate Clock::LocalNow() const {
  std::time_t secs = static_cast<std::time_t>(UtcSeconds());
  std::tm t{};
  // A test offset wins even over a fake date: with 7200, noon UTC reads 14:00.
  if (zoneOffset_) {
    secs += *zoneOffset_;
    gmtime_r(&secs, &t);
  } else if (hasFakeDate_) {
    // The fake day is the local day: read it without the host's zone offset.
    gmtime_r(&secs, &t);
  } else {
    localtime_r(&secs, &t);
  }
  return FromTm(t);
}

int64_t Clock::LocalWallSeconds() const {
  // The local fields are read as if they were UTC, so two hours east of UTC the result is 7200
  // above UtcSeconds.
  std::tm t = ToTm(LocalNow());
  return static_cast<int64_t>(timegm(&t));
}

// Picks the zone in the same order as LocalNow, so the two undo each other.
int64_t Clock::LocalToUtcSeconds(const LocalDate& local) const {
  std::tm t = ToTm(local);
  if (zoneOffset_) return static_cast<int64_t>(timegm(&t)) - *zoneOffset_;
  if (hasFakeDate_) return static_cast<int64_t>(timegm(&t));
  // Lets mktime work out whether daylight saving applies on that date.
  t.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&t));
}

LocalDate Clock::UtcNow() const {
  std::time_t secs = static_cast<std::time_t>(UtcSeconds());
  std::tm t{};
  gmtime_r(&secs, &t);
  return FromTm(t);
}

}  // namespace eng
