// Placing every bead of 64², 128² and 256² boards through the play code (tile
// pick, bead fall, the board's bookkeeping, the colour and group walk): the time
// per placement must stay flat as the board grows.
#include <benchmark/benchmark.h>

#include "core/pool/RecycleMono.h"
#include "engine/base/Clock.h"
#include "engine/bus/MessageBus.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenEngine.h"
#include "gameplay/ports/IAdsPlayController.h"
#include "gameplay/ports/IBoardAnalytics.h"
#include "engine/base/ServiceRegistry.h"
#include "gameplay/ports/IBoardPool.h"
#include "gameplay/board/NodeProxy.h"
#include "gameplay/board/NodeProxyData.h"
#include "gameplay/board/PicutreContent.h"
#include "gameplay/board/ProceduralBoardPool.h"
#include "gameplay/board/TileProxy.h"
#include "gameplay/ports/IWorldCamera.h"
#include "gameplay/picture/PictureColors.h"
#include "gameplay/ports/IGameQueries.h"

namespace {

using DedodiZavo::PicutreContent;
using DedodiZavo::TileProxy;

// Answers the play code's questions from the board being placed. The getters dereference board
// unchecked, so Place must point it at the current round's board before anything asks.
class Game : public IGameQueries {
 public:
  PicutreContent* board = nullptr;
  bool daily = false;
  bool IsBeadGame() const override { return true; }
  int GetCurrentGroup() const override { return board->GetCurrentGroupIndex(); }
  int GetCurrentColorIndex() const override { return board->GetCurrentColorIndex(); }
  bool IsEditMode() const override { return true; }
  // Does nothing, so placements are measured without any saving work.
  void SaveData(int, int) override {}
  void BeginMoveToGroupCenter() override {}
  void HideRaycastHighlight() override {}
  bool IsCustom() const override { return daily; }
  ProtobufData::PColor GetCurrentColor() const override { return board->GetCurrentColor(); }
  const TileGroup* GetCurrentTileGroup() const override { return board->GetCurrentTileGroup(); }
  void ShowRaycastHighlight(int, int) override {}
};

class Camera : public IWorldCamera {
 public:
  void ResetLastTweezerPutPos() override {}
  // Reports arrival inside the call itself, so a move to the next group needs no frames to pass.
  // The callback must not be empty, since calling an empty std::function throws.
  void MoveToOtherGroup(MapType, const glm::vec3&, float, std::function<void()> arrived) override { arrived(); }
  glm::vec3 CustomOffset() const override { return {0, 0, -2}; }
};

class QuietAds : public InterstitialOnlyAdsPlayController {
 public:
  void StartPlayInterstitial(INTERSTITIAL_PLACE, std::function<void()>) override {}
};

class QuietAnalytics : public IBoardAnalytics {
 public:
  void Level1SetColorN(const std::string&, int, float) override {}
  void LevelProgress(const std::string&, const std::string&, const std::string&, const std::string&, float) override {}
};

// Draws blocks 3 wide and 5 high in six colours, each row of blocks shifted by two colours. Pixel
// (7, 12) has k = (2 + 2 * 2) % 6 = 0, giving red 0 and blue 250; the largest k, 5, gives red 200
// and blue 50, so the casts to a byte never overflow.
std::shared_ptr<eng::Texture> Generated(int side) {
  auto tex = eng::Texture::Create(side, side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const int k = (x / 3 + 2 * (y / 5)) % 6;
      tex->SetPixel(x, y, {static_cast<uint8_t>(40 * k), 80, static_cast<uint8_t>(250 - 40 * k), 255});
    }
  }
  return tex;
}

