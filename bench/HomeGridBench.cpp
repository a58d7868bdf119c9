// The home screen's grid of the whole catalogue dragged down to its end and back
// up, frame by frame, drawn with the OpenGL backend off-screen on a 1242 x 2208
// screen: cold (every image decoded from the disk cache as its cell shows) and
// warm (the images in memory). Counters: mean, p95 and worst frame in ms, and
// the interface's fill: the area of every triangle drawn, in screens a frame
// (what a software rasteriser pays for, whatever else the machine runs). And
// the home screen from ShowView to its first drawn frame. And each tab (Home,
// Daily, My work) while its list scrolls: frame times, fill, the interface's
// draw calls and what the board scene's cameras still draw under the screen.
// The board scene stands as the game builds it before home. Skips when no GL
// context can be made.
//   SDL_VIDEODRIVER=offscreen build/<dir>/bench/bench_HomeGridBench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/launch/HomeEntry.h"
#include "core/bundles/Assets.h"
#include "core/config/Env.h"
#include "core/config/Global.h"
#include "core/image/AsyncImageDownload.h"
#include "core/resources/SourceManager.h"
#include "core/settings/LocalSetting.h"
#include "engine/app/Runtime.h"
#include "engine/app/Window.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/assets/BundleFile.h"
#include "engine/assets/BundleManifest.h"
#include "engine/assets/PngCodec.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/step/Step.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiKit.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Toggle.h"
#include "gameplay/camera/CamMgr.h"
#include "gameplay/camera/TouchMgr.h"
#include "gameplay/data/DataManager.h"
#include "gameplay/data/GameAssetRecord.h"
#include "gameplay/play/PlaySceneTools.h"
#include "gameplay/scene/BoardSceneSetup.h"
#include "ui/UiComponents.h"
#include "ui/home/MainMenuView.h"
#include "ui/window/WindowManagerV2.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = PIXOLET_SOURCE_DIR;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct World {
  fs::path dir;
  bool ok = false;
};

// A content store holding the home screen's templates, the built-in catalogue,
// and every picture's images in the disk cache.
World& Setup() {
  static World world;
  static bool done = false;
  if (done) return world;
  done = true;
  eng::SetLogLevel(eng::LogLevel::Off);
  std::string error;
  if (!eng::Window::OpenOffscreen(1242, 2208, &error)) return world;
  world.dir = fs::temp_directory_path() / ("pixolet_homebench_" + std::to_string(::getpid()));
  fs::remove_all(world.dir);
  fs::create_directories(world.dir / "mainshell/main/prefab");
  eng::Clock::Get().UseFakeClock(true);
  if (!eng::KeyValueStore::Get().Open((world.dir / "settings.db").string())) return world;
  Env::SetFolders(world.dir.string(), (world.dir / "content").string());
  Assets::Reset();
  SourceManager::ResetForTests();
  UiComponents::RegisterAll();
  eng::kit::Register();
  eng::UiSystem::Get().Install();
  eng::UiEventSystem::Get().Install();
  eng::RenderSystem::Get().InstallRenderHook();
  WindowManagerV2::SetDesignResolution({1242, 2208});

  eng::BundleWriter views;
  std::string map = "mainshell/main/prefab/view.bundle:\n";
  for (const char* name : {"MainMenuView", "category", "HomeItemView", "TextView", "DailyItemView", "plateform", "BG"}) {
    views.Add(std::string(name) + ".prefab", eng::AssetKind::Template,
              ReadText(kSource / "content/mainshell/Main/Prefab/View" / (std::string(name) + ".prefab")));
    map += "\tAssets/OutResources/Main/Prefab/View/" + std::string(name) + ".prefab\n";
  }
  eng::BundleManifest manifest;
  manifest.Add("mainshell/main/prefab/view.bundle", {});
  if (!views.WriteFile((world.dir / "mainshell/main/prefab/view.bundle").string())) return world;
  eng::BundleWriter platform;
  platform.Add(eng::BundleManifest::kObjectName, eng::AssetKind::Manifest, manifest.ToJson());
  if (!platform.WriteFile((world.dir / "bundles").string())) return world;
  eng::BundleWriter assetMap;
  assetMap.Add("Manifest.txt", eng::AssetKind::Text, map);
  if (!assetMap.WriteFile((world.dir / "mainshell/manifest.bundle").string())) return world;
  SourceManager::Instance().InitSourceManager();

  eng::BuiltinResources::SetRoot((kSource / "content/catalogue").string());
  auto& data = DataManager::Instance();
  data.useLocalConfig = true;
  data.InitDataManager();
  data.LoadLocalConfigIfRemoteFailed(false);
  // The CDN's images, as a warm disk cache has them.
  auto& images = AsyncImageDownload::Instance();
  auto cache = [&images](const std::string& url, const fs::path& file) {
    const std::string bytes = ReadText(file);
    std::string why;
    auto texture = eng::PngCodec::DecodeTexture(std::vector<uint8_t>(bytes.begin(), bytes.end()), &why);
    if (texture) images.SaveLocalImage(url, *texture);
  };
  for (const auto& p : data.AllGameAssets()) {
    const std::string f = p->previewURL.substr(p->previewURL.find_last_of('/') + 1);
    cache(p->previewURL, kSource / "content/cdn/preview" / f);
    cache(p->iconURL, kSource / "content/cdn/icon" / f);
    cache(p->imageURL, kSource / "content/cdn/img" / f);
  }
  HomeEntry::BuildBoardScene();  // the board scene and its cameras, as under home
  world.ok = !data.AllGameAssets().empty();
  return world;
}

