// Frame time of a full 128 x 128 board built by the board code (a peg tile and
// a placed bead per cell, the board scene around it) drawn with the OpenGL
// backend off-screen: once through each object's own renderer, once through
// the "Tile" and "Node" draw agents' instanced command buffers. Skips when no
// GL context can be made.
//   SDL_VIDEODRIVER=offscreen build/<dir>/bench/bench_BoardDrawBench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Runtime.h"
#include "engine/app/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/DetailLevels.h"
#include "engine/render/Layers.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneObject.h"
#include "gameplay/board/NodeProxy.h"
#include "gameplay/board/PicutreContent.h"
#include "gameplay/board/TileProxy.h"
#include "gameplay/picture/PictureColors.h"
#include "gameplay/data/PlayRunData.h"
#include "gameplay/scene/BoardSceneSetup.h"
#include "gameplay/scene/CommandBufferManager.h"
#include "gameplay/scene/SceneProxy.h"

namespace {

constexpr int kSide = 128;

// Owns only the board content. The agents were moved into CommandBufferManager and the camera
// belongs to its scene object, so these raw pointers hold only while those owners keep them.
struct Board {
  std::unique_ptr<DedodiZavo::PicutreContent> content;
  std::vector<eng::MeshRenderer*> renderers;  // every tile and bead renderer drawn
  CommandBufferAgent* tiles = nullptr;
  CommandBufferAgent* nodes = nullptr;
  eng::Camera* camera = nullptr;
};

bool OpenWindow(std::string& error) {
  const eng::WindowConfig defaults;
  return eng::Window::OpenOffscreen(defaults.width, defaults.height, &error) != nullptr;
}

// Builds the content first, then the camera and agents, runs one frame, and only then collects
// renderers and transforms. The caller keeps the result for the life of the process.
Board* BuildBoard() {
  auto* board = new Board();
  SceneProxy* scene = BoardSceneSetup::Install();
  PlayRunData& run = BoardSceneSetup::Run();

  auto texture = eng::Texture::Create(kSide, kSide);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      // The pattern repeats every 8 cells each way, giving 64 opaque colours. Cell (1, 1) has 37 %
      // 8 * 32 = 160 red, 53 % 8 * 32 = 160 green and 2 % 4 * 64 = 128 blue. The largest value is
      // 7 * 32 = 224, so the byte casts lose nothing.
      texture->SetPixel(x, y, {uint8_t(x * 37 % 8 * 32), uint8_t(y * 53 % 8 * 32), uint8_t((x + y) % 4 * 64), 255});
    }
  }
  board->content = std::make_unique<DedodiZavo::PicutreContent>(0);
  auto& c = *board->content;
  c.metaId = "bench";
  c.Picture.ColorTypes = PictureColors::Palette(*texture);
  std::vector<DedodiZavo::TileProxy*> tiles;
  c.CreateNodes(texture.get(), eng::MeshFactory::kBeadDrawScale, tiles);  // as in play
  c.CaculateGroupBound();
  c.NodesInitState();
  c.DivideColorsInGroups();
  c.SetGroup(0, 0, nullptr);
  // Beads have to be placed before the collecting loop below, which reads each tile's bead.
  c.FillAll();
  run.CurrentMapSize = kSide;
  scene->UpdateFloor(MapType::image, kSide, 0, 0, c.LD, c.RU);

  auto* camObj = eng::SceneObject::Create("Main Camera");
  board->camera = camObj->AddComponent<eng::Camera>();
  board->camera->SetAsMain();
  board->camera->SetCullingMask(eng::LayerMask::AllBut({SceneProxy::kCaptureLayer}));
  // Sits over (64, 64) at height 204.8, pitched to look straight down; the clip range of 1 to 500
  // covers that distance.
  camObj->GetTransform().SetPosition({kSide * 0.5f, kSide * 1.6f, kSide * 0.5f});
  camObj->GetTransform().SetEulerAngles({90, 0, 0});
  board->camera->SetClipPlanes(1, 500);

  // The agents draw what the renderers draw: one tile mesh, one bead mesh.
  auto& agents = CommandBufferManager::Instance();
  auto tileMaterial = std::make_shared<eng::Material>(eng::shaders::kLit, "Tile");
  auto beadMaterial = std::make_shared<eng::Material>(eng::shaders::kLit, "Bead");
  // The manager takes ownership of the agent, and the returned reference is kept so that
  // transforms can be added later.
  board->tiles = &agents.AddAgent(std::make_unique<CommandBufferAgent>(
      CommandBufferManager::kTileAgent, eng::MeshFactory::SharedPegTile(), tileMaterial));
  board->nodes = &agents.AddAgent(std::make_unique<CommandBufferAgent>(
      CommandBufferManager::kNodeAgent, eng::MeshFactory::SharedBead(eng::BeadModel::Fused, 1), beadMaterial));
  agents.Init();
  eng::Runtime::Get().RunFrame();  // starts, applies the shadows' blocks
  for (DedodiZavo::TileProxy* tile : c.Tiles) {
    if (tile->MeshRenderer) {
      board->renderers.push_back(tile->MeshRenderer);
      // The matrix is taken once, here, so a tile moved afterwards would still be drawn by the
      // agent at its old place.
      board->tiles->AddTransform({tile->GetTransform().LocalToWorld(), true, {}, {}});
    }
    if (DedodiZavo::NodeProxy* bead = tile->DominoNodeProxy) {
      std::vector<eng::MeshRenderer*> parts;
      // A bead may have several renderers among its children. All are recorded so they can be
      // switched together, while the agent gets a single instance per bead, coloured through its
      // own "_Color" value.
      bead->Object().GetComponentsInChildren<eng::MeshRenderer>(parts, false);
      for (auto* r : parts) board->renderers.push_back(r);
      board->nodes->AddTransform({bead->GetTransform().LocalToWorld(), true, {{"_Color", bead->Color}}, {}});
    }
  }
  return board;
}

