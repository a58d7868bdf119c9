// One frame's tween update with 1000 running tweens: the steady state must stay
// cheap and allocate nothing.
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/Tweens.h"

namespace {

// The getter and setter of each tween hold a reference to one element of values, so the vector
// gets its full size before the loop and must not grow afterwards: a reallocation would leave
// those references dangling.
void BM_TweenUpdateValues(benchmark::State& state) {
  auto& engine = eng::TweenEngine::Get();
  engine.Reset();
  std::vector<float> values(1000, 0.0f);
  for (auto& v : values) {
    eng::Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 2.0f).SetLoops(-1, eng::LoopType::Yoyo);
  }
  for (auto _ : state) {
    engine.Update(1.0 / 60.0, 1.0 / 60.0);
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
  // The running tweens still refer to elements of values, so the engine is reset before the vector
  // goes out of scope.
  engine.Reset();
}
BENCHMARK(BM_TweenUpdateValues);

void BM_TweenUpdateTransforms(benchmark::State& state) {
  auto& engine = eng::TweenEngine::Get();
  engine.Reset();
  std::vector<eng::SceneObject*> beads;
  for (int i = 0; i < 1000; ++i) {
    eng::SceneObject* bead = eng::SceneObject::Create("bead");
    eng::Tweens::LocalMove(bead->GetTransform(), glm::vec3(1, 2, 3), 1.5f).SetLoops(-1, eng::LoopType::Restart);
    beads.push_back(bead);
  }
  for (auto _ : state) engine.Update(1.0 / 60.0, 1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * 1000);
  // The tweens move the beads' transforms, so they are dropped before the world that holds the
  // beads is cleared.
  engine.Reset();
  eng::World::Get().Clear();
}
BENCHMARK(BM_TweenUpdateTransforms);

void BM_TweenSequences(benchmark::State& state) {
  auto& engine = eng::TweenEngine::Get();
  engine.Reset();
  std::vector<float> values(1000, 0.0f);
  for (int i = 0; i < 50; ++i) {
    eng::Sequence seq = eng::Tweens::NewSequence();
    for (int k = 0; k < 20; ++k) {
      // Gives every tween its own slot: the last one, i = 49 and k = 19, takes 49 * 20 + 19 = 999,
      // the final element of the 1000.
      float& v = values[i * 20 + k];
      seq.Append(eng::Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.1f));
    }
    seq.SetLoops(-1);
  }
  for (auto _ : state) engine.Update(1.0 / 60.0, 1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * 1000);
  engine.Reset();
}
BENCHMARK(BM_TweenSequences);

}  // namespace

BENCHMARK_MAIN();
