#pragma once
// A row of the daily list: two day slots, the second hidden on a last single row.
#include <array>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "gameplay/data/CustomGameAssetInfo.h"
#include "ui/home/DailyCustomWidget.h"

class DailyItemView : public eng::Component {
 public:
  std::array<eng::Ref<eng::SceneObject>, 2> itemWidgets;

  void SetData(const DailyCustomInfo& row);
  DailyCustomWidget* Slot(int k) const;

  // "itemWidgets": two node paths of slots.
  void ReadFields(eng::TemplateFields& fields) override;
};
