// The overlay textures of a bitmap board: one pixel per picture cell, row 0 at
// the bottom. Pixel writes only change memory; the renderer uploads a texture
// once per frame whatever the number of writes.
#include <algorithm>
#include <cmath>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "gameplay/board/OverlayColors.h"
#include "gameplay/board/PicutreContent.h"
#include "gameplay/board/TileProxy.h"

namespace DedodiZavo {
using namespace overlay;

// An empty picture still gets a texture of 1 by 1. Point filtering keeps each cell a hard-edged
// square instead of blending it with its neighbours.
std::shared_ptr<eng::Texture> PicutreContent::NewOverlayTexture() const {
  auto tex = eng::Texture::Create(std::max(1, Picture.Width), std::max(1, Picture.Height));
  tex->SetWrap(eng::WrapMode::Clamp);
  tex->SetFilter(eng::FilterMode::Point);
  return tex;
}

// Null textures and cells outside the picture are ignored, so callers need not check either. For
// the hint texture, recording the version after the write is what tells our own changes from
// foreign ones; writing past this method would make CreateHighlightTileMap replace the texture.
void PicutreContent::SetOverlayPixel(const std::shared_ptr<eng::Texture>& tex, int x, int y, eng::Color32 c) {
  if (!tex || !InPicture(x, y)) return;
  tex->SetPixel(x, y, c);
  if (tex == tileMapHighlight && tex == hintTexture_) {
    // Clearing needs no mark, as there is nothing to wipe later. A cell inked and then cleared
    // stays marked, which costs one extra write.
    if (!(c == kClear)) MarkHintCell(x, y);
    hintVersion_ = tex->Version();
  }
}

// The flag per cell keeps hintCells_ free of duplicates however often a cell is repainted. In a
// picture 20 wide, cell (3, 2) is stored as 3 + 2 * 20 = 43.
void PicutreContent::MarkHintCell(int x, int y) {
  const size_t i = static_cast<size_t>(CellIndex(x, y));
  if (i >= hintCellMarked_.size() || hintCellMarked_[i]) return;
  hintCellMarked_[i] = 1;
  hintCells_.push_back(static_cast<int>(i));
}

// The picture width must be the one the indices were made with: at width 20, index 43 gives column
// 43 % 20 = 3 and row 43 / 20 = 2. The caller checks the texture size first.
void PicutreContent::ClearHintCells() {
  for (int i : hintCells_) {
    tileMapHighlight->SetPixel(i % Picture.Width, i / Picture.Width, kClear);
    hintCellMarked_[static_cast<size_t>(i)] = 0;
  }
  hintCells_.clear();
  // These writes bypass SetOverlayPixel, so the version is taken again here; otherwise the next
  // group would see a foreign write.
  hintVersion_ = tileMapHighlight->Version();
}

// A null texture pointer leaves the child's texture as it is and changes only its visibility. A
// missing HighLightMap or child is ignored.
void PicutreContent::ShowOverlayChild(int child, const std::shared_ptr<eng::Texture>* texture, bool show) {
  if (!HighLightMap || child >= static_cast<int>(HighLightMap->ChildCount())) return;
  eng::SceneObject* obj = HighLightMap->Child(child);
  if (texture) {
    if (auto* r = obj->GetComponent<eng::MeshRenderer>()) {
      eng::PropertyBlock block;
      // The block is read before it is changed, so the renderer's other properties survive.
      r->GetPropertyBlock(block);
      block.SetTexture("_MainTex", *texture);
      r->SetPropertyBlock(block);
    }
  }
  obj->SetActive(show);
}

void PicutreContent::CreataHightLightMap() {
  if (Type != MapType::image) return;
  if (isCustom) {
    CreateCustomHighlightTileMap();
  } else {
    CreateHighlightTileMap();
  }
}

void PicutreContent::CreateHighlightTileMap() {
  // One hint texture per board: entering a group wipes only the cells written
  // since, instead of a fresh board-sized texture per group. A texture someone
  // else wrote to (its version moved on) is replaced as before.
  const bool reusable = tileMapHighlight && tileMapHighlight == hintTexture_ &&
                        tileMapHighlight->Version() == hintVersion_ && Picture.Width > 0 &&
                        tileMapHighlight->Width() == Picture.Width && tileMapHighlight->Height() == Picture.Height;
  if (reusable) {
    ClearHintCells();
  } else {
    tileMapHighlight = NewOverlayTexture();
    // Sharing the pointer turns on the tracking in SetOverlayPixel. The old marks are dropped
    // because they describe the texture just replaced.
    hintTexture_ = tileMapHighlight;
    hintVersion_ = tileMapHighlight->Version();
    hintCells_.clear();
    hintCellMarked_.assign(static_cast<size_t>(tileMapHighlight->Width()) * tileMapHighlight->Height(), 0);
  }
  // The texture exists even without a HighLightMap, so hint writes still have a target.
  if (!HighLightMap) return;
  ShowOverlayChild(kHintChild, &tileMapHighlight, true);
  ShowOverlayChild(kPreviewChild, nullptr, false);
}

void PicutreContent::CreateCustomHighlightTileMap() {
  if (!HighLightMap) return;
  ShowOverlayChild(kHintChild, nullptr, false);
  ShowOverlayChild(kPreviewChild, nullptr, false);
  customTileMapHighlight = NewOverlayTexture();
  // The smaller of the two counts is used, so a colour list shorter than the picture is not read
  // past its end.
  const int cells = std::min<int>(static_cast<int>(picColors.size()), Picture.Width * Picture.Height);
  for (int i = 0; i < cells; ++i) {
    customTileMapHighlight->SetPixel(i % Picture.Width, i / Picture.Width, ToPixel(FitAlpha(picColors[i], 0.3f)));
  }
  // The preview gets its texture but stays hidden until showCustomHighlightTileMap is called.
  ShowOverlayChild(kPreviewChild, &customTileMapHighlight, false);
  customRaycastMapHighlight = NewOverlayTexture();
  ShowOverlayChild(kCursorChild, &customRaycastMapHighlight, true);
  if (isGuide) {
    CreateGuideTexture();
    ShowOverlayChild(kGuideChild, &customGuideMapHighlight, true);
  }
}

void PicutreContent::CreateGuideTexture() {
  customGuideMapHighlight = NewOverlayTexture();
  // Row 1, columns 4 to 8; a picture too small for them has no guide.
  if (Picture.Width < 9 || Picture.Height < 2) return;
  for (int x = 4; x <= 8; ++x) {
    customGuideMapHighlight->SetPixel(x, 1, kBlack);
    const glm::ivec2 p(x, 1);
    // The check keeps a second call from listing a cell twice, since ClearProxyColor erases one
    // entry per cell.
    if (std::find(guidePoints.begin(), guidePoints.end(), p) == guidePoints.end()) guidePoints.push_back(p);
  }
}

void PicutreContent::showCustomHighlightTileMap() { ShowOverlayChild(kPreviewChild, nullptr, true); }

void PicutreContent::hideCustomHighlightTileMap() { ShowOverlayChild(kPreviewChild, nullptr, false); }

void PicutreContent::HideHighlightTileMap() {
  ShowOverlayChild(kHintChild, nullptr, false);
  ShowOverlayChild(kPreviewChild, nullptr, false);
}

}  // namespace DedodiZavo

