// The play and finish screens in a real window drawn with OpenGL (under Xvfb
// that is Mesa's llvmpipe): opening "GameView" with a 12-colour palette and
// "FinishView", each to its first drawn frame, against a 100 ms budget; and
// frames of a 64 x 64 board autoplayed under the play screen, drawn, against
// the 16.7 ms of 60 frames a second (fps over all frames and of the median
// frame, main-thread milliseconds per frame). Skips without a GL context.
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/release/bench/bench_PlayWindowBench
#include <GL/gl.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "FrameTiming.h"
#include "PlayScreenSetup.h"
#include "app/dev/AutoPlayer.h"
#include "app/dev/PlayDriver.h"
#include "engine/app/Window.h"
#include "engine/base/Clock.h"
#include "engine/base/ServiceRegistry.h"
#include "engine/scene/World.h"
#include "gameplay/play/BeadColorGame.h"
#include "gameplay/play/GameMgr.h"
#include "ui/window/WindowPlayViews.h"

namespace {

namespace fs = std::filesystem;
using play_bench::Picture;
using play_bench::Prepare;
using play_bench::RefreshToggle;

// The game's window, shown (not hidden), without vsync so frames are not held to the display.
bool OpenWindow(std::string& error) {
  if (eng::Window::Current()) return true;
  eng::WindowConfig config;
  config.title = "Pixolet play-screen benchmark";
  config.vsync = false;
  return eng::Window::Open(config, &error) != nullptr;
}

// A window and the store of templates, the frame loop drawing; false (the
// case skipped) without a GL context.
bool Setup(benchmark::State& state, fs::path& dir) {
  std::string error;
  if (!OpenWindow(error)) {
    state.SkipWithError(("no OpenGL context: " + error).c_str());
    return false;
  }
  dir = Prepare();
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    eng::RenderSystem::Get().InstallRenderHook();
  }
  eng::RenderSystem::Get().SetScreenSize(eng::Window::Current()->DrawableSize());
  return true;
}

using bench_frames::ThreadSeconds;

// Opens a screen and draws its first frame, timed; closes it untimed.
template <class Open>
void TimeOpens(benchmark::State& state, Open open) {
  fs::path dir;
  if (!Setup(state, dir)) {
    for (auto _ : state) {
    }
    return;
  }
  // The first opening reads the template from the bundle: outside the timing.
  open();
  eng::Runtime::Get().RunFrame();
  WindowManagerV2::CloseAllViews(WindowManagerV2::NormalWindowDistance);
  eng::Runtime::Get().RunFrame();
  glFinish();
  double cpu = 0;
  for (auto _ : state) {
    const double c0 = ThreadSeconds();
    open();
    eng::Runtime::Get().RunFrame();  // laid out and drawn
    glFinish();
    cpu += ThreadSeconds() - c0;
    state.PauseTiming();
    WindowManagerV2::CloseAllViews(WindowManagerV2::NormalWindowDistance);
    eng::Runtime::Get().RunFrame();
    glFinish();
    state.ResumeTiming();
  }
  state.counters["main_ms"] = state.iterations() ? cpu * 1000.0 / static_cast<double>(state.iterations()) : 0;
  state.counters["ui_draws"] = eng::UiSystem::Get().Stats().drawCalls;
}

void BM_OpenGameViewInWindow(benchmark::State& state) {
  TimeOpens(state, [] {
    WindowManagerV2::ShowView("GameView", {false, std::string(), false});
    RefreshToggle(12);
  });
}
BENCHMARK(BM_OpenGameViewInWindow)->Unit(benchmark::kMillisecond)->Name("Window/Open/GameView_12_colours");

void BM_OpenFinishViewInWindow(benchmark::State& state) {
  TimeOpens(state, [] { WindowManagerV2::ShowView("FinishView", {std::string("bench"), 10, false, false, 1.0f}); });
}
BENCHMARK(BM_OpenFinishViewInWindow)->Unit(benchmark::kMillisecond)->Name("Window/Open/FinishView");

// Drawn frames of a 64 x 64 board being autoplayed under the play screen: the
// beads going down, the camera moving group to group, the palette changing.
void BM_Board64UnderGameViewInWindow(benchmark::State& state) {
  fs::path dir;
  if (!Setup(state, dir)) {
    for (auto _ : state) {
    }
    return;
  }
  PlayDriver::BuildScene();
  static WindowPlayViews views;
  eng::ServiceRegistry::Register<IPlayViews>(&views);
  auto texture = Picture(64);
  BeadColorGame::SetPictureSources([texture](const GameAssetInfo&) { return texture; }, nullptr);
  WindowManagerV2::ShowView("GameView", {false, std::string(), false});
  auto info = std::make_shared<GameAssetInfo>();
  info->metaId = "bench64";
  info->mapType = "image";
  GameMgr::Instance().CreateBeanGame(info, nullptr);
  auto* player = eng::SceneObject::Create("AutoPlayer")->AddComponent<AutoPlayer>();
  // The board builds and the camera frames the first group: outside the timing.
  for (int i = 0; i < 180; ++i) eng::Runtime::Get().RunFrame();
  glFinish();
  const int placedBefore = player->Presses();
  bench_frames::TimeDrawnFrames(state);
  state.counters["draws_per_frame"] = eng::RenderSystem::Get().LastFrameDrawCalls();
  state.counters["ui_draws"] = eng::UiSystem::Get().Stats().drawCalls;
  state.counters["presses"] = player->Presses() - placedBefore;
  if (player->Stalled()) state.SkipWithError(("autoplay stalled: " + player->StallReason()).c_str());
  WindowManagerV2::CloseAllViews(WindowManagerV2::NormalWindowDistance);
  GameMgr::Instance().Close();
  eng::Destroy(&player->Object());
  eng::Runtime::Get().RunFrame();
  fs::remove_all(dir);
}
BENCHMARK(BM_Board64UnderGameViewInWindow)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600)  // one run: the scene is built once
    ->Name("Window/Board64/under_GameView");

}  // namespace

BENCHMARK_MAIN();
