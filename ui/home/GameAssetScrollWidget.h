#pragma once
// A titled horizontal row of shelf tiles ("GameAssetWidget" items) with a
// see-all button. Nothing in the game fills one yet. The row remembers where
// it was scrolled, per title, when it is switched off, and comes back there.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RecyclingGridView.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "gameplay/data/GameAssetInfo.h"

struct GameAssetsData {
  std::string title;
  std::vector<GameAssetInfoPtr> pictures;
};

class GameAssetScrollWidget : public eng::Component {
 public:
  static constexpr const char* kItemTemplate = "GameAssetWidget";
  static constexpr const char* kHotTitle = "Hot";

  eng::Ref<eng::UiText> Title;
  eng::Ref<eng::UiImage> TitleIcon;
  std::array<std::string, 2> TitleIconSprites;  // for "Hot", for any other title
  eng::Ref<eng::RecyclingGridView> HorizonScrollRect;
  eng::Ref<eng::SceneObject> SeeAllButton;
  GameAssetsData gameAssetsData;
  std::function<void(const std::string& title, const std::vector<GameAssetInfoPtr>& pictures)> onClickSeeAllDel;
  bool isInit = false;
  int index = 0;

  void SetData(int rowIndex, const std::string& title, std::vector<GameAssetInfoPtr> pictures,
               std::function<void(const std::string&, const std::vector<GameAssetInfoPtr>&)> seeAll);
  void OnClickSeeAll();

  // The keys the row's scroll is kept under: "<title>_Offset_x", "<title>_Offset_y".
  static std::string OffsetKey(const std::string& title, char axis);

  // "Title", "TitleIcon", "TitleIconSprites" (two sprite paths), "HorizonScrollRect", "SeeAllButton".
  void ReadFields(eng::TemplateFields& fields) override;

 protected:
  void OnStart() override;
  void OnDeactivated() override;

 private:
  void StoreOffset();
  bool wired_ = false;
};