// Keeps exactly one drawing path active. Turning instancing on disables the collected renderers
// before the agents' buffers are rebuilt; turning it off enables them and clears the buffers.
// Doing only half would draw the board twice or not at all.
void UseInstancing(Board& b, bool on) {
  for (auto* r : b.renderers) r->SetEnabled(!on);
  if (on) {
    b.tiles->ForceUpdate();
    b.nodes->ForceUpdate();
    CommandBufferManager::Instance().RebuildAll();
  } else {
    CommandBufferManager::Instance().Clear();
  }
}

void BM_BoardDraw128(benchmark::State& state) {
  const bool instanced = state.range(0) != 0;
  std::string error;
  // A window left open by the earlier run is reused, so only the first run has to create the
  // context.
  if (!eng::Window::Current() && !OpenWindow(error)) {
    state.SkipWithError(("no OpenGL context: " + error).c_str());
    // After SkipWithError this loop ends without running an iteration; it is here because the
    // library expects the state to be iterated.
    for (auto _ : state) {
    }
    return;
  }
  // Built on the first run that has a context and shared by both, so the two modes are timed on
  // the same board. Each run must therefore set its drawing mode itself.
  static Board* board = BuildBoard();
  UseInstancing(*board, instanced);
  eng::RenderSystem::Get().RenderFrame();  // uploads outside the timing
  for (auto _ : state) eng::RenderSystem::Get().RenderFrame();
  // Taken from the last timed frame alone, not summed over the iterations.
  state.counters["draw_calls"] = eng::RenderSystem::Get().LastFrameDrawCalls();
  state.counters["tiles"] = static_cast<double>(board->content->Tiles.size());
  state.counters["renderers"] = static_cast<double>(board->renderers.size());
}
// Argument 0 times the objects' own renderers and 1 the agents, in that order.
BENCHMARK(BM_BoardDraw128)->Arg(0)->Arg(1)->ArgName("instanced")->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
