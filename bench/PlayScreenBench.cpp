// Opening the play screen with a 12-colour palette and the finish screen, as
// the game ships their templates (read from the source tree into a view
// bundle), on the null renderer; and frames of a 64 x 64 board autoplayed under
// the play screen (game logic and interface layout, no drawing) against the
// 16.7 ms of a 60 fps frame. Run (release build):
//   build/release/bench/bench_PlayScreenBench
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "PlayScreenSetup.h"
#include "app/dev/AutoPlayer.h"
#include "app/dev/PlayDriver.h"
#include "core/bundles/Assets.h"
#include "core/config/Env.h"
#include "core/resources/SourceManager.h"
#include "engine/app/Runtime.h"
#include "engine/assets/BundleFile.h"
#include "engine/assets/BundleManifest.h"
#include "engine/base/Clock.h"
#include "engine/base/ServiceRegistry.h"
#include "engine/bus/MessageBus.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/step/Step.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiSystem.h"
#include "gameplay/board/PicutreContent.h"
#include "gameplay/board/TileProxy.h"
#include "gameplay/play/BeadColorGame.h"
#include "gameplay/play/GameMgr.h"
#include "ui/UiComponents.h"
#include "ui/window/WindowManagerV2.h"
#include "ui/window/WindowPlayViews.h"

namespace {

namespace fs = std::filesystem;
using play_bench::Prepare;
using play_bench::RefreshToggle;
using play_bench::Picture;

// Times ShowView, the palette message and the frame that lays the screen out. Closing happens with
// the timer paused, and a frame is run there too, so that work left over from closing is not
// charged to the next opening. Google Benchmark may call the function several times while it
// settles on an iteration count, so Prepare has to stand being repeated.
void BM_OpenGameView(benchmark::State& state) {
  const fs::path dir = Prepare();
  for (auto _ : state) {
    WindowManagerV2::ShowView("GameView", {false, std::string(), false});
    // Sent between ShowView and the frame, so that the layout work the 12 colours cause falls
    // inside the timed span.
    RefreshToggle(12);
    eng::Runtime::Get().RunFrame();  // laid out and drawn
    state.PauseTiming();
    WindowManagerV2::CloseAllViews(WindowManagerV2::NormalWindowDistance);
    eng::Runtime::Get().RunFrame();
    state.ResumeTiming();
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_OpenGameView)->Unit(benchmark::kMillisecond)->Name("Open/GameView_12_colours");

void BM_OpenFinishView(benchmark::State& state) {
  const fs::path dir = Prepare();
  for (auto _ : state) {
    WindowManagerV2::ShowView("FinishView", {std::string("bench"), 10, false, false, 1.0f});
    eng::Runtime::Get().RunFrame();
    state.PauseTiming();
    WindowManagerV2::CloseAllViews(WindowManagerV2::NormalWindowDistance);
    eng::Runtime::Get().RunFrame();
    state.ResumeTiming();
  }
  // The directory name depends only on the process id, so the next Prepare in this process creates
  // the same directory again.
  fs::remove_all(dir);
}
BENCHMARK(BM_OpenFinishView)->Unit(benchmark::kMillisecond)->Name("Open/FinishView");

// Frames of autoplay of a 64 x 64 board with the play screen over it, to the finish screen.
void BM_BoardUnderGameView(benchmark::State& state) {
  const fs::path dir = Prepare();
  for (auto _ : state) {
    PlayDriver::BuildScene();
    // The registry is handed a plain pointer, so the object is static and outlives this function.
    static WindowPlayViews views;
    eng::ServiceRegistry::Register<IPlayViews>(&views);
    auto texture = Picture(64);
    // The lambda holds its own shared_ptr, which keeps the texture alive as long as the source is
    // installed. It ignores the asset it is asked for, so "bench64" needs no picture on disk.
    BeadColorGame::SetPictureSources([texture](const GameAssetInfo&) { return texture; }, nullptr);
    bool finished = false;
    // Added before the game is created, so the finish screen cannot come up unnoticed. The
    // listener writes to a local of this iteration by reference and must be removed before that
    // local goes out of scope.
    const int watch = WindowManagerV2::AddShowListener([&finished](const std::string& name, int, const ViewParams&) {
      if (name == "FinishView") finished = true;
    });
    WindowManagerV2::ShowView("GameView", {false, std::string(), false});
    auto info = std::make_shared<GameAssetInfo>();
    info->metaId = "bench64";
    info->mapType = "image";
    GameMgr::Instance().CreateBeanGame(info, nullptr);
    auto* player = eng::SceneObject::Create("AutoPlayer")->AddComponent<AutoPlayer>();
    const int64_t start = eng::Clock::Get().FrameCount();
    const auto t0 = std::chrono::steady_clock::now();
    // Ends in one of three ways: the finish screen is shown, the player stalls, or 200000 frames
    // have passed. The frame count carries on from earlier cases in the process, hence the
    // subtraction of start. A run cut off by the cap leaves the "finished" counter at 0.
    while (!finished && !player->Stalled() && eng::Clock::Get().FrameCount() - start < 200000) {
      eng::Runtime::Get().RunFrame();
    }
    // Measured apart from the benchmark's own time, which also holds building the scene and
    // creating the game. For example, 3000 ms over 6000 frames gives 0.5 ms per frame.
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    const double frames = static_cast<double>(eng::Clock::Get().FrameCount() - start);
    state.counters["frames"] = frames;
    state.counters["ms_per_frame"] = frames > 0 ? ms / frames : 0;
    state.counters["finished"] = finished ? 1 : 0;
    WindowManagerV2::RemoveShowListener(watch);
    WindowManagerV2::CloseAllViews(WindowManagerV2::NormalWindowDistance);
    GameMgr::Instance().Close();
    if (player->Stalled()) state.SkipWithError("autoplay stalled");
  }
  fs::remove_all(dir);
}
// One iteration is a whole playthrough, so a single one is fixed and reported in seconds.
BENCHMARK(BM_BoardUnderGameView)->Unit(benchmark::kSecond)->Iterations(1)->Name("Board64/under_GameView");

}  // namespace

BENCHMARK_MAIN();
