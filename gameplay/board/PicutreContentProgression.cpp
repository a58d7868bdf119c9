// Play through the board: group after group, colour after colour, with the
// palette messages to the play screen, the hint cells, the in-painting adverts
// and the progress marks.
#include <algorithm>
#include <cmath>

#include "core/config/Global.h"
#include "core/resources/ResourcesManager.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/bus/MessageBus.h"
#include "engine/tween/TweenEngine.h"
#include "gameplay/ports/IAdsPlayController.h"
#include "gameplay/ports/IBoardAnalytics.h"
#include "engine/base/ServiceRegistry.h"
#include "gameplay/board/BoardTally.h"
#include "gameplay/board/NodeProxy.h"
#include "gameplay/board/NodeProxyData.h"
#include "gameplay/board/PicutreContent.h"
#include "gameplay/board/TileProxy.h"
#include "gameplay/ports/IWorldCamera.h"
#include "gameplay/ports/IGameQueries.h"
#include "gameplay/data/PlayRunData.h"
#include "gameplay/ports/ISceneProxy.h"
#include "gameplay/ports/ITweezer.h"

namespace DedodiZavo {
namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("PicutreContent");
  return log;
}

float Now() { return static_cast<float>(eng::Clock::Get().Time()); }

// Null when there is no scene, so callers test the result.
ITweezer* SceneTweezer() {
  auto* scene = eng::ServiceRegistry::Find<ISceneProxy>();
  return scene ? scene->Tweezer() : nullptr;
}

// A missing or empty list counts as filled, so a colour that does not occur in a group never holds
// it up.
bool AllFilled(const TileList* list) {
  if (!list) return true;
  for (const TileProxy* t : *list) {
    if (!t->hasFill) return false;
  }
  return true;
}

}  // namespace

void PicutreContent::BuildBead(TileProxy* tile) { BuildBead(tile, NodeProxy::DetailLevelForBoard()); }

// Does nothing when the tile already has a bead or has no recipe, so it can be called repeatedly.
// After it, DominoNodeProxy may still be null.
void PicutreContent::BuildBead(TileProxy* tile, int detailLevel) {
  if (tile->DominoNodeProxy || !tile->DominoNodeProxyData) return;
  tile->DominoNodeProxy = tile->DominoNodeProxyData->buildReadyNodeProxy(detailLevel);
}

// Expects currentGroup to be advanced already. With three groups, index 2 still moves the camera,
// and index 3 means the picture is finished, so the overlay and arrow are destroyed.
void PicutreContent::BeginMoveToGroupCenter() {
  eng::MessageBus::Get().Send("ClearToggles");
  if (currentGroup < group_count) {
    HideHighlightTileMap();
    // The callback holds a bare this, so the board must outlive the camera move.
    MoveCameraToOtherGroup([this] { OnGroupArrived(); });
    return;
  }
  DestroyTileMap();
  Log()->info("当前图片完成");
  IGameQueries* game = eng::ServiceRegistry::Find<IGameQueries>();
  if (game && game->IsBeadGame()) game->BeginMoveToGroupCenter();
}

// Without a current group the target is the world origin. Without a camera the callback runs
// inside this call, so the state of the new group may already be set up when it returns.
void PicutreContent::MoveCameraToOtherGroup(std::function<void()> onArrived) {
  const TileGroup* group = GetCurrentTileGroup();
  glm::vec3 target = group ? group->Center : glm::vec3(0.0f);
  IWorldCamera* camera = eng::ServiceRegistry::Find<IWorldCamera>();
  if (camera) {
    camera->ResetLastTweezerPutPos();
    if (isCustom) target += camera->CustomOffset();
  }
  if (camera) {
    // A board of one group stays framed whole: only a board of several groups
    // tells the camera its width, which zooms to the group.
    const float width = group_count > 1 ? static_cast<float>(Picture.Width) : 0.0f;
    camera->MoveToOtherGroup(Type, target, width, std::move(onArrived));
  } else if (onArrived) {
    Log()->warn("no world camera: the group is entered at once");
    onArrived();
  }
  if (ITweezer* tweezer = SceneTweezer()) tweezer->cameraMoveBegin();
  eng::ServiceRegistry::Get<IAdsPlayController>().StartPlayInterstitial(INTERSTITIAL_PLACE::InPaintingIntervalForBigImage, nullptr);
  // Restarting the interval here makes InPaintingAdTest wait its full time after a move to another
  // group.
  eng::ServiceRegistry::Get<PlayRunData>().lastPaintAdTime = Now();
}

