#pragma once
// The shop: four tabs, one per prop kind, each a paged list of 9-cell pages of
// prop icons; a display of the chosen prop (the tweezer or flat iron as a
// turning 3D copy, the theme's background, the box's picture); a panel that
// unlocks a random locked prop of the open kind for coins; a button that earns
// coins with a rewarded advert. It opens as a screen (distance 5) or inside
// the home screen's shop tab (distance 4); any number may be open at once.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/bus/MessageBus.h"
#include "engine/step/Step.h"
#include "engine/ui/ModelDisplay.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "gameplay/data/EProp.h"
#include "ui/shop/PageView.h"
#include "ui/shop/ShopPage.h"
#include "ui/widgets/CoinsWidget.h"
#include "ui/window/WindowViewController.h"

class Tweezer;
class Flatiron;
class ShopDisplaySpinners;
class ShopDisplayTouchWidget;
namespace eng {
class AssetObject;
class SpriteAtlas;
}

class ShopView : public WindowViewController {
 public:
  static constexpr const char* kViewName = "ShopView";
  static constexpr int PAGE_CELLS = 9;
  static constexpr int kEmbeddedDistance = 4;
  static constexpr const char* kPageItem = "PageItem";
  static constexpr const char* TWEEZERS_ATLAS_PATH = "Main/Texture/UI/PropIcon/Tweezers/TweezersAtlas.spriteatlas";
  static constexpr const char* FLATIRONS_ATLAS_PATH = "Main/Texture/UI/PropIcon/Flatirons/FlatironsAtlas.spriteatlas";
  static constexpr const char* THEMES_ATLAS_PATH = "Main/Texture/UI/PropIcon/Themes/ThemesAtlas.spriteatlas";
  static constexpr const char* BOXS_ATLAS_PATH = "Main/Texture/UI/PropIcon/Boxs/BoxsAtlas.spriteatlas";
  static constexpr const char* THEMES_BG_PATH = "Main/Texture/UI/ShopView/";

  using Pages = std::vector<std::array<int, PAGE_CELLS>>;
  // The ids in pages of 9, -1 past the end.
  static Pages Paginate(const std::vector<int>& ids);
  // The background file of a theme id.
  static std::string ThemeBackground(int themeId);
  static const char* AtlasPath(EProp kind);

  // Template fields.
  eng::Ref<PageView> m_ShopPage;
  std::array<eng::Ref<ShopPage>, 4> m_ShopPages;
  eng::Ref<CoinsWidget> m_CoinsWidget;
  eng::Ref<eng::SceneObject> m_CoinsFrom;
  eng::Ref<eng::UiText> m_WatchAdNormalRewardTxt, m_UnlockRandomNormalCostTxt;
  eng::Ref<eng::UiImage> m_BoxRootImage, m_ThemeBg;
  eng::Ref<eng::SceneObject> m_PropDisplay;
  eng::Ref<eng::RawImage> m_DisplayImage;
  eng::Ref<eng::ModelDisplay> m_Display;  // on the display image
  eng::Ref<ShopDisplayTouchWidget> m_DisplayTouch;
  eng::Ref<eng::SceneObject> m_UnlockRandom, m_ComingTweezer, m_ComingFlatiron;
  // Shown as a screen only: inside the home screen's tab the tab bar leads away.
  eng::Ref<eng::SceneObject> m_BackButton;

  // Run-time state.
  EProp m_CurrentPageType = EProp::Tweezer;
  std::array<Pages, 4> m_IdLists;  // tweezers, flat irons, themes, boxes
  std::array<std::shared_ptr<eng::SpriteAtlas>, 4> m_Atlases;
  eng::Ref<Tweezer> m_DisplayTweezer;
  eng::Ref<Flatiron> m_DisplayFlatiron;

  ShopView();
  ~ShopView() override;
  void ViewDidInit(const ViewParams& param) override;
  void ViewWillClose() override;
  bool InvokeHandler(const std::string& handler, const std::string& arg) override;

  void OnClickWatchAd();
  void OnClickUnlockRandom();
  void OnSelectPage(int pageIndex);
  void OnSelectProp(eng::SceneObject* grid, int id, const std::string& tag);
  void UpdateUnlockPanel();
  void UpdateDisplay();

  ShopPage* PageOf(EProp kind) const { return m_ShopPages[static_cast<int>(kind)].Get(); }
  eng::SceneObject* TweezerObjRoot() const;
  eng::SceneObject* FlatironObjRoot() const;

  void ReadFields(eng::TemplateFields& fields) override;

 protected:
  void OnDestroyed() override { Teardown(); }

 private:
  eng::RecycledItem* GetPage(EProp kind, eng::RecyclingView& view, int index);
  eng::Step WatchAdReward();
  // Puts a tool copy on the layer the display's camera draws.
  void OnDisplayLayer(eng::SceneObject* copy);
  void Teardown();

  std::array<eng::Ref<eng::SceneObject>, 4> pageNodes_;
  std::shared_ptr<eng::AssetObject> pageItem_;
  std::unique_ptr<ShopDisplaySpinners> spinners_;
  eng::MessageBus::Token selectToken_ = 0;
  eng::StepHandle unlockWait_, rewardStep_;
  bool closed_ = false;
};
