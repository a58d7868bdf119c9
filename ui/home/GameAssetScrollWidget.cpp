/*
 * Fills a recycling grid with picture tiles and keeps its scroll position per title. The first
 * SetData initialises the grid with an item factory; later calls only change the count and
 * refresh, because the factory reads gameAssetsData afresh for each item. SetData finishes by
 * restoring the stored position, and OnDeactivated writes it under the same keys. The see-all
 * button, wired in OnStart, forwards the current title and pictures.
 */
#include "ui/home/GameAssetScrollWidget.h"

#include <cmath>

#include "core/settings/LocalSetting.h"
#include "engine/scene/TemplateFields.h"
#include "engine/ui/UiSprites.h"
#include "gameplay/data/DataManager.h"
#include "ui/home/GameAssetWidget.h"
#include "ui/home/ViewItemTemplates.h"
#include "ui/widgets/PointerTrigger.h"

namespace {

// A stored offset, or none when it is missing or not a finite number.
bool StoredOffset(const std::string& key, float& out) {
  if (!LocalSetting::Has(key)) return false;
  const float v = LocalSetting::GetFloat(key, 0.0f);
  // On failure out is left untouched, so the caller's starting value stands.
  if (!std::isfinite(v)) return false;
  out = v;
  return true;
}

}  // namespace

std::string GameAssetScrollWidget::OffsetKey(const std::string& title, char axis) {
  return title + "_Offset_" + axis;
}

void GameAssetScrollWidget::ReadFields(eng::TemplateFields& f) {
  f.ComponentRef("Title", Title);
  f.ComponentRef("TitleIcon", TitleIcon);
  f.ComponentRef("HorizonScrollRect", HorizonScrollRect);
  f.NodeRef("SeeAllButton", SeeAllButton);
  std::vector<std::string> sprites;
  f.Read("TitleIconSprites", sprites);
  // Surplus paths are ignored, and a missing one leaves its entry empty, which SetData takes as no
  // icon change.
  for (size_t i = 0; i < sprites.size() && i < TitleIconSprites.size(); ++i) TitleIconSprites[i] = sprites[i];
}

void GameAssetScrollWidget::OnStart() {
  // A second entry on the trigger would run OnClickSeeAll twice for one tap.
  if (wired_) return;
  wired_ = true;
  auto* trigger = SeeAllButton ? SeeAllButton->GetComponent<PointerTrigger>() : nullptr;
  if (!trigger) return;
  std::weak_ptr<eng::Component> self = weak_from_this();
  trigger->AddEntry(PointerTriggerType::PointerClick, [self](const eng::UiPointer&) {
    if (auto live = self.lock(); live && !live->IsDestroyed()) static_cast<GameAssetScrollWidget*>(live.get())->OnClickSeeAll();
  });
}

void GameAssetScrollWidget::SetData(int rowIndex, const std::string& title, std::vector<GameAssetInfoPtr> pictures,
                                    std::function<void(const std::string&, const std::vector<GameAssetInfoPtr>&)> seeAll) {
  index = rowIndex;
  Object().SetName(std::to_string(rowIndex));
  // Stored before the grid is touched, since the item factory reads its pictures from here.
  gameAssetsData = {title, std::move(pictures)};
  onClickSeeAllDel = std::move(seeAll);
  if (eng::UiText* text = Title.Get()) text->SetText(title);
  if (eng::UiImage* icon = TitleIcon.Get()) {
    const std::string& path = TitleIconSprites[title == kHotTitle ? 0 : 1];
    if (!path.empty()) icon->SetSprite(eng::UiSprites::Find(path, "GameAssetScrollWidget"));
  }
  eng::RecyclingGridView* grid = HorizonScrollRect.Get();
  if (!grid) return;
  const int count = static_cast<int>(gameAssetsData.pictures.size());
  if (!isInit) {
    isInit = true;
    ViewItemTemplates::Add(*grid, kItemTemplate);
    std::weak_ptr<eng::Component> self = weak_from_this();
    // The factory holds a weak pointer, so a grid that outlives this widget gets no items instead
    // of reaching a dead one.
    grid->Init(count, [self](eng::RecyclingView& view, int i) -> eng::RecycledItem* {
      auto live = self.lock();
      if (!live || live->IsDestroyed()) return nullptr;
      const auto& list = static_cast<GameAssetScrollWidget*>(live.get())->gameAssetsData.pictures;
      // With five pictures, indices 0 to 4 give tiles, and 5 or -1 gives null.
      if (i < 0 || i >= static_cast<int>(list.size())) return nullptr;
      eng::RecycledItem* item = view.NewItem(kItemTemplate);
      if (auto* tile = item ? item->Object().GetComponent<GameAssetWidget>() : nullptr) {
        tile->SetData(i, list[static_cast<size_t>(i)]);
      }
      return item;
    });
  } else {
    grid->SetItemCount(count, true);
    grid->RefreshAllShownItem();
  }
  const float inset = grid->GetPadding().left;
  float x = 0.0f, y = 0.0f;
  if (StoredOffset(OffsetKey(title, 'x'), x)) {
    // Only a stored x decides whether to restore; a missing y stays at 0.
    StoredOffset(OffsetKey(title, 'y'), y);
    // The left padding is added to the stored x: -300 with a padding of 20 passes -280, and with
    // nothing stored the offset is the padding alone. The move comes first, then y is set while
    // the x it arrived at is kept.
    grid->MoveToItemIndex(0, x + inset);
    grid->SetContentPosition({grid->ContentPosition().x, y});
  } else {
    grid->MoveToItemIndex(0, inset);
  }
}

void GameAssetScrollWidget::OnDeactivated() { StoreOffset(); }

void GameAssetScrollWidget::StoreOffset() {
  eng::RecyclingGridView* grid = HorizonScrollRect.Get();
  // Before the first SetData there is no position to keep, and an empty title would put it under a
  // key that names no row.
  if (!isInit || !grid || gameAssetsData.title.empty()) return;
  const glm::vec2 at = grid->ContentPosition();
  LocalSetting::SetFloat(OffsetKey(gameAssetsData.title, 'x'), at.x);
  LocalSetting::SetFloat(OffsetKey(gameAssetsData.title, 'y'), at.y);
  LocalSetting::Save();
}

void GameAssetScrollWidget::OnClickSeeAll() {
  // Recorded before the callback runs, so whatever it opens can already read which row was used.
  DataManager::TempGameData.LastSeeAllIndex = index;
  if (onClickSeeAllDel) onClickSeeAllDel(gameAssetsData.title, gameAssetsData.pictures);
}
