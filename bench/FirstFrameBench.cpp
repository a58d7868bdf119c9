// The render pass's first frame after a big board is built (every renderer
// new: entries refreshed, filed in the grid, queued and ordered), and the
// frame after it, with the null backend: what a headless run of a 256 x 256
// board pays to draw before it can show anything.
//   build/<dir>/bench/bench_FirstFrameBench
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace {

// A peg tile and a coloured bead per cell under one camera that sees them all.
void BuildBoard(int side) {
  eng::World::Get().Clear();
  eng::RenderSystem::Get().SetBackend(nullptr);
  eng::SceneObject* cam = eng::SceneObject::Create("Main");
  cam->GetTransform().SetPosition({side * 0.5f, side * 1.1f, side * 0.5f});
  cam->GetTransform().SetEulerAngles({90, 0, 0});
  auto* camera = cam->AddComponent<eng::Camera>();
  camera->SetClipPlanes(1, 2000);
  static auto tileMaterial = std::make_shared<eng::Material>(eng::shaders::kLit, "Tile");
  static auto beadMaterial = std::make_shared<eng::Material>(eng::shaders::kLit, "Bead");
  auto tile = eng::MeshFactory::SharedPegTile();
  auto bead = eng::MeshFactory::SharedBead(eng::BeadModel::Loose, 1);
  eng::SceneObject* root = eng::SceneObject::Create("Board");
  eng::PropertyBlock block;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      eng::SceneObject* t = eng::SceneObject::Create("Tile", root);
      t->GetTransform().SetLocalPosition({float(x), 0.62f, float(y)});
      auto* tr = t->AddComponent<eng::MeshRenderer>();
      tr->SetMesh(tile);
      tr->SetMaterial(tileMaterial);
      eng::SceneObject* n = eng::SceneObject::Create("Node", root);
      n->GetTransform().SetLocalPosition({float(x), 0.89f, float(y)});
      auto* nr = n->AddComponent<eng::MeshRenderer>();
      nr->SetMesh(bead);
      nr->SetMaterial(beadMaterial);
      block.SetColor("_Color", glm::vec4((x % 255) / 255.0f, (y % 255) / 255.0f, 0.5f, 1));
      nr->SetPropertyBlock(block);
    }
  }
}

void BM_FirstFrame(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    BuildBoard(side);
    state.ResumeTiming();
    eng::RenderSystem::Get().RenderFrame();
    state.PauseTiming();
    eng::World::Get().Clear();
    state.ResumeTiming();
  }
  state.counters["renderers"] = 2.0 * side * side;
}
BENCHMARK(BM_FirstFrame)->Arg(128)->Arg(256)->ArgName("side")->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StillFrame(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  BuildBoard(side);
  eng::RenderSystem::Get().RenderFrame();
  for (auto _ : state) eng::RenderSystem::Get().RenderFrame();
  eng::World::Get().Clear();
  state.counters["renderers"] = 2.0 * side * side;
}
BENCHMARK(BM_StillFrame)->Arg(256)->ArgName("side")->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
