// Casts over a full board of tile colliders: the tweezer's sphere cast from the
// camera through the tool, and a downward ray. Run:
//   build/<dir>/bench/bench_PhysicsBench --benchmark_filter=Board
#include <array>

#include <benchmark/benchmark.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace {

// Rebuilds the whole world, so a run sees only its own side x side tiles. Boxes one unit wide
// stand one unit apart, which leaves no gaps between neighbours.
void BuildBoard(int side) {
  eng::World::Get().Clear();
  eng::SceneObject* root = eng::SceneObject::Create("Board");
  for (int z = 0; z < side; ++z) {
    for (int x = 0; x < side; ++x) {
      eng::SceneObject* tile = eng::SceneObject::Create("Tile", root);
      tile->GetTransform().SetPosition({float(x), 0.0f, float(z)});
      tile->AddComponent<eng::BoxCollider>()->SetSize({1.0f, 0.2f, 1.0f});
    }
  }
  eng::PhysicsWorld::Get().SyncTransforms();
}

void BM_BoardSphereCast(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  BuildBoard(side);
  std::array<eng::CastHit, 32> hits{};
  // For side 64 this is (32, 76.8, -12.8): high above the board and behind its z = 0 edge, so each
  // cast slants down and towards larger z.
  const glm::vec3 camera(side * 0.5f, side * 1.2f, -side * 0.2f);
  int i = 0;
  size_t found = 0;
  for (auto _ : state) {
    // 37 and 91 are odd and the sides are powers of two, so side successive casts visit each
    // column and each row once. With side 64, i = 2 gives x = 10 and z = 54.
    const glm::vec3 tool(float((i * 37) % side), 3.2f, float((i * 91) % side));
    ++i;
    found += eng::PhysicsWorld::Get().SphereCast(tool, 0.15f, glm::normalize(tool - camera), 300.0f, hits);
  }
  state.counters["hits/cast"] = benchmark::Counter(double(found) / double(std::max(i, 1)));
  eng::World::Get().Clear();
}
BENCHMARK(BM_BoardSphereCast)->Name("BoardSphereCast")->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMicrosecond);

void BM_BoardRayDown(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  BuildBoard(side);
  int i = 0;
  eng::CastHit hit;
  for (auto _ : state) {
    // Starting at height 10 with length 10, the ray ends at y = 0, the tile's own height.
    const glm::vec3 from(float((i * 37) % side) + 0.3f, 10.0f, float((i * 91) % side) + 0.3f);
    ++i;
    benchmark::DoNotOptimize(eng::PhysicsWorld::Get().Raycast(from, {0, -1, 0}, 10.0f, hit));
  }
  eng::World::Get().Clear();
}
BENCHMARK(BM_BoardRayDown)->Name("BoardRayDown")->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
