// What a windowed start and quit cost before the game's own work: opening the
// sound device (on a machine without one: asking once, then playing
// silently) and closing it again, and an off-screen window with its OpenGL
// backend through its first frame and closed again. (SDL's audio shutdown
// waits for its device-watching thread, up to 100 ms; the engine never stops
// the audio subsystem, so neither a missing device nor a quit waits for it.)
//   SDL_VIDEODRIVER=offscreen build/release/bench/bench_StartupBench
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/app/Window.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace {

double MillisecondsSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The engine's open and close, the first time in the process.
void BM_AudioOpenAndClose(benchmark::State& state) {
  for (auto _ : state) {
    eng::AudioSystem::Get().ResetForTests();
    const auto t0 = std::chrono::steady_clock::now();
    eng::AudioSystem::Get().Open(true);
    const double open = MillisecondsSince(t0);
    const bool device = eng::AudioSystem::Get().HasDevice();
    const auto t1 = std::chrono::steady_clock::now();
    eng::AudioSystem::Get().Close();
    state.counters["open_ms"] = open;
    state.counters["close_ms"] = MillisecondsSince(t1);
    state.counters["device"] = device ? 1 : 0;
    // Asked again (a later run in the same process): no second probe.
    const auto t2 = std::chrono::steady_clock::now();
    eng::AudioSystem::Get().Open(true);
    state.counters["reopen_ms"] = MillisecondsSince(t2);
    eng::AudioSystem::Get().Close();
  }
}
BENCHMARK(BM_AudioOpenAndClose)->Name("AudioOpenAndClose")->Iterations(1)->Unit(benchmark::kMillisecond);

// Window, context, backend and shaders, one frame of a camera, and closing.
void BM_WindowToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    eng::World::Get().Clear();
    const auto t0 = std::chrono::steady_clock::now();
    std::string error;
    if (!eng::Window::OpenOffscreen(540, 960, &error)) {
      state.SkipWithError(("no OpenGL context: " + error).c_str());
      break;
    }
    const double opened = MillisecondsSince(t0);
    eng::SceneObject::Create("Main Camera")->AddComponent<eng::Camera>();
    eng::RenderSystem::Get().RenderFrame();
    const double firstFrame = MillisecondsSince(t0);
    const auto t1 = std::chrono::steady_clock::now();
    eng::World::Get().Clear();
    eng::Window::Close();
    state.counters["window_ms"] = opened;
    state.counters["first_frame_ms"] = firstFrame;
    state.counters["close_ms"] = MillisecondsSince(t1);
  }
}
BENCHMARK(BM_WindowToFirstFrame)->Name("WindowToFirstFrame")->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
