#pragma once
// The home screen, at the normal distance under every other screen. Tabs:
// Home (a strip of categories over a grid of picture cells), Daily (day slots
// by month, when the remote switch shows it), Shop (the shop screen embedded
// one distance nearer) and My work (finished pictures on decorated shelves).
// It asks for a rating once, continues the recent picture, and scrolls to a
// just-finished picture's cell while the finished board flies into it.
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/step/Step.h"
#include "engine/ui/RecyclingGridView.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "gameplay/data/CustomGameAssetInfo.h"
#include "gameplay/data/GameAssetInfo.h"
#include "ui/play/IHomeScroll.h"
#include "ui/window/WindowViewController.h"

class MainMenuView : public WindowViewController, public IHomeScroll {
 public:
  static constexpr const char* kViewName = "MainMenuView";
  static constexpr const char* kAll = "全部";
  static constexpr const char* kShopView = "ShopView";
  static constexpr int kShopDistance = 4;
  static constexpr int PLATEFORM_COL = 3;
  static constexpr int kMinShelfPictures = 15;
  static constexpr int kShelvesPerBackground = 5;
  static constexpr const char* kRateUs = "RateUs";
  static constexpr const char* kNothingToContinue = "New Game Will Coming Soon";
  static constexpr const char* kScrollIndex = "MainMenuScrollIndex";
  static constexpr const char* kScrollOffset = "MainMenuScrollOffset";

  // Template references.
  eng::Ref<eng::SceneObject> ButtonGroup3, ButtonGroup4, HomePage, DailyPage, CollectionPage;
  eng::Ref<eng::Toggle> HomeToggle, ShopToggle, MyWorkToggle, HomeToggle1, DailyToggle1, ShopToggle1, MyWorkToggle1;
  eng::Ref<eng::RecyclingListView> CategoryListView, DailyList, ListView, BGListView;
  eng::Ref<eng::RecyclingGridView> HomeGameListView;
  eng::Ref<eng::UiText> coinText;
  glm::vec4 BGGradient0{0.99f, 0.93f, 0.85f, 1.0f}, BGGradient1{0.96f, 0.88f, 0.78f, 1.0f};

  // State.
  bool isPad = false;
  std::vector<std::string> categoryNames;
  std::map<std::string, std::vector<GameAssetInfoPtr>> categoryDic;
  std::string selectedCategory;
  bool isHomeGridInit = false;
  std::vector<DailyCustomInfo> DailyCustomInfos;
  std::vector<GameAssetInfoPtr> game_infos, unlock_infos;
  int plateform_count = 0, bg_count = 0;
  std::vector<int> items;
  eng::Ref<eng::SceneObject> shopView;
  // The backdrop behind the Home page's lists ("Background").
  eng::Ref<eng::SceneObject> homeBackdrop;
  // Where the finished board is (the board scene's flip root, when there is one).
  std::function<eng::SceneObject*()> flipRootSource;

  // The open home screen, or none.
  static MainMenuView* Find();

  // Opaque over the whole screen: the board scene need not draw under it.
  bool CoversScene() const override { return true; }
  void ViewDidInit(const ViewParams& param) override;
  void ViewDidAppear(const WindowViewInfo* previousView) override;
  void ViewWillClose() override;

  void choiceCategory(const std::string& name);
  const std::vector<GameAssetInfoPtr>& SelectedList() const;
  void OnBtnStartNext();
  void OnBtnShopClick();
  void OnHomeToggle(bool isOn);
  void OnDailyToggle(bool isOn);
  void OnShopToggle(bool isOn);
  void OnMyWorkToggle(bool isOn);
  void refreshCollection();
  // The Home page and the screen's backdrop are shown only while neither the
  // Daily nor the My work page (each opaque over both) is: hidden, the grid
  // neither draws nor updates its cells.
  void ShowChosenPage();
  void GetCurrentGameItem(int& row, int& slot);
  // The shelf list back at the stored row and offset (nothing calls it yet).
  void loadLastPos();
  // Keeps nothing: the stored position is only ever read.
  void SaveScrollData() {}

  eng::Step ScrollToItem(std::string metaId) override;
  eng::Step ScrollToCustomItem(std::string customId) override;

  // The finished board's extent in world units once scaled to 1.6 / map size
  // (cells are a unit apart).
  static constexpr float kFlyInBoardExtent = 1.6f;
  // The depth the board flies to: the near plane, or farther where the board
  // at the near plane would overflow a cell of that many pixels (it then just
  // covers the cell).
  static float FlyInDepth(const eng::Camera& camera, const glm::vec2& cellPixels);

  // One entry per shelf row: decoration group 0-3, or -1. pick gives 1 or 2.
  static std::vector<int> DecorationPlan(int rows, const std::function<int()>& pick);

  bool InvokeHandler(const std::string& handler, const std::string& arg) override;
  bool InvokeToggleHandler(const std::string& handler, bool isOn) override;
  void ReadFields(eng::TemplateFields& fields) override;

 protected:
  void OnEndOfFrame() override;

 private:
  void BuildHome();
  void BuildDaily();
  void BuildCollection();
  // The flip root's fly-in to the cell at that rect's centre.
  eng::Step FlyBoardTo(eng::SceneObject* cell);
  eng::SceneObject* FlipRoot();

  std::mt19937 random_{std::random_device{}()};
};