// The order matters: the hint texture must be ready before SetAvaliablePos paints cells in it, and
// the toggles must be refreshed before messages hide single ones.
void PicutreContent::OnGroupArrived() {
  auto& bus = eng::MessageBus::Get();
  CreataHightLightMap();
  PrepareGroupColliders();
  ColorTileRefs refs;
  if (auto it = TileProxyDic.find(currentGroup); it != TileProxyDic.end()) {
    for (const auto& [color, list] : it->second) {
      // A group missing from TileProxyDic leaves the map empty, and the message still goes out.
      auto& out = refs[color];
      out.reserve(list.size());
      for (TileProxy* t : list) out.emplace_back(t);
    }
  }
  bus.Send<std::vector<ProtobufData::PColor>, ColorTileRefs>("RefreshToggle", Picture.ColorTypes, refs);
  if (hasLoadData) {
    // Groups after the first arrival start at colour 0. SetAvaliablePos is called directly because
    // SetCurrentColorIndex would return early if the index were already 0.
    CurrentColorIndex = 0;
    SetAvaliablePos(0);
  } else {
    if (auto it = TileProxyDic.find(currentGroup); it != TileProxyDic.end()) {
      for (const auto& [color, list] : it->second) {
        // On the first arrival, colours already filled lose their toggle, since a restored board
        // may be partly done.
        if (AllFilled(&list)) bus.Send<int, bool>("HideColorToggle", color, true);
      }
    }
    // Set before SetAvaliablePos, which can find the group full and lead straight into the next
    // arrival; that one must then take the other branch.
    hasLoadData = true;
    // On a new board lastColorIndex is 0 and CurrentColorIndex is -1, so they differ and colour 0
    // gets selected.
    if (lastColorIndex != CurrentColorIndex) {
      CurrentColorIndex = lastColorIndex;
      SetAvaliablePos(lastColorIndex);
    }
  }
  if (ITweezer* tweezer = SceneTweezer()) tweezer->cameraMoveEnd();
}

// The lists hold plain tile pointers, so they must be dropped when the tiles or their groups
// change. The next arrival then sorts the board again.
void PicutreContent::ForgetGroupTiles() {
  groupTiles_.clear();
  ungroupedTiles_.clear();
  groupTilesSorted_ = false;
}

// The tiles of the group entered get solid colliders; every other tile hides
// its ghost bead. Only the first arrival walks the whole board (and sorts the
// tiles by group on the way): after it, tiles outside the group just left are
// hidden already.
void PicutreContent::PrepareGroupColliders() {
  if (!groupTilesSorted_) {
    groupTiles_.assign(static_cast<size_t>(std::max(0, group_count)), {});
    ungroupedTiles_.clear();
    for (TileProxy* tile : Tiles) {
      if (tile->Group == currentGroup) {
        tile->EnableCollider();
      } else {
        tile->HideText();
      }
      if (tile->Group >= 0 && tile->Group < group_count) {
        groupTiles_[tile->Group].push_back(tile);
      } else {
        ungroupedTiles_.push_back(tile);
      }
    }
    groupTilesSorted_ = true;
    enteredGroup_ = currentGroup;
    return;
  }
  const int groups = static_cast<int>(groupTiles_.size());
  // Entering the same group again hides nothing of it, and the range check covers an earlier
  // arrival outside every group.
  if (enteredGroup_ != currentGroup && enteredGroup_ >= 0 && enteredGroup_ < groups) {
    for (TileProxy* tile : groupTiles_[enteredGroup_]) tile->HideText();
  }
  if (currentGroup >= 0 && currentGroup < groups) {
    for (TileProxy* tile : ungroupedTiles_) tile->HideText();
    for (TileProxy* tile : groupTiles_[currentGroup]) tile->EnableCollider();
  } else {
    // Outside every group (ungrouped tiles carry group -1): as the full walk would.
    for (TileProxy* tile : ungroupedTiles_) {
      if (tile->Group == currentGroup) {
        tile->EnableCollider();
      } else {
        tile->HideText();
      }
    }
  }
  enteredGroup_ = currentGroup;
}

// Choosing the current colour again is ignored. Code that needs the search to run again calls
// SetAvaliablePos instead.
void PicutreContent::SetCurrentColorIndex(int c) {
  if (c == CurrentColorIndex) return;
  CurrentColorIndex = c;
  SetAvaliablePos(c);
}

void PicutreContent::SetAvaliablePos(int v) {
  if (isCustom) {
    SetCustomColorIndex(v);
    InPaintingAdTest(INTERSTITIAL_PLACE::InPaintingIntervalForCustom);
    return;
  }
  RunColorSearch(v);
}

