// Board construction from generated bitmaps of 32² to 256² cells: time per board
// and the allocations it makes (counted by the global operators new below).
// Tiles and beads come from a pool that is warmed up first, as in the game.
// BoardMemory builds a 256² board from a cold pool with every bead placed, of
// a few colours and of one colour per cell: its peak, the bytes a cell keeps and
// the allocations made per cell (its pieces carry the planar shadow the game
// gives them).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/base/Clock.h"
#include "engine/scene/World.h"
#include "engine/base/ServiceRegistry.h"
#include "gameplay/ports/IBoardPool.h"
#include "gameplay/board/NodeProxy.h"
#include "gameplay/board/PicutreContent.h"
#include "gameplay/board/ProceduralBoardPool.h"
#include "gameplay/board/TileProxy.h"
#include "gameplay/picture/PictureColors.h"
#include "gameplay/scene/PlanarShadow.h"

namespace {
std::atomic<long long> gAllocs{0};
std::atomic<long long> gLive{0};
std::atomic<long long> gPeak{0};

void Count(size_t n) {
  gAllocs.fetch_add(1, std::memory_order_relaxed);
  long long live = gLive.fetch_add(static_cast<long long>(n), std::memory_order_relaxed) + static_cast<long long>(n);
  long long peak = gPeak.load(std::memory_order_relaxed);
  while (live > peak && !gPeak.compare_exchange_weak(peak, live)) {
  }
}
}  // namespace

// Sizes are kept in a header word so that delete can count the bytes back.
void* operator new(size_t n) {
  void* p = std::malloc(n + 16);
  if (!p) throw std::bad_alloc();
  *static_cast<size_t*>(p) = n;
  Count(n);
  return static_cast<char*>(p) + 16;
}
void operator delete(void* p) noexcept {
  if (!p) return;
  char* base = static_cast<char*>(p) - 16;
  gLive.fetch_sub(static_cast<long long>(*reinterpret_cast<size_t*>(base)), std::memory_order_relaxed);
  std::free(base);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void* operator new[](size_t n) { return operator new(n); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }
// Aligned ones too (the scene's chunk pools take their chunks so), a header of
// the alignment's size in front.
void* operator new(size_t n, std::align_val_t al) {
  const size_t a = std::max<size_t>(16, static_cast<size_t>(al));
  void* p = std::aligned_alloc(a, (n + a + a - 1) / a * a);
  if (!p) throw std::bad_alloc();
  *static_cast<size_t*>(p) = n;
  *(static_cast<size_t*>(p) + 1) = a;
  Count(n);
  return static_cast<char*>(p) + a;
}
void operator delete(void* p, std::align_val_t al) noexcept {
  if (!p) return;
  const size_t a = std::max<size_t>(16, static_cast<size_t>(al));
  char* base = static_cast<char*>(p) - a;
  gLive.fetch_sub(static_cast<long long>(*reinterpret_cast<size_t*>(base)), std::memory_order_relaxed);
  std::free(base);
}
void operator delete(void* p, size_t, std::align_val_t al) noexcept { operator delete(p, al); }
void* operator new[](size_t n, std::align_val_t al) { return operator new(n, al); }
void operator delete[](void* p, std::align_val_t al) noexcept { operator delete(p, al); }
void operator delete[](void* p, size_t, std::align_val_t al) noexcept { operator delete(p, al); }

namespace {

// Seven colours and some transparent cells; or (many) a colour of its own per cell.
std::shared_ptr<eng::Texture> Generated(int side, bool many = false) {
  auto tex = eng::Texture::Create(side, side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      if (many) {
        tex->SetPixel(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>((x ^ y) * 7), 255});
        continue;
      }
      const int k = (x / 4 + y / 4) % 7;
      const uint8_t a = (x + y) % 13 == 0 ? 0 : 255;
      tex->SetPixel(x, y, {static_cast<uint8_t>(30 * k), static_cast<uint8_t>(200 - 20 * k), 90, a});
    }
  }
  return tex;
}

void ReturnAll(ProceduralBoardPool& pool, const std::vector<DedodiZavo::TileProxy*>& tiles) {
  for (auto* t : tiles) {
    if (t->DominoNodeProxy) pool.PutBack(t->DominoNodeProxy);
    pool.PutBack(t);
  }
}

