// What a windowed start and quit cost before the game's own work: opening the
// sound device (on a machine without one: asking once, then playing
// silently) and closing it again, and an off-screen window with its OpenGL
// backend through its first frame and closed again. (SDL's audio shutdown
// waits for its device-watching thread, up to 100 ms; the engine never stops
// the audio subsystem, so neither a missing device nor a quit waits for it.)
// Then the whole start of the game binary on the real clock, from the process
// start to home on top with the launch screen gone, on a first launch (an
// empty data folder) and a later one (the main pack already unpacked): the
// time to home and, from the game's log, when each launch flag was set and
// what each step of entering home took (seconds after the launch screen started).
// And a warm windowed start (the second on one data folder) to the first frame
// the window showed: the wall time from the process start to it, when each
// phase before it ended by the game's own clock (its start-up timeline), and
// the wall time to home and to the process's end, and how much of the first
// frame's wall time passed before the game's clock started (process start and
// shared libraries).
//   SDL_VIDEODRIVER=offscreen build/release/bench/bench_StartupBench
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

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

struct StartTimes {
  double homeMs = -1;
  double firstFrameMs = -1;  // the game's timeline line arrived
  double exitMs = -1;
  std::string timeline;      // "window 60.1 ms, GL context 75.0 ms, ..."
  std::string log;
};

constexpr const char* kTimelineLine = "startup timeline: ";

// Runs the binary until it quits at home; the wall times until it said so and until it ended.
StartTimes StartGame(const std::filesystem::path& dataDir, bool windowed = false) {
  const std::string command = "'" + std::string(PIXOLET_BINARY_DIR) + "/app/pixolet' " +
                              (windowed ? "" : "--headless ") + "--quit-at-home --log-level info --data-dir '" +
                              dataDir.string() + "' 2>&1";
  StartTimes out;
  const auto t0 = std::chrono::steady_clock::now();
  FILE* game = popen(command.c_str(), "r");
  if (!game) return out;
  char line[4096];
  while (std::fgets(line, sizeof line, game)) {
    const std::string text(line);
    if (out.homeMs < 0 && text.rfind("startup home=MainMenuView", 0) == 0) out.homeMs = MillisecondsSince(t0);
    if (const size_t at = text.find(kTimelineLine); out.firstFrameMs < 0 && at != std::string::npos) {
      out.firstFrameMs = MillisecondsSince(t0);
      out.timeline = text.substr(at + std::char_traits<char>::length(kTimelineLine));
    }
    out.log += text;
  }
  pclose(game);
  out.exitMs = MillisecondsSince(t0);
  return out;
}

// A number the log line names ("login 0.123 s"), or -1.
double Seconds(const std::string& log, const std::string& name) {
  std::smatch m;
  const std::regex pattern(name + " (-?[0-9.]+) s");
  return std::regex_search(log, m, pattern) ? std::stod(m[1]) : -1;
}

void BM_ProcessToHome(benchmark::State& state) {
  const bool firstLaunch = state.range(0) == 1;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pixolet_startup_bench_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  // A later launch finds the pack unpacked by an earlier one.
  if (!firstLaunch) StartGame(dir);
  for (auto _ : state) {
    if (firstLaunch) std::filesystem::remove_all(dir);
    const StartTimes t = StartGame(dir);
    if (t.homeMs < 0) {
      state.SkipWithError("the game never reached home (PIXOLET_BENCH_LOG=1 shows its log)");
      if (std::getenv("PIXOLET_BENCH_LOG")) std::fputs(t.log.c_str(), stderr);
      break;
    }
    state.counters["home_ms"] = t.homeMs;
    for (const char* flag : {"login", "attribution", "review", "pack", "entered at", "scene", "images", "home"}) {
      std::string name = flag;
      if (name == "entered at") name = "entered";
      state.counters[name + "_ms"] = Seconds(t.log, flag) * 1000.0;
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ProcessToHome)
    ->Name("ProcessToHome")
    ->ArgName("first_launch")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->Repetitions(5)  // mean, median and spread of the five
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A warm windowed start: the main pack unpacked and the GL driver's shader
// cache filled by an earlier start on the same data folder.
void BM_WarmWindowedStart(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pixolet_windowed_bench_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  StartGame(dir, true);
  for (auto _ : state) {
    const StartTimes t = StartGame(dir, true);
    if (t.firstFrameMs < 0 || t.homeMs < 0) {
      state.SkipWithError("no window or no home (PIXOLET_BENCH_LOG=1 shows the game's log)");
      if (std::getenv("PIXOLET_BENCH_LOG")) std::fputs(t.log.c_str(), stderr);
      break;
    }
    state.counters["first_frame_ms"] = t.firstFrameMs;
    state.counters["home_ms"] = t.homeMs;
    state.counters["exit_ms"] = t.exitMs;
    // Each phase's end by the game's clock (from just before main): "GL context 75.0 ms" -> GL_context_ms.
    static const std::regex phase("([A-Za-z][A-Za-z ]*) (-?[0-9.]+) ms");
    for (auto it = std::sregex_iterator(t.timeline.begin(), t.timeline.end(), phase); it != std::sregex_iterator();
         ++it) {
      std::string name = (*it)[1];
      std::replace(name.begin(), name.end(), ' ', '_');
      state.counters["game_" + name + "_ms"] = std::stod((*it)[2]);
    }
    // What the game's clock cannot see: starting the process and loading its
    // shared libraries before its clock starts (and the log line's way here).
    if (state.counters.count("game_first_frame_ms")) {
      state.counters["before_clock_ms"] = t.firstFrameMs - state.counters["game_first_frame_ms"];
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WarmWindowedStart)
    ->Name("WarmWindowedStart")
    ->Iterations(1)
    ->Repetitions(5)  // mean, median, spread, min and max of the five
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
