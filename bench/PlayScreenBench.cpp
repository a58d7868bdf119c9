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

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A content store whose view bundle holds the kit's play-screen templates.
fs::path Prepare() {
  const fs::path dir = fs::temp_directory_path() / ("pixolet_play_bench_" + std::to_string(::getpid()));
  fs::create_directories(dir / "mainshell/main/prefab");
  eng::RuntimeConfig config;
  config.fakeClock = true;
  config.dataDir = dir.string();
  eng::Runtime::Get().Init(config);
  Env::SetFolders(dir.string(), (dir / "content").string());
  const std::string bundle = "mainshell/main/prefab/view.bundle";
  eng::BundleWriter writer;
  std::string map = bundle + ":\n";
  for (const char* name : {"GameView", "ColorToggle", "FinishView", "UnlockPropView", "MaskView"}) {
    writer.Add(std::string(name) + ".prefab", eng::AssetKind::Template,
               ReadText(fs::path(PIXOLET_SOURCE_DIR) / "content/mainshell/Main/Prefab/View" / (std::string(name) + ".prefab")));
    map += std::string("\tAssets/OutResources/Main/Prefab/View/") + name + ".prefab\n";
  }
  writer.WriteFile((dir / bundle).string());
  eng::BundleManifest manifest;
  manifest.Add(bundle, {});
  eng::BundleWriter platform;
  platform.Add(eng::BundleManifest::kObjectName, eng::AssetKind::Manifest, manifest.ToJson());
  platform.WriteFile((dir / "bundles").string());
  eng::BundleWriter assetMap;
  assetMap.Add("Manifest.txt", eng::AssetKind::Text, map);
  assetMap.WriteFile((dir / "mainshell/manifest.bundle").string());
  Assets::Reset();
  SourceManager::ResetForTests();
  SourceManager::Instance().InitSourceManager();
  UiComponents::RegisterAll();
  eng::RenderSystem::Get().SetScreenSize({1242, 2208});
  WindowManagerV2::SetDesignResolution({1242, 2208});
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    eng::UiSystem::Get().Install();
    eng::Input::Get().Install();
    eng::UiEventSystem::Get().Install();
    eng::PhysicsWorld::Get().InstallFrameHook();
  }
  return dir;
}

void RefreshToggle(int colours) {
  std::vector<ProtobufData::PColor> palette;
  DedodiZavo::ColorTileRefs refs;
  for (int i = 0; i < colours; ++i) {
    palette.push_back({i / 12.0f, 0.5f, 1.0f - i / 12.0f, 1.0f});
    refs[i] = std::vector<eng::Ref<DedodiZavo::TileProxy>>(5);
  }
  eng::MessageBus::Get().Send<std::vector<ProtobufData::PColor>, DedodiZavo::ColorTileRefs>("RefreshToggle", palette, refs);
}

void BM_OpenGameView(benchmark::State& state) {
  const fs::path dir = Prepare();
  for (auto _ : state) {
    WindowManagerV2::ShowView("GameView", {false, std::string(), false});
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
  fs::remove_all(dir);
}
BENCHMARK(BM_OpenFinishView)->Unit(benchmark::kMillisecond)->Name("Open/FinishView");

std::shared_ptr<eng::Texture> Picture(int side) {
  auto t = std::make_shared<eng::Texture>(side, side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      t->SetPixel(x, y, ((x / 3 + y / 5) % 2) ? eng::Color32{220, 40, 40, 255} : eng::Color32{40, 60, 220, 255});
    }
  }
  return t;
}

// Frames of autoplay of a 64 x 64 board with the play screen over it, to the finish screen.
void BM_BoardUnderGameView(benchmark::State& state) {
  const fs::path dir = Prepare();
  for (auto _ : state) {
    PlayDriver::BuildScene();
    static WindowPlayViews views;
    eng::ServiceRegistry::Register<IPlayViews>(&views);
    auto texture = Picture(64);
    BeadColorGame::SetPictureSources([texture](const GameAssetInfo&) { return texture; }, nullptr);
    bool finished = false;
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
    while (!finished && !player->Stalled() && eng::Clock::Get().FrameCount() - start < 200000) {
      eng::Runtime::Get().RunFrame();
    }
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
BENCHMARK(BM_BoardUnderGameView)->Unit(benchmark::kSecond)->Iterations(1)->Name("Board64/under_GameView");

}  // namespace

BENCHMARK_MAIN();
