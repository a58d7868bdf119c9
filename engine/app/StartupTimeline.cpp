/*
 * Keeps one mutex-guarded list of phase names and end times, measured on a steady clock from an
 * origin fixed before main. Mark appends to it from whichever thread finishes a phase. FrameShown
 * adds the first-frame entry once, then logs the line that Describe builds from the copy Phases
 * returns.
 */
#include "engine/app/StartupTimeline.h"

#include <chrono>
#include <mutex>

#include <fmt/format.h>

#include "engine/base/Log.h"

namespace eng {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Taken during static initialisation, the nearest the process can get to its exec.
const SteadyClock::time_point origin = SteadyClock::now();

struct Marks {
  std::mutex mutex;  // a worker (the sound device's open) may mark its end
  std::vector<std::pair<std::string, double>> phases;
  bool firstFrame = false;
};

Marks& State() {
  // Never deleted, so a thread that still marks while the process exits finds a live mutex.
  static Marks* marks = new Marks();
  return *marks;
}

Logger& Log() {
  static Logger log = GetLogger("Startup");
  return log;
}

}  // namespace

double StartupTimeline::MillisecondsSinceStart() {
  return std::chrono::duration<double, std::milli>(SteadyClock::now() - origin).count();
}

void StartupTimeline::Mark(const std::string& phase) {
  // Read before locking, so waiting for another thread is not counted in the phase.
  const double now = MillisecondsSinceStart();
  Marks& marks = State();
  std::lock_guard lock(marks.mutex);
  for (const auto& [name, ms] : marks.phases) {
    if (name == phase) return;
  }
  marks.phases.emplace_back(phase, now);
}

void StartupTimeline::FrameShown() {
  {
    // This block frees the mutex before Mark and Describe run. Both lock it again, and a
    // std::mutex held twice by one thread would deadlock.
    Marks& marks = State();
    std::lock_guard lock(marks.mutex);
    if (marks.firstFrame) return;
    marks.firstFrame = true;
  }
  Mark(kFirstFrame);
  Log()->info("startup timeline: {}", Describe());
}

bool StartupTimeline::FirstFrameShown() {
  Marks& marks = State();
  std::lock_guard lock(marks.mutex);
  return marks.firstFrame;
}

std::vector<std::pair<std::string, double>> StartupTimeline::Phases() {
  Marks& marks = State();
  std::lock_guard lock(marks.mutex);
  return marks.phases;
}

std::string StartupTimeline::Describe() {
  std::string out;
  for (const auto& [name, ms] : Phases()) {
    if (!out.empty()) out += ", ";
    out += fmt::format("{} {:.1f} ms", name, ms);
  }
  return out;
}

void StartupTimeline::ResetForTests() {
  Marks& marks = State();
  std::lock_guard lock(marks.mutex);
  marks.phases.clear();
  marks.firstFrame = false;
}

}  // namespace eng
