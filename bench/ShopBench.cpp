// The shop on the game's own built content (the four prop atlases, the page
// template, the turning 3D copy of the current tweezer), on the null renderer:
// from ShowView to its first drawn frame, and the frames of a page swipe on the
// tweezer tab (drag, snap, the copy turning all the while) against the 16.7 ms
// of a 60 fps frame. Needs the content the game build packs. Run (release build):
//   build/release/bench/bench_ShopBench
// (PIXOLET_BENCH_LOG=1 shows the game's log)
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "app/launch/GameManager.h"
#include "app/startup/StartupShell.h"
#include "core/config/CoreOptions.h"
#include "core/config/Global.h"
#include "engine/app/DataFolder.h"
#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "tools/testsupport/UiTestHarness.h"
#include "ui/window/ViewStackNames.h"
#include "ui/window/WindowManagerV2.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kList = "Window(Normal)/ShopView/Pages/TweezerPage/List";

struct Game {
  fs::path dir;
  std::unique_ptr<testsupport::UiTestHarness> ui;
  bool ready = false;
  ~Game() {
    ui.reset();
    if (!dir.empty()) fs::remove_all(dir);
  }
};

// The game started once per process (the main pack's start-up runs once), on
// a fresh data folder, with 27 tweezers so the tweezer tab has three pages.
Game& Started() {
  static Game game;
  static bool tried = false;
  if (tried) return game;
  tried = true;
  game.dir = fs::temp_directory_path() / ("pixolet_shop_bench_" + std::to_string(::getpid()));
  fs::remove_all(game.dir);
  std::string error;
  if (!eng::PrepareDataFolder(game.dir.string(), error)) return game;
  eng::RuntimeConfig config;
  config.fakeClock = true;
  config.dataDir = game.dir.string();
  config.contentDir = std::string(PIXOLET_BINARY_DIR) + "/app/content";
  config.logLevel = std::getenv("PIXOLET_BENCH_LOG") ? eng::LogLevel::Info : eng::LogLevel::Off;
  eng::Runtime::Get().Init(config);
  if (!ApplyCoreOptions(config, error)) return game;
  StartupShell::RegisterServices();
  StartCoreServices();
  game.ui = std::make_unique<testsupport::UiTestHarness>();
  game.ui->SetViewStackSource(ViewStackNames);
  auto& manager = GameManager::Instance();
  manager.InitGameManager();
  manager.OnStartAppLoading();
  for (int i = 0; i < 6000 && !manager.ManagersReady() && !manager.Failed(); ++i) eng::Runtime::Get().RunFrame();
  if (!manager.ManagersReady()) return game;
  ZovClient::ZovSwitcherConfig remote = Global::RemoteConfig();
  std::string ids;
  for (int i = 1; i <= 27; ++i) ids += (ids.empty() ? "" : ",") + std::to_string(i);
  remote.tweezerIdArr = ids;
  Global::SetRemoteConfig(remote);
  WindowManagerV2::SetDesignResolution(testsupport::UiTestHarness::kDesignResolution);
  game.ready = true;
  return game;
}

eng::SceneObject* OpenShop() {
  return WindowManagerV2::ShowView("ShopView", WindowManagerV2::NormalWindowDistance, false, false, false, 0, {});
}

void CloseShop() {
  WindowManagerV2::CloseAllViews(WindowManagerV2::NormalWindowDistance);
  eng::Runtime::Get().RunFrame();
}

void BM_OpenShop(benchmark::State& state) {
  Game& game = Started();
  if (!game.ready) {
    state.SkipWithError("the main content pack did not start (build the game first)");
    return;
  }
  for (auto _ : state) {
    eng::SceneObject* shop = OpenShop();
    eng::Runtime::Get().RunFrame();  // laid out and drawn, the copy on its stage
    state.PauseTiming();
    if (!shop) {
      state.SkipWithError("ShopView did not open");
      break;
    }
    CloseShop();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenShop)->Unit(benchmark::kMillisecond)->Name("Open/ShopView_to_first_frame");

// One swipe to the next page and one back, each followed by the snap; reports
// the time per frame over all of them.
void BM_PageSwipe(benchmark::State& state) {
  Game& game = Started();
  if (!game.ready) {
    state.SkipWithError("the main content pack did not start (build the game first)");
    return;
  }
  if (!OpenShop()) {
    state.SkipWithError("ShopView did not open");
    return;
  }
  game.ui->Frames(3);
  constexpr int kDragSteps = 8, kSettleFrames = 40;
  double ms = 0.0, frames = 0.0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (float dx : {-500.0f, 500.0f}) {
      if (!game.ui->Drag(kList, dx, 0.0f, kDragSteps)) {
        state.SkipWithError(game.ui->LastError().c_str());
        break;
      }
      game.ui->Frames(kSettleFrames);
      frames += kDragSteps + 2 + kSettleFrames;
    }
    ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["ms_per_frame"] = frames > 0 ? ms / frames : 0.0;
  state.counters["frames"] = frames;
  CloseShop();
}
BENCHMARK(BM_PageSwipe)->Unit(benchmark::kMillisecond)->Name("ShopView/page_swipe_with_turning_copy");

}  // namespace

BENCHMARK_MAIN();
