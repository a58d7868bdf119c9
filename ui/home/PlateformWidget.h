#pragma once
// A shelf row of the My work page: three picture tiles and four decoration
// groups, of which at most one shows.
#include <array>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/home/GameAssetWidget.h"

class PlateformWidget : public eng::Component {
 public:
  static constexpr int kTiles = 3;
  static constexpr int kGroups = 4;

  std::array<eng::Ref<eng::SceneObject>, kTiles> itemWidgets;
  std::array<eng::Ref<eng::SceneObject>, kGroups> ItemGroups;
  int last_index = -1;
  bool shown = false;

  // Decoration group index mod 4, or none for -1; nothing when it already shows it.
  void ShowItem(int index);
  GameAssetWidget* Tile(int k) const;

  // "itemWidgets": three node paths of tiles; "ItemGroups": four of alpha groups.
  void ReadFields(eng::TemplateFields& fields) override;
};