namespace DedodiZavo {

// Moves the hint from the last colour to colour c. Only a change within the same group undoes the
// old colour here; on a change of group, CreateHighlightTileMap wipes the ink and
// PrepareGroupColliders hides the tiles left behind.
void PicutreContent::DarkTilesColor(int g, int c) {
  const bool bitmap = Type == MapType::image;
  if (g == lastHintGroupIndex && c != lastHintColorIndex) {
    if (const TileList* old = FindList(g, lastHintColorIndex)) {
      for (TileProxy* tile : *old) {
        tile->HideText();
        tile->DisableCollider();
        if (!tile->hasFill && bitmap) SetOverlayPixel(tileMapHighlight, tile->Pic_X, tile->Pic_Y, overlay::kClear);
      }
    }
  }
  // The pair is kept even when no list is found. findTipPoint uses it to choose a cell, and the
  // next call to know what to undo.
  lastHintGroupIndex = g;
  lastHintColorIndex = c;
  if (const TileList* list = FindList(g, c)) {
    for (TileProxy* tile : *list) {
      if (tile->hasFill) continue;
      if (bitmap) SetOverlayPixel(tileMapHighlight, tile->Pic_X, tile->Pic_Y, overlay::kBlack);
      tile->EnableCollider();
    }
  }
}

}  // namespace DedodiZavo
