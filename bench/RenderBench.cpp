// Frame time of a full 128 x 128 board (a peg tile and a bead per cell) drawn
// with the OpenGL backend off-screen, once through one renderer per object and
// once through instanced command buffers. Skips when no GL context can be made.
//   SDL_VIDEODRIVER=offscreen build/<dir>/bench/bench_RenderBench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/app/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlBackend.h"
#include "engine/render/InstanceSet.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace {

constexpr int kSide = 128;

// One scene held in two forms: the renderers of the scene objects, and instance sets with the same
// transforms. UseInstancing chooses which is drawn. The renderer and camera pointers belong to
// objects in the World, so clearing the World leaves them dangling.
struct Board {
  std::vector<eng::MeshRenderer*> renderers;
  eng::InstanceSet tiles, beads;
  std::shared_ptr<eng::Material> tileMaterial, beadMaterial;
  eng::Camera* camera = nullptr;
};

bool OpenWindow(std::string& error) { return eng::Window::OpenOffscreen(540, 960, &error) != nullptr; }

// Expects a fresh Board, since it appends to the lists without emptying them. The World is cleared
// first so that nothing else adds to the frame time.
void BuildBoard(Board& b) {
  eng::World::Get().Clear();
  eng::SceneObject* cam = eng::SceneObject::Create("Main");
  // Above the middle of the board at (64, 140.8, 64), looking straight down. Tiles and beads lie
  // about 140 units away, well inside the clip range of 1 to 500.
  cam->GetTransform().SetPosition({kSide * 0.5f, kSide * 1.1f, kSide * 0.5f});
  cam->GetTransform().SetEulerAngles({90, 0, 0});
  b.camera = cam->AddComponent<eng::Camera>();
  b.camera->SetClipPlanes(1, 500);
  b.tileMaterial = std::make_shared<eng::Material>(eng::shaders::kLit, "Tile");
  b.tileMaterial->SetColor({0.85f, 0.85f, 0.9f, 1});
  b.beadMaterial = std::make_shared<eng::Material>(eng::shaders::kLit, "Bead");
  auto tile = eng::MeshFactory::SharedPegTile();
  auto bead = eng::MeshFactory::SharedBead(eng::BeadModel::Loose, 1);  // big boards use level 1
  eng::PropertyBlock block;
  const glm::vec3 upright(-90, 0, 0);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      // Cell (10, 20) gives 115/255, 40/255 and 75/255. Neither 37 nor 53 shares a factor with 255
      // and the side is below 255, so red differs in each column and green in each row: no two
      // beads have the same colour, and instancing cannot gain from repeated ones.
      const glm::vec4 color((x * 37 % 255) / 255.0f, (y * 53 % 255) / 255.0f, ((x + y) * 11 % 255) / 255.0f, 1);
      eng::SceneObject* t = eng::SceneObject::Create("Tile");
      t->GetTransform().SetPosition({float(x), 0.62f, float(y)});
      t->GetTransform().SetEulerAngles(upright);
      auto* tr = t->AddComponent<eng::MeshRenderer>();
      tr->SetMesh(tile);
      tr->SetMaterial(b.tileMaterial);
      eng::SceneObject* n = eng::SceneObject::Create("Node");
      n->GetTransform().SetPosition({float(x), 0.89f, float(y)});
      n->GetTransform().SetEulerAngles(upright);
      n->GetTransform().SetLocalScale(glm::vec3(eng::MeshFactory::kBeadDrawScale));  // one cell, as on the board
      auto* nr = n->AddComponent<eng::MeshRenderer>();
      nr->SetMesh(bead);
      nr->SetMaterial(b.beadMaterial);
      block.SetColor("_Color", color);
      block.SetFloat("_Glossiness", 1.0f);
      nr->SetPropertyBlock(block);
      b.renderers.push_back(tr);
      b.renderers.push_back(nr);
      // The matrices are read after position, rotation and scale are set, so the instanced board
      // matches the objects. Tiles carry no properties of their own, while each bead brings its
      // colour.
      b.tiles.Add({t->GetTransform().LocalToWorld(), true, {}, {}});
      b.beads.Add({n->GetTransform().LocalToWorld(), true, {{"_Color", color}}, {}});
    }
  }
}

// Keeps exactly one form visible: renderers are enabled only when instancing is off. The old
// command buffers are removed before anything is recorded, otherwise repeated calls would stack up
// and draw the board several times.
void UseInstancing(Board& b, bool on) {
  for (auto* r : b.renderers) r->SetEnabled(!on);
  b.camera->RemoveAllCommandBuffers();
  if (!on) return;
  auto record = [&](eng::InstanceSet& set, std::shared_ptr<const eng::Mesh> mesh,
                    const std::shared_ptr<eng::Material>& material) {
    int n = 0;
    // Each batch gets a command buffer of its own, named by its index within the set.
    for (const auto& batch : set.BuildBatches()) {
      auto buffer = std::make_shared<eng::CommandBuffer>(std::to_string(n++));
      buffer->DrawMeshInstanced(mesh, 0, material, 0, batch.matrices.data(), int(batch.matrices.size()),
                                &batch.block);
      b.camera->AddCommandBuffer(eng::CameraEvent::AfterOpaque, buffer);
    }
  };
  // Meshes and bead detail level must stay the same as in BuildBoard, or the two modes would no
  // longer draw the same geometry and their times could not be compared.
  record(b.tiles, eng::MeshFactory::SharedPegTile(), b.tileMaterial);
  record(b.beads, eng::MeshFactory::SharedBead(eng::BeadModel::Loose, 1), b.beadMaterial);
}

// Argument 0 draws one renderer per object, 1 draws through instancing. The window is opened by
// whichever case runs first and stays open for the other.
void BM_RenderBoard128(benchmark::State& state) {
  const bool instanced = state.range(0) != 0;
  std::string error;
  if (!eng::Window::Current() && !OpenWindow(error)) {
    state.SkipWithError(("no OpenGL context: " + error).c_str());
    for (auto _ : state) {
    }
    return;
  }
  // Kept for the life of the process, so 32768 objects are created once and both cases measure the
  // same board.
  static Board* board = nullptr;
  if (!board) {
    board = new Board();
    BuildBoard(*board);
  }
  UseInstancing(*board, instanced);
  eng::RenderSystem::Get().RenderFrame();  // uploads happen here, not in the timing
  for (auto _ : state) {
    eng::RenderSystem::Get().RenderFrame();
  }
  // Taken from the last frame alone, which stands for them all because nothing in the scene
  // changes between frames.
  state.counters["draw_calls"] = eng::RenderSystem::Get().LastFrameDrawCalls();
  state.counters["objects"] = kSide * kSide * 2;
}
BENCHMARK(BM_RenderBoard128)->Arg(0)->Arg(1)->ArgName("instanced")->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
