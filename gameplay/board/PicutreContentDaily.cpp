// Bead bookkeeping of placed and removed beads and the daily-mode operations:
// free colour choice, the edit and remove cursor, the guide cells and the
// remove tip. Vector boards have no overlay and no cells, so these leave them be.
#include "core/config/Global.h"
#include "engine/bus/MessageBus.h"
#include "gameplay/board/BoardTally.h"
#include "gameplay/board/NodeProxy.h"
#include "gameplay/board/NodeProxyData.h"
#include "gameplay/board/OverlayColors.h"
#include "gameplay/board/PicutreContent.h"
#include "gameplay/board/TileProxy.h"
#include "gameplay/ports/IPlanarShadow.h"

namespace DedodiZavo {

using namespace overlay;

// A cell outside the picture, or any cell of a vector board, returns before any message goes out.
// On a bitmap board the hint pixel, the guide and the two progress checks are then handled in that
// order.
void PicutreContent::ClearProxyColor(int x, int y) {
  if (Type != MapType::image || !InPicture(x, y)) return;
  const size_t i = static_cast<size_t>(CellIndex(x, y));
  // Only picColors is blanked. basePicColors keeps the picture's own colour, which ResetProxyColor
  // copies back and Accuracy scores against.
  if (i < picColors.size()) picColors[i] = ProtobufData::PColor();
  SetOverlayPixel(tileMapHighlight, x, y, kClear);
  if (isGuide && customGuideMapHighlight) {
    SetOverlayPixel(customGuideMapHighlight, x, y, kClear);
    // With the guide cells (4,1) to (8,1), erasing the fifth empties the list and step 2 goes out.
    auto it = std::find(guidePoints.begin(), guidePoints.end(), glm::ivec2(x, y));
    if (it != guidePoints.end()) guidePoints.erase(it);
    if (guidePoints.empty()) eng::MessageBus::Get().Send<int>("GuideStep", 2);
  }
  // Both calls read bead counts, not picColors, so the bead must already count as down when this
  // method is called.
  CheckCustomComplete();
  trackLevelProgressLog();
}

// The remove tip ends on any call, even for a cell outside the picture, because the flag is
// handled before the range checks. Clearing the flag first means one tip sends step 6 once.
void PicutreContent::ResetProxyColor(int x, int y) {
  if (showGuideRemove) {
    showGuideRemove = false;
    eng::MessageBus::Get().Send<int>("GuideStep", 6);
  }
  if (Type != MapType::image || !InPicture(x, y)) return;
  const size_t i = static_cast<size_t>(CellIndex(x, y));
  if (i >= picColors.size() || i >= basePicColors.size()) return;
  picColors[i] = basePicColors[i];
  // The alpha of 0.3 is the one CreateCustomHighlightTileMap gives the preview, so a restored cell
  // looks like its neighbours.
  const eng::Color32 faint = ToPixel(FitAlpha(picColors[i], 0.3f));
  SetOverlayPixel(tileMapHighlight, x, y, faint);
  SetOverlayPixel(customTileMapHighlight, x, y, faint);
  CheckCustomComplete();
}

// The group is looked up with find, so a group without counts is left alone and no empty entry is
// created for it.
void PicutreContent::increaseColorColor(int colorIndex) {
  auto g = customColorCountByGroup.find(currentGroup);
  if (g == customColorCountByGroup.end()) return;
  int count = 0;
  if (!g->second.Add(colorIndex, +1, count)) return;
  eng::MessageBus::Get().Send<int, int>("UpdateToggleProgress", colorIndex, count);
}

void PicutreContent::decreaseColorColor(int colorIndex) {
  auto g = customColorCountByGroup.find(currentGroup);
  if (g == customColorCountByGroup.end()) return;
  int count = 0;
  if (!g->second.Add(colorIndex, -1, count)) return;
  eng::MessageBus::Get().Send<int, int>("UpdateToggleProgress", colorIndex, count);
}

// The result is sent when it is false too, so a listener also learns that removing a bead has
// undone a completed board.
void PicutreContent::CheckCustomComplete() {
  if (!isCustom) return;
  eng::MessageBus::Get().Send<bool>("NotifyCustomComplete", IsCustomComplete());
}

// The chosen colour goes into the recipe of every tile, so a bead built later anywhere on the
// board comes out in it. An index outside the palette changes no tile.
void PicutreContent::SetCustomColorIndex(int v) {
  const auto& palette = Picture.ColorTypes;
  if (v >= 0 && v < static_cast<int>(palette.size())) {
    const ProtobufData::PColor color = palette[v];
    const int index = Picture.IndexOf(color);
    const glm::vec4 c = color.ToVec4();
    for (TileProxy* tile : Tiles) {
      if (!tile->DominoNodeProxyData) continue;
      tile->DominoNodeProxyData->Color = c;
      tile->DominoNodeProxyData->colorIndex = index;
      // Beads of filled tiles keep the colour they were placed with; only beads built but not yet
      // placed are recoloured.
      if (!tile->hasFill && tile->DominoNodeProxy) {
        tile->DominoNodeProxy->Color = c;
        tile->DominoNodeProxy->colorIndex = index;
        tile->DominoNodeProxy->SetColor();
        tile->colorIndex = index;
      }
    }
  }
  // The message carries CurrentColorIndex, not v, so a caller must set that field first, as
  // SetCurrentColorIndex does.
  eng::MessageBus::Get().Send<int>("UpdateColorToggle", CurrentColorIndex);
}

// Staying on the same cell does no work. After hideCustomRaycastHighlightMap has reset the
// position to -1, -1, the same cell can be shown again.
void PicutreContent::showCustomRaycastHighlightMap(int x, int y, bool editMode) {
  if (x == customRaycastX && y == customRaycastY) return;
  const bool hadCursor = customRaycastX != -1 || customRaycastY != -1;
  TileProxy* previous = hadCursor ? TileAtCell(customRaycastX, customRaycastY) : nullptr;
  TileProxy* next = TileAtCell(x, y);
  const bool tipMode = Global::RemoteConfig().removeTipModeOn;
  if (editMode) {
    // The old pixel is cleared even when the new cell gets none, so the cursor leaves no trail. A
    // cell whose bead is down is not marked.
    if (hadCursor) SetOverlayPixel(customRaycastMapHighlight, customRaycastX, customRaycastY, kClear);
    if (next && !(next->DominoNodeProxy && next->DominoNodeProxy->isDown)) {
      SetOverlayPixel(customRaycastMapHighlight, x, y, kBlack);
    }
  } else {
    if (previous && previous->DominoNodeProxy) {
      if (tipMode) {
        EnsureArrow();
        // While the remove tip is on, the arrow belongs to the guide and must not be hidden by
        // cursor movement.
        if (!showGuideRemove) arrowView->SetActive(false);
      } else if (previous->DominoNodeProxy->isRaycastUp) {
        previous->DominoNodeProxy->RaycastDown();
      }
    }
    if (next && next->DominoNodeProxy && next->DominoNodeProxy->isDown) {
      if (tipMode) {
        PlaceArrow(x, y, 0.5f, 1.52f);
      } else if (!next->DominoNodeProxy->isRaycastUp) {
        next->DominoNodeProxy->RaycastUp();
      }
    }
  }
  customRaycastX = x;
  customRaycastY = y;
}

void PicutreContent::hideCustomRaycastHighlightMap() {
  if (Global::RemoteConfig().removeTipModeOn) {
    EnsureArrow();
    if (!showGuideRemove) arrowView->SetActive(false);
  }
  if (customRaycastX != -1 || customRaycastY != -1) {
    SetOverlayPixel(customRaycastMapHighlight, customRaycastX, customRaycastY, kClear);
  }
  customRaycastX = customRaycastY = -1;
}

// Fills the remaining guide cells without the player. The loop must not call ClearProxyColor,
// which erases from guidePoints and would invalidate this iteration; it clears the cells itself
// and empties the list once at the end.
void PicutreContent::autoLocateGuideNodes() {
  for (const glm::ivec2& p : guidePoints) {
    TileProxy* tile = TileAtCell(p.x, p.y);
    if (!tile) continue;
    if (!tile->DominoNodeProxy) {
      BuildBead(tile);
      // BuildBead makes nothing for a tile without a recipe, so such a tile is skipped and stays
      // unfilled.
      if (!tile->DominoNodeProxy) continue;
      tile->colorIndex = tile->DominoNodeProxy->colorIndex;
    }
    tile->hasFill = true;
    if (tile->PlanarShadow) tile->PlanarShadow->SetEnabled(false);
    tile->DominoNodeProxy->ResetDown();
    if (Type == MapType::image) {
      const size_t i = static_cast<size_t>(CellIndex(p.x, p.y));
      if (i < picColors.size()) picColors[i] = ProtobufData::PColor();
      SetOverlayPixel(tileMapHighlight, p.x, p.y, kClear);
      SetOverlayPixel(customGuideMapHighlight, p.x, p.y, kClear);
    }
    increaseColorColor(tile->colorIndex);
  }
  guidePoints.clear();
}

// The arrow goes to the last guide cell, column 8 of row 1. The flag keeps cursor movement from
// hiding it until ResetProxyColor ends the tip.
void PicutreContent::showGuideRemoveTip() {
  showGuideRemove = true;
  PlaceArrow(8, 1, 0.5f, 1.52f);
}

}  // namespace DedodiZavo
