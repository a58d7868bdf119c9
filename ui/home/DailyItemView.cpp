/*
 * Spreads a row's slots over two scene nodes: SetData switches each node on or off and passes the
 * slot to the node's DailyCustomWidget.
 */
#include "ui/home/DailyItemView.h"

#include <string>
#include <vector>

#include "engine/scene/TemplateFields.h"

void DailyItemView::ReadFields(eng::TemplateFields& f) {
  std::vector<std::string> slots;
  f.Read("itemWidgets", slots);
  for (size_t i = 0; i < slots.size() && i < itemWidgets.size(); ++i) f.NodeRefAt("itemWidgets", slots[i], itemWidgets[i]);
}

DailyCustomWidget* DailyItemView::Slot(int k) const {
  // Gives null for an index other than 0 or 1 and for an unbound node, so callers must test the
  // result.
  if (k < 0 || k >= 2 || !itemWidgets[static_cast<size_t>(k)]) return nullptr;
  return itemWidgets[static_cast<size_t>(k)]->GetComponent<DailyCustomWidget>();
}

void DailyItemView::SetData(const DailyCustomInfo& row) {
  for (int k = 0; k < 2; ++k) {
    eng::SceneObject* obj = itemWidgets[static_cast<size_t>(k)].Get();
    if (!obj) continue;
    // With one slot in the row, k = 1 has no data and its node goes dark; a later full row
    // switches it on again.
    const bool has = static_cast<size_t>(k) < row.CustomGameAssetInfos.size();
    obj->SetActive(has);
    if (has) {
      if (auto* w = Slot(k)) w->setData(row.CustomGameAssetInfos[static_cast<size_t>(k)]);
    }
  }
}