void BM_Board(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  eng::World::Get().Clear();
  eng::Clock::Get().UseFakeClock(true);
  ProceduralBoardPool pool;
  eng::ServiceRegistry::Reset();
  eng::ServiceRegistry::Register<IBoardPool>(&pool);
  auto tex = Generated(side);
  const auto palette = PictureColors::Palette(*tex);
  {  // warm the pool
    DedodiZavo::PicutreContent warm(0);
    warm.Picture.ColorTypes = palette;
    std::vector<DedodiZavo::TileProxy*> tiles;
    warm.CreateNodes(tex.get(), 7.0f, tiles);
    ReturnAll(pool, tiles);
  }
  long long allocs = 0, peak = 0, boards = 0;
  for (auto _ : state) {
    const long long a0 = gAllocs.load();
    gPeak.store(gLive.load());
    const long long live0 = gLive.load();
    auto board = std::make_unique<DedodiZavo::PicutreContent>(0);
    board->Picture.ColorTypes = palette;
    std::vector<DedodiZavo::TileProxy*> tiles;
    board->CreateNodes(tex.get(), 7.0f, tiles);
    board->CaculateGroupBound();
    board->NodesInitState();
    board->DivideColorsInGroups();
    board->SetGroup(0, 0, nullptr);
    benchmark::DoNotOptimize(board->group_count);
    allocs += gAllocs.load() - a0;
    peak = std::max(peak, gPeak.load() - live0);
    ++boards;
    state.PauseTiming();
    ReturnAll(pool, tiles);
    board.reset();
    state.ResumeTiming();
  }
  state.counters["cells"] = static_cast<double>(side) * side;
  state.counters["allocs_per_board"] = static_cast<double>(allocs) / static_cast<double>(std::max(1LL, boards));
  state.counters["peak_bytes_per_board"] = static_cast<double>(peak);
  eng::ServiceRegistry::Reset();
  eng::World::Get().Clear();
}

void BM_BoardMemory(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const bool many = state.range(1) != 0;
  auto tex = Generated(side, many);
  const auto palette = PictureColors::Palette(*tex);
  long long peak = 0, kept = 0, allocs = 0;
  for (auto _ : state) {
    eng::World::Get().Clear();
    eng::Clock::Get().UseFakeClock(true);
    eng::ServiceRegistry::Reset();
    const long long live0 = gLive.load();
    const long long allocs0 = gAllocs.load();
    gPeak.store(live0);
    {
      ProceduralBoardPool pool;
      pool.onMade = [](eng::SceneObject& obj) { obj.AddComponent<PlanarShadow>(); };
      eng::ServiceRegistry::Register<IBoardPool>(&pool);
      auto board = std::make_unique<DedodiZavo::PicutreContent>(0);
      board->Picture.ColorTypes = palette;
      std::vector<DedodiZavo::TileProxy*> tiles;
      board->CreateNodes(tex.get(), 7.0f, tiles);
      board->CaculateGroupBound();
      board->NodesInitState();
      board->DivideColorsInGroups();
      board->SetGroup(0, 0, nullptr);
      board->FillAll();
      benchmark::DoNotOptimize(board->group_count);
      kept = gLive.load() - live0;
      peak = gPeak.load() - live0;
      allocs = gAllocs.load() - allocs0;
      state.PauseTiming();
      board.reset();
      eng::World::Get().Clear();
      eng::ServiceRegistry::Reset();
      state.ResumeTiming();
    }
  }
  const double cells = static_cast<double>(side) * side;
  state.counters["colours"] = static_cast<double>(palette.size());
  state.counters["peak_bytes"] = static_cast<double>(peak);
  state.counters["bytes_per_cell"] = static_cast<double>(kept) / cells;
  state.counters["allocs_per_cell"] = static_cast<double>(allocs) / cells;
}

}  // namespace

BENCHMARK(BM_BoardMemory)
    ->Name("BoardMemory")
    ->ArgNames({"side", "many_colours"})
    ->Args({256, 0})
    ->Args({256, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_Board)->Name("Board")->ArgName("side")->Arg(32)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
