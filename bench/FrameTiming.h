// Timing of whole drawn frames for the window benchmarks: each benchmark
// iteration runs one frame and waits for its pixels, then the run reports
// fps (over all frames and of the median frame), main-thread ms and p95.
#pragma once

#include <GL/gl.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/app/Runtime.h"

namespace bench_frames {

// CPU time of the calling thread: the main thread's own work, whatever the
// software rasteriser's threads do meanwhile.
inline double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline void TimeDrawnFrames(benchmark::State& state) {
  std::vector<double> times;
  double cpu = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = ThreadSeconds();
    eng::Runtime::Get().RunFrame();
    glFinish();  // the frame is done when its pixels are
    cpu += ThreadSeconds() - c0;
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  double seconds = 0;
  for (double t : times) seconds += t;
  std::sort(times.begin(), times.end());
  const double median = times.empty() ? 0 : times[times.size() / 2];
  state.counters["fps"] = seconds > 0 ? static_cast<double>(times.size()) / seconds : 0;
  state.counters["fps_median"] = median > 0 ? 1.0 / median : 0;
  state.counters["main_ms"] = times.empty() ? 0 : cpu * 1000.0 / static_cast<double>(times.size());
  state.counters["p95_ms"] = times.empty() ? 0 : times[times.size() * 95 / 100] * 1000.0;
}

}  // namespace bench_frames
