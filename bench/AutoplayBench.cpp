// Autoplay of whole boards headless: the tweezer's serpentine swipes group by
// group, then the iron, to the finish notice. Reports the game logic's time per
// frame against a 16.7 ms frame, without drawing and with the game's render
// hook drawing every frame through the null backend (recording nothing, as the
// game binary runs headless): the difference is what the render pass costs.
// Each board is played to the finish; kMaxFrames only bounds a run that goes
// wrong (the counters say how far it got). Run (release build):
//   build/release/bench/bench_AutoplayBench --benchmark_filter=Autoplay
// (PIXOLET_BENCH_LOG=1 shows the game's log)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "app/dev/AutoPlayer.h"
#include "app/dev/PlayDriver.h"
#include "app/dev/PlayViewsStandIn.h"
#include "engine/app/Runtime.h"
#include "engine/base/Clock.h"
#include "engine/bus/MessageBus.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/World.h"
#include "engine/step/Step.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/TweenEngine.h"
#include "engine/base/ServiceRegistry.h"
#include "gameplay/board/TileProxy.h"
#include "gameplay/play/BeadColorGame.h"
#include "gameplay/play/GameMgr.h"
#include "gameplay/ports/IPlayViews.h"

namespace {

constexpr int64_t kMaxFrames = 1000000;

std::shared_ptr<eng::Texture> Picture(int side) {
  auto t = std::make_shared<eng::Texture>(side, side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // Two colours in bands, so every group has both.
      t->SetPixel(x, y, ((x / 3 + y / 5) % 2) ? eng::Color32{220, 40, 40, 255} : eng::Color32{40, 60, 220, 255});
    }
  }
  return t;
}

void BM_Autoplay(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const bool render = state.range(1) != 0;
  // A folder per board: the store of the previous board may still be open.
  const auto dir = std::filesystem::temp_directory_path() /
                   ("pixolet_autoplay_bench_" + std::to_string(::getpid()) + "_" + std::to_string(side));
  std::filesystem::create_directories(dir);
  for (auto _ : state) {
    // The hooks of the game binary's headless run, the render hook only when drawn.
    eng::Runtime::Get().ClearHooks();
    eng::Input::Get().Install();
    eng::PhysicsWorld::Get().InstallFrameHook();
    if (render) {
      eng::RenderSystem::Get().SetBackend(nullptr);
      eng::RenderSystem::Get().Null()->SetRecording(false);
      eng::RenderSystem::Get().InstallRenderHook();
    }
    eng::RuntimeConfig config;
    config.fakeClock = true;
    config.dataDir = dir.string();
    if (std::getenv("PIXOLET_BENCH_LOG")) config.logLevel = eng::LogLevel::Info;  // to see why a run stalls
    eng::Runtime::Get().Init(config);
    eng::World::Get().Clear();
    eng::StepScheduler::Get().Clear();
    eng::TweenEngine::Get().Reset();
    eng::MessageBus::Get().Clear();
    eng::ServiceRegistry::Reset();
    static bool hooked = false;
    if (!hooked) {
      hooked = true;
      eng::Input::Get().Install();
      eng::PhysicsWorld::Get().InstallFrameHook();
    }
    PlayDriver::BuildScene();
    auto texture = Picture(side);
    BeadColorGame::SetPictureSources([texture](const GameAssetInfo&) { return texture; }, nullptr);
    bool finished = false;
    PlayViewsStandIn views;
    views.onFinishView = [&finished](const std::vector<std::any>&) { finished = true; };
    eng::ServiceRegistry::Register<IPlayViews>(&views);
    auto info = std::make_shared<GameAssetInfo>();
    info->metaId = "bench" + std::to_string(side);
    info->mapType = "image";
    const bool created = GameMgr::Instance().CreateBeanGame(info, nullptr);
    if (!created) std::fprintf(stderr, "refused: %s\n", GameMgr::Instance().LastError().c_str());
    auto* player = eng::SceneObject::Create("AutoPlayer")->AddComponent<AutoPlayer>();
    const int64_t startFrame = eng::Clock::Get().FrameCount();

    const auto t0 = std::chrono::steady_clock::now();
    while (!finished && !player->Stalled() && eng::Clock::Get().FrameCount() - startFrame < kMaxFrames) {
      eng::Runtime::Get().RunFrame();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();

    const double frames = static_cast<double>(eng::Clock::Get().FrameCount() - startFrame);
    state.counters["frames"] = frames;
    state.counters["ms_per_frame"] = frames > 0 ? ms / frames : 0;
    state.counters["beads"] = static_cast<double>(side) * side;
    int placed = 0;
    if (auto* game = GameMgr::Instance().GetCurrentGame<BeadColorGame>()) {
      for (auto* tile : game->Tiles()) placed += tile->hasFill ? 1 : 0;
    }
    state.counters["placed"] = placed;
    state.counters["finished"] = finished ? 1 : 0;
    if (player->Stalled()) state.SkipWithError("autoplay stalled");
    GameMgr::Instance().Close();
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Autoplay)
    ->ArgNames({"side", "render"})
    ->Args({64, 0})
    ->Args({128, 0})
    ->Args({64, 1})
    ->Args({128, 1})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->Name("Autoplay");

}  // namespace

BENCHMARK_MAIN();