// Finds the first unfinished colour of the group, starting at v, builds its beads and shows its
// cells. If none is left, it moves on to the next group.
void PicutreContent::RunColorSearch(int v) {
  auto& bus = eng::MessageBus::Get();
  const int n = static_cast<int>(Picture.ColorTypes.size());
  if (n > 0) {
    // Brings any v into the palette, negatives included: with 5 colours, -1 gives 4 and 7 gives 2.
    int color = ((v % n) + n) % n;
    // Each colour is tried once. With 4 colours and v = 2 the order is 2, 3, 0, 1.
    for (int tries = 0; tries < n; ++tries, color = (color + 1) % n) {
      const TileList* list = FindList(currentGroup, color);
      if (list && !AllFilled(list)) {
        // The detail level is fetched once for the whole list. Beads are built only when their
        // colour comes up, which spreads the work over play.
        const int level = NodeProxy::DetailLevelForBoard();
        for (TileProxy* tile : *list) {
          if (!tile->hasFill) BuildBead(tile, level);
        }
        CurrentColorIndex = color;
        bus.Send<int>("UpdateColorToggle", color);
        DarkTilesColor(currentGroup, color);
        return;
      }
      // Reached for finished colours and for those the group does not contain, so their toggles
      // disappear as the search passes them.
      bus.Send<int, bool>("HideColorToggle", color, false);
    }
  }
  currentGroup += 1;
  Log()->warn("移动到下一个区域");
  // Saved after the index has advanced and before the move starts.
  if (IGameQueries* game = eng::ServiceRegistry::Find<IGameQueries>()) game->SaveData(-1, -1);
  BeginMoveToGroupCenter();
  bus.Send<int>("UpdateColorToggle", CurrentColorIndex);
  // If the camera calls back later, this choice is provisional: OnGroupArrived picks the colour
  // again, and DarkTilesColor undoes this one if it differs.
  DarkTilesColor(currentGroup, CurrentColorIndex);
}

// Acts only when the last tile of the colour in this group is filled; daily boards have no such
// step.
void PicutreContent::CheckLastCount(int colorIndex) {
  if (isCustom) return;
  if (!AllFilled(FindList(currentGroup, colorIndex))) return;
  PlayRunData& run = eng::ServiceRegistry::Get<PlayRunData>();
  // The reported colour number starts at 1, so index 0 is sent as 1.
  eng::ServiceRegistry::Get<IBoardAnalytics>().Level1SetColorN(run.currentMetaId, colorIndex + 1, Now() - run.startPaintTime);
  // Starting from the finished colour is deliberate: the search hides its toggle first and then
  // goes on to the next one.
  SetAvaliablePos(colorIndex);
  InPaintingAdTest(INTERSTITIAL_PLACE::InPaintingInterval);
}

// An advert needs all three: the run's count below its limit, strictly more than the interval
// since the last one, and a board of one group unless large boards are enabled. With an interval
// of 60, exactly 60 seconds is not enough.
void PicutreContent::InPaintingAdTest(INTERSTITIAL_PLACE place) {
  PlayRunData& run = eng::ServiceRegistry::Get<PlayRunData>();
  const auto& config = Global::RemoteConfig();
  const float now = Now();
  if (run.showIntervalAd < config.InPaintingAdCount &&
      now - run.lastPaintAdTime > static_cast<float>(config.In_Painting_Interstitial_Interval) &&
      (group_count < 2 || config.enableIntervalAdForLarge)) {
    run.lastPaintAdTime = now;
    run.showIntervalAd += 1;
    eng::ServiceRegistry::Get<IAdsPlayController>().StartPlayInterstitial(place, nullptr);
  }
}

void PicutreContent::trackLevelProgressLog() {
  const int n = tally_->BuiltCount();
  // Also keeps the division below from dividing by zero.
  if (n <= 0) return;
  const int p = tally_->DownCount();
  // Two decimals, half to even (nearbyint rounds to even in the default mode).
  const double ratio = std::nearbyint(static_cast<double>(p) * 100.0 / n) / 100.0;
  const std::string mode = isCustom ? "daily" : "gallery";
  struct Mark {
    double at;
    bool* flag;
  } marks[] = {{0.25, &trackProgress25}, {0.5, &trackProgress50}, {0.75, &trackProgress75}};
  for (auto& m : marks) {
    // The rounded ratio must exceed the mark. With 200 beads built, 50 down gives 0.25 and reports
    // nothing; 51 gives 25.5, rounded to 26, so 0.26 passes. One call can report several marks,
    // and the flags keep each from being reported twice.
    if (ratio > m.at && !*m.flag) {
      *m.flag = true;
      eng::ServiceRegistry::Get<IBoardAnalytics>().LevelProgress(metaId, LevelType(), LevelSize(), mode,
                                                     static_cast<float>(m.at));
    }
  }
}

