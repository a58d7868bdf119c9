/*
 * Binds a shelf row's tiles and decorations from the template and switches decorations by alpha
 * alone, leaving the objects' active state untouched.
 */
#include "ui/home/PlateformWidget.h"

#include <string>
#include <vector>

#include "engine/scene/TemplateFields.h"

void PlateformWidget::ReadFields(eng::TemplateFields& f) {
  std::vector<std::string> tiles, groups;
  f.Read("itemWidgets", tiles);
  f.Read("ItemGroups", groups);
  for (size_t i = 0; i < tiles.size() && i < itemWidgets.size(); ++i) {
    f.NodeRefAt("itemWidgets", tiles[i], itemWidgets[i]);
  }
  for (size_t i = 0; i < groups.size() && i < ItemGroups.size(); ++i) {
    f.NodeRefAt("ItemGroups", groups[i], ItemGroups[i]);
  }
}

void PlateformWidget::ShowItem(int index) {
  // The shown flag matters because last_index starts at -1: without it a first ShowItem(-1) would
  // return here and leave the template's alphas in place.
  if (shown && index == last_index) return;
  shown = true;
  last_index = index;
  for (auto& group : ItemGroups) {
    if (auto* g = group ? group->GetComponent<eng::CanvasGroup>() : nullptr) g->SetAlpha(0.0f);
  }
  if (index < 0) return;
  // Index 6 shows group 2, as 6 % 4 is 2.
  const auto& group = ItemGroups[static_cast<size_t>(index % kGroups)];
  if (auto* g = group ? group->GetComponent<eng::CanvasGroup>() : nullptr) g->SetAlpha(1.0f);
}

GameAssetWidget* PlateformWidget::Tile(int k) const {
  if (k < 0 || k >= kTiles || !itemWidgets[static_cast<size_t>(k)]) return nullptr;
  return itemWidgets[static_cast<size_t>(k)]->GetComponent<GameAssetWidget>();
}