// Screens' worth of interface triangles drawn this frame: their areas in each
// root canvas's space over that canvas's own area.
double UiFillScreens() {
  double screens = 0;
  for (const eng::UiLayer* layer : eng::UiSystem::Get().LayersInDrawOrder()) {
    const eng::Canvas* canvas = layer->canvas.Get();
    const eng::UiRect* rect = canvas ? canvas->Object().GetComponent<eng::UiRect>() : nullptr;
    const double whole = rect ? static_cast<double>(rect->Size().x) * rect->Size().y : 0.0;
    if (whole <= 0) continue;
    double area = 0;
    for (const eng::UiBatch& batch : layer->list.Batches()) {
      if (!batch.mesh) continue;
      const auto& v = batch.mesh->Vertices();
      for (size_t sub = 0; sub < batch.mesh->SubmeshCount(); ++sub) {
        const auto& idx = batch.mesh->Indices(sub);
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
          const glm::vec2 a(v[idx[i]]), b(v[idx[i + 1]]), c(v[idx[i + 2]]);
          area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
        }
      }
    }
    screens += area / whole;
  }
  return screens;
}

// Screen cameras drawn this frame (the interface draws after them, on its own).
int SceneCamerasDrawn() {
  int n = 0;
  for (const eng::Camera* camera : eng::Camera::AllEnabled()) n += camera->Target() ? 0 : 1;
  return n;
}

struct Frames {
  std::vector<double> ms;
  std::vector<double> fill;
  std::vector<double> uiDraws, sceneDraws, cameras;
  void Sample() {
    fill.push_back(UiFillScreens());
    uiDraws.push_back(eng::UiSystem::Get().Stats().drawCalls);
    sceneDraws.push_back(eng::RenderSystem::Get().LastFrameDrawCalls());
    cameras.push_back(SceneCamerasDrawn());
  }
  static double Mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
  }
  void Report(benchmark::State& state, const std::string& prefix = "") const {
    if (ms.empty()) return;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double v : ms) sum += v;
    state.counters[prefix + "mean_ms"] = sum / static_cast<double>(ms.size());
    state.counters[prefix + "p95_ms"] = sorted[static_cast<size_t>(0.95 * static_cast<double>(sorted.size() - 1))];
    state.counters[prefix + "worst_ms"] = sorted.back();
    state.counters[prefix + "frames"] = static_cast<double>(ms.size());
    state.counters[prefix + "over_16_7ms"] = static_cast<double>(std::count_if(ms.begin(), ms.end(), [](double v) { return v > 16.7; }));
    if (!fill.empty()) state.counters[prefix + "ui_fill_screens"] = Mean(fill);
    if (!uiDraws.empty()) state.counters[prefix + "ui_draws"] = Mean(uiDraws);
    if (!sceneDraws.empty()) state.counters[prefix + "scene_draws"] = Mean(sceneDraws);
    if (!cameras.empty()) state.counters[prefix + "scene_cameras"] = Mean(cameras);
  }
};