// After this call arrowView is not null, which callers rely on when they use it without a check.
// The arrow takes the overlay's layer, or 0 when there is no overlay.
void PicutreContent::EnsureArrow() {
  if (arrowView) return;
  auto asset = ResourcesManager::Load("Main/Prefab/Particle/GameTips/Prefabs/arrowObject.prefab",
                                      eng::AssetKind::Template);
  arrowView = asset ? ResourcesManager::Instantiate(asset) : nullptr;
  if (!arrowView) {
    Log()->warn("tip arrow template missing; an empty marker stands in");
    arrowView = eng::SceneObject::Create("arrowObject");
  }
  arrowView->SetLayerRecursively(HighLightMap ? HighLightMap->Layer() : 0);
}

void PicutreContent::PlaceArrow(int px, int py, float scale, float raise) {
  EnsureArrow();
  arrowView->GetTransform().SetLocalScale(glm::vec3(scale));
  // On the picture cell itself, whatever the padding.
  arrowView->GetTransform().SetPosition(CellWorld(px, py, (LD.y + RU.y) * 0.5f + raise));
  arrowView->SetActive(true);
}

// Points the arrow at the first unfilled tile of the colour last shown by DarkTilesColor. If all
// are filled, the arrow is left as it is.
void PicutreContent::findTipPoint() {
  if (lastHintGroupIndex < 0 || lastHintColorIndex < 0 || Type != MapType::image) return;
  const TileList* list = FindList(lastHintGroupIndex, lastHintColorIndex);
  if (!list) return;
  for (TileProxy* tile : *list) {
    if (tile->hasFill) continue;
    PlaceArrow(tile->Pic_X, tile->Pic_Y, 0.8f, kOverlayRaise);
    return;
  }
}

void PicutreContent::stopTips() {
  if (arrowView) arrowView->SetActive(false);
}

void PicutreContent::DestroyTileMap() {
  if (HighLightMap) {
    // Tweens on the transform are stopped first, so none goes on writing to a destroyed object.
    eng::TweenEngine::Get().KillTarget(&HighLightMap->GetTransform());
    eng::Destroy(HighLightMap);
    // With the pointer null, ShowOverlayChild does nothing and a second call here is harmless.
    HighLightMap = nullptr;
  }
  if (arrowView) {
    arrowView->SetActive(false);
    eng::Destroy(arrowView);
    arrowView = nullptr;
  }
}

// Brings every bead to its end state. Beads already built are kept, and tiles without a recipe
// stay empty.
void PicutreContent::FillAll() {
  const int level = NodeProxy::DetailLevelForBoard();
  for (TileProxy* tile : Tiles) {
    tile->HideText();
    tile->DisableCollider();
    BuildBead(tile, level);
    if (tile->DominoNodeProxy) tile->DominoNodeProxy->EndState();
  }
}

// The share of coloured cells left after subtracting errors. A missing bead, a wrong colour and a
// bead on a transparent cell each count as one: with 100 coloured cells, 7 wrong or missing and 3
// extra give 0.9.
float PicutreContent::Accuracy() const {
  int a = 0;
  for (const auto& c : basePicColors) a += c.a > 0.0f ? 1 : 0;
  // A fully transparent picture would divide by zero; with 1 it scores 1 when left empty and 0
  // with any bead down.
  if (a == 0) a = 1;
  int errors = 0;
  for (const TileProxy* tile : Tiles) {
    // A position of -1 marks a tile with no picture cell, so it is not scored.
    if (tile->Pic_X == -1 || tile->Pic_Y == -1) continue;
    const size_t i = static_cast<size_t>(tile->Pic_X + tile->Pic_Y * Picture.Width);
    if (i >= basePicColors.size()) continue;
    const auto& b = basePicColors[i];
    const NodeProxy* bead = tile->DominoNodeProxy;
    const bool placed = bead && bead->isDown;
    if (b.a == 0.0f) {
      errors += placed ? 1 : 0;
    } else if (!placed || !b.sameColor(bead->Color)) {
      ++errors;
    }
  }
  // Extra beads can push errors above the number of coloured cells; the limit keeps the result at
  // 0 instead of negative, as with 2 cells and 5 errors.
  return static_cast<float>(a - std::min(a, errors)) / static_cast<float>(a);
}

}  // namespace DedodiZavo
