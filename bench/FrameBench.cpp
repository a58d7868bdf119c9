// Whole frames of a filled board (a peg tile and a placed bead per cell, the
// board scene and the play cameras around it) drawn with OpenGL off-screen in
// a 540 x 960 window: the play view of the first group, framed as play frames
// it, and the whole-board view the finish zooms out to. Reports frames per
// second (over all frames, and of the median frame, which a busy machine
// disturbs less), the main thread's time per frame, draw calls and triangles
// per frame; each view with the lighter bead and tile meshes drawn where they
// cover few pixels (far:1, as the game draws) and with the full meshes
// throughout (far:0); skips when no GL context can be made. With
// LP_NUM_THREADS=0 Mesa's software renderer shades on the main thread alone,
// so main_ms is then the whole frame's work, whatever the machine's load.
// With FRAMEBENCH_SHOTS=DIR each case's last frame is written to
// DIR/frame-<side>-<play|whole>-far<0|1>.png, to look at.
//   SDL_VIDEODRIVER=offscreen build/release/bench/bench_FrameBench
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "FrameTiming.h"
#include "app/dev/PlayDriver.h"
#include "engine/app/Runtime.h"
#include "engine/app/Window.h"
#include "engine/base/Clock.h"
#include "engine/bus/MessageBus.h"
#include "engine/render/FarVersions.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/World.h"
#include "engine/step/Step.h"
#include "engine/tween/TweenEngine.h"
#include "engine/base/ServiceRegistry.h"
#include "gameplay/board/PicutreContent.h"
#include "gameplay/board/TileProxy.h"
#include "gameplay/camera/TouchMgr.h"
#include "gameplay/picture/PictureColors.h"
#include "gameplay/data/PlayRunData.h"
#include "gameplay/scene/BoardSceneSetup.h"
#include "gameplay/scene/SceneProxy.h"

namespace {

enum class View { Play, WholeBoard };

bool OpenWindow(std::string& error) {
  if (eng::Window::Current()) return true;
  return eng::Window::OpenOffscreen(540, 960, &error);
}

// Six colours in bands, as a drawn picture has.
std::shared_ptr<eng::Texture> Picture(int side) {
  static const eng::Color32 palette[] = {{220, 40, 40, 255}, {40, 60, 220, 255},  {40, 200, 80, 255},
                                         {240, 220, 40, 255}, {30, 30, 30, 255}, {250, 250, 250, 255}};
  auto t = eng::Texture::Create(side, side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) t->SetPixel(x, y, palette[(x / 3 + y / 5) % 6]);
  }
  return t;
}

struct Board {
  int side = 0;
  std::unique_ptr<DedodiZavo::PicutreContent> content;
};

void RunFrames(int n) {
  for (int i = 0; i < n; ++i) eng::Runtime::Get().RunFrame();
}

// A fresh world with the play scene and a filled board of side x side cells,
// the camera framing the first group as play does.
std::unique_ptr<Board> BuildBoard(int side) {
  eng::RuntimeConfig config;
  config.fakeClock = true;
  config.headless = true;  // the window is already open; no audio device
  eng::Runtime::Get().Init(config);
  eng::World::Get().Clear();
  eng::StepScheduler::Get().Clear();
  eng::TweenEngine::Get().Reset();
  eng::MessageBus::Get().Clear();
  eng::ServiceRegistry::Reset();
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    eng::RenderSystem::Get().InstallRenderHook();
  }
  PlayDriver::BuildScene();

  auto board = std::make_unique<Board>();
  board->side = side;
  board->content = std::make_unique<DedodiZavo::PicutreContent>(0);
  auto& c = *board->content;
  auto texture = Picture(side);
  c.metaId = "bench" + std::to_string(side);
  c.Picture.ColorTypes = PictureColors::Palette(*texture);
  std::vector<DedodiZavo::TileProxy*> tiles;
  c.CreateNodes(texture.get(), 7.0f, tiles);
  const int mapSize = static_cast<int>(std::max(c.RU.x - c.LD.x, c.RU.z - c.LD.z)) + 1;
  BoardSceneSetup::Run().CurrentMapSize = mapSize;
  if (SceneProxy* scene = SceneProxy::Instance()) {
    scene->UpdateFloor(MapType::image, mapSize, mapSize, false, c.LD, c.RU);
  }
  TouchMgr::Instance().CamInit(static_cast<float>(mapSize), c.LD, c.RU, 0.0f);
  c.CaculateGroupBound();
  c.NodesInitState();
  c.DivideColorsInGroups();
  c.SetGroup(0, 0, nullptr);
  c.FillAll();
  bool arrived = false;
  const glm::vec3 centre = c.TileGroups.empty() ? (c.LD + c.RU) * 0.5f : c.TileGroups.front().Center;
  TouchMgr::Instance().MoveToOtherGroup(MapType::image, centre, static_cast<float>(c.Picture.Width),
                                        [&arrived] { arrived = true; });
  for (int i = 0; i < 600 && !arrived; ++i) eng::Runtime::Get().RunFrame();
  RunFrames(2);  // the shadows' blocks are applied a frame late
  return board;
}

void ZoomOutToWholeBoard(Board& board) {
  const auto& c = *board.content;
  bool done = false;
  TouchMgr::Instance().FadeOutCamera(c.LD, c.RU, [&done] { done = true; }, glm::vec3(0.0f), true, 0.0f);
  for (int i = 0; i < 600 && !done; ++i) eng::Runtime::Get().RunFrame();
  RunFrames(2);
}

void BM_Frame(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const auto view = static_cast<View>(state.range(1));
  const bool farVersions = state.range(2) != 0;
  std::string error;
  if (!OpenWindow(error)) {
    state.SkipWithError(("no OpenGL context: " + error).c_str());
    for (auto _ : state) {
    }
    return;
  }
  auto board = BuildBoard(side);
  eng::FarVersions::SetEnabled(farVersions);
  if (view == View::WholeBoard) ZoomOutToWholeBoard(*board);
  RunFrames(3);  // uploads and first-use work outside the timing
  glFinish();
  bench_frames::TimeDrawnFrames(state);
  if (const char* dir = std::getenv("FRAMEBENCH_SHOTS")) {
    const std::string path = std::string(dir) + "/frame-" + std::to_string(side) +
                             (view == View::WholeBoard ? "-whole" : "-play") + "-far" + (farVersions ? "1" : "0") + ".png";
    std::string shotError;
    if (!eng::RequestScreenshot(path, &shotError)) state.SetLabel("no screenshot: " + shotError);
  }
  state.counters["draws_per_frame"] = eng::RenderSystem::Get().LastFrameDrawCalls();
  state.counters["triangles"] = static_cast<double>(eng::RenderSystem::Get().LastFrameTriangles());
  state.counters["renderers"] = static_cast<double>(eng::RenderSystem::Get().RendererCount());
  eng::FarVersions::SetEnabled(true);
  board.reset();
  eng::World::Get().Clear();
  eng::ServiceRegistry::Reset();
}

void Cases(benchmark::internal::Benchmark* b) {
  b->ArgNames({"side", "whole_board", "far"});
  for (int far : {1, 0}) {
    for (int side : {24, 64, 128, 256}) b->Args({side, 0, far});
    for (int side : {64, 128, 256}) b->Args({side, 1, far});
  }
}
BENCHMARK(BM_Frame)->Name("Frame")->Apply(Cases)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