double TimedFrame() {
  const auto t0 = std::chrono::steady_clock::now();
  eng::Runtime::Get().RunFrame();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Down to the end and back up at 60 units a frame (a brisk finger).
void Drag(MainMenuView& home, Frames& frames) {
  eng::RecyclingGridView* grid = home.HomeGameListView.Get();
  const float step = 60.0f;
  for (int dir : {1, -1}) {
    for (int i = 0; i < 2000; ++i) {
      const glm::vec2 before = grid->ContentPosition();
      grid->SetContentPosition(before + glm::vec2(0, step * static_cast<float>(dir)));
      frames.ms.push_back(TimedFrame());
      frames.Sample();
      if (grid->ContentPosition() == before) break;
    }
  }
}

MainMenuView* OpenHome() {
  WindowManagerV2::CloseAllViews(5);
  eng::Runtime::Get().RunFrame();
  eng::SceneObject* view = WindowManagerV2::ShowView(MainMenuView::kViewName, {});
  return view ? view->GetComponent<MainMenuView>() : nullptr;
}

// The home screen opened afresh and left 30 frames to settle; nothing (and the
// benchmark skipped) when it does not open.
MainMenuView* OpenSettledHome(benchmark::State& state) {
  MainMenuView* home = OpenHome();
  if (!home) {
    state.SkipWithError("the home screen did not open");
    return nullptr;
  }
  for (int i = 0; i < 30; ++i) eng::Runtime::Get().RunFrame();
  return home;
}

// Cold: the first drag of the process, every image decoded from the disk cache
// as its cell comes into sight; warm: the same drag again, the images in memory.
void BM_HomeGridDrag(benchmark::State& state) {
  World& world = Setup();
  if (!world.ok) {
    state.SkipWithError("no GL context or content");
    return;
  }
  Frames cold, warm;
  for (auto _ : state) {
    MainMenuView* home = OpenSettledHome(state);
    if (!home) return;
    Drag(*home, cold);
    Drag(*home, warm);
  }
  cold.Report(state, "cold_");
  warm.Report(state, "warm_");
}

void BM_HomeFirstFrame(benchmark::State& state) {
  World& world = Setup();
  if (!world.ok) {
    state.SkipWithError("no GL context or content");
    return;
  }
  Frames frames;
  for (auto _ : state) {
    WindowManagerV2::CloseAllViews(5);
    eng::Runtime::Get().RunFrame();
    const auto t0 = std::chrono::steady_clock::now();
    WindowManagerV2::ShowView(MainMenuView::kViewName, {});
    eng::Runtime::Get().RunFrame();
    frames.ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  frames.Report(state);
}

void SetDailyModule(bool on) {
  ZovClient::ZovSwitcherConfig config = Global::RemoteConfig();
  config.showDailyModule = on;
  Global::SetRemoteConfig(config);
}

// A tab chosen by its toggle (the four-tab bar), then its list scrolled down
// and back up at 20 units a frame, at most 120 frames each way.
void BM_HomeTab(benchmark::State& state) {
  World& world = Setup();
  if (!world.ok) {
    state.SkipWithError("no GL context or content");
    return;
  }
  const int tab = static_cast<int>(state.range(0));
  SetDailyModule(true);
  Frames frames;
  for (auto _ : state) {
    MainMenuView* home = OpenSettledHome(state);
    if (!home) return;
    eng::Toggle* toggle = tab == 0 ? home->HomeToggle1.Get() : tab == 1 ? home->DailyToggle1.Get() : home->MyWorkToggle1.Get();
    eng::ScrollView* list = tab == 0   ? static_cast<eng::ScrollView*>(home->HomeGameListView.Get())
                            : tab == 1 ? static_cast<eng::ScrollView*>(home->DailyList.Get())
                                       : static_cast<eng::ScrollView*>(home->ListView.Get());
    if (!toggle || !list) {
      state.SkipWithError("the tab or its list is missing");
      return;
    }
    toggle->SetIsOn(true);
    for (int i = 0; i < 30; ++i) eng::Runtime::Get().RunFrame();
    for (int dir : {1, -1}) {
      for (int i = 0; i < 120; ++i) {
        list->SetContentPosition(list->ContentPosition() + glm::vec2(0, 20.0f * static_cast<float>(dir)));
        frames.ms.push_back(TimedFrame());
        frames.Sample();
      }
    }
  }
  SetDailyModule(false);
  frames.Report(state);
}

BENCHMARK(BM_HomeGridDrag)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HomeFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_HomeTab)->ArgName("tab")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