void Place(benchmark::State& state, bool daily) {
  const int side = static_cast<int>(state.range(0));
  eng::World::Get().Clear();
  eng::Clock::Get().UseFakeClock(true);
  ProceduralBoardPool pool;
  Game game;
  game.daily = daily;
  Camera camera;
  QuietAds ads;
  QuietAnalytics analytics;
  eng::ServiceRegistry::Reset();
  // The registry is given the addresses of locals of this function, so they must stay alive until
  // the Reset at the end.
  eng::ServiceRegistry::Register<IBoardPool>(&pool);
  eng::ServiceRegistry::Register<IGameQueries>(&game);
  eng::ServiceRegistry::Register<IWorldCamera>(&camera);
  eng::ServiceRegistry::Register<IAdsPlayController>(&ads);
  eng::ServiceRegistry::Register<IBoardAnalytics>(&analytics);
  auto tex = Generated(side);
  const auto palette = PictureColors::Palette(*tex);
  {  // the game's pools are filled before play; so is this one
    std::vector<eng::SceneObject*> warm;
    // Everything is taken out before anything is put back; returning each object at once could let
    // the pool hand out the same one again. Side 64 takes 4096 nodes and 4096 tiles.
    for (int i = 0; i < side * side; ++i) warm.push_back(pool.Get("Node"));
    for (int i = 0; i < side * side; ++i) warm.push_back(pool.Get("Tile"));
    for (auto* obj : warm) pool.PutBack(obj->GetComponent<RecycleMono>());
  }
  long long placements = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Drops the previous round's handlers, which capture a raw pointer to a board that has since
    // been destroyed.
    eng::MessageBus::Get().Clear();
    eng::TweenEngine::Get().Reset();
    auto board = std::make_unique<PicutreContent>(0);
    board->isCustom = daily;
    board->Picture.ColorTypes = palette;
    std::vector<TileProxy*> tiles;
    board->CreateNodes(tex.get(), 7.0f, tiles);
    board->CaculateGroupBound();
    board->NodesInitState();
    board->DivideColorsInGroups();
    board->SetGroup(0, 0, nullptr);
    game.board = board.get();
    PicutreContent* b = board.get();
    auto& bus = eng::MessageBus::Get();
    // These handlers route the messages to this round's board, so they are subscribed anew each
    // round, before the first tile is clicked.
    bus.Subscribe<int, int>("ClearProxyColor", [b](int x, int y) { b->ClearProxyColor(x, y); });
    bus.Subscribe<int>("CheckLastCount", [b](int c) { b->CheckLastCount(c); });
    bus.Subscribe<int>("IncreaseColorCount", [b](int c) { b->increaseColorColor(c); });
    board->BeginMoveToGroupCenter();
    state.ResumeTiming();
    if (daily) {
      // Free play, one colour at a time (a colour choice recolours the board's recipes).
      for (int c = 0; c < static_cast<int>(palette.size()); ++c) {
        board->SetCurrentColorIndex(c);
        for (TileProxy* t : tiles) {
          // The Pic_X test comes first so that a negative column is never used in the index. Cells
          // are stored row by row: with side 64, column 5 of row 2 is 5 + 2 * 64 = 133.
          if (t->Pic_X < 0 || t->hasFill || !(board->basePicColors[t->Pic_X + t->Pic_Y * side] == palette[c])) continue;
          t->RayClick();
          eng::TweenEngine::Get().Update(0.6, 0.6);  // the frame loop lets each fall finish
          ++placements;
        }
      }
    } else {
      // Group by group, colour by colour, as the board leads.
      while (board->currentGroup < board->group_count) {
        const auto* list = board->FindList(board->currentGroup, board->CurrentColorIndex);
        // Walks a copy, so the iteration stays valid even if a placement changes the board's list
        // or moves it to another colour.
        const auto copy = *list;
        for (TileProxy* t : copy) {
          if (t->hasFill) continue;
          t->RayClick();
          eng::TweenEngine::Get().Update(0.6, 0.6);  // the frame loop lets each fall finish
          ++placements;
        }
      }
    }
    // Cleanup is untimed. A tile's bead goes back before the tile, and both before the board is
    // destroyed, so the next round can draw on the same pool.
    state.PauseTiming();
    for (TileProxy* t : tiles) {
      if (t->DominoNodeProxy) pool.PutBack(t->DominoNodeProxy);
      pool.PutBack(t);
    }
    board.reset();
    state.ResumeTiming();
  }
  state.counters["cells"] = static_cast<double>(side) * side;
  // A rate divides the count by the measured time, and inverting it gives seconds per placement:
  // 4096 placements in 2.048 s show as 0.0005 s. The count runs over all iterations, as the time
  // does.
  state.counters["per_placement"] =
      benchmark::Counter(static_cast<double>(placements), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  eng::ServiceRegistry::Reset();
  eng::MessageBus::Get().Clear();
  eng::TweenEngine::Get().Reset();
  eng::World::Get().Clear();
}

void BM_PlacementGallery(benchmark::State& state) { Place(state, false); }
void BM_PlacementDaily(benchmark::State& state) { Place(state, true); }

}  // namespace

// Each size has four times the cells of the one before, so the time per iteration grows with it;
// per_placement is the figure to compare across sizes.
BENCHMARK(BM_PlacementGallery)->Name("PlacementGallery")->ArgName("side")->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlacementDaily)->Name("PlacementDaily")->ArgName("side")->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
