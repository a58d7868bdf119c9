/*
 * Fills the home grid, the daily list and the My work shelves from DataManager, switches between
 * their pages, and flies a finished board into its cell. ViewDidInit builds all three. The list
 * callbacks hold the menu weakly and read its vectors by index on each call, so a vector must be
 * filled before its list gets the new count. The tab handlers set their own page and leave Home to
 * ShowChosenPage. ScrollToItem and ScrollToCustomItem find the cell, wait for FlyBoardTo and then
 * have the cell reload.
 */
#include "ui/home/MainMenuView.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/config/Global.h"
#include "core/settings/LocalSetting.h"
#include "engine/base/Clock.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/TemplateFields.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiScreenRect.h"
#include "engine/ui/UiText.h"
#include "gameplay/data/DataManager.h"
#include "gameplay/ports/IAdsPlayController.h"
#include "gameplay/scene/SceneProxy.h"
#include "ui/home/CategoryItem.h"
#include "ui/home/DailyItemView.h"
#include "ui/home/DailySlots.h"
#include "ui/home/HomeGrid.h"
#include "ui/home/HomeItemView.h"
#include "ui/home/LoadingView.h"
#include "ui/home/PlateformWidget.h"
#include "ui/home/ViewItemTemplates.h"
#include "ui/ports/IHomeAnalytics.h"
#include "ui/window/SceneCameraSwitch.h"
#include "ui/window/WindowManagerV2.h"

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("MainMenuView");
  return log;
}

IHomeAnalytics& Analytics() { return eng::ServiceRegistry::Get<IHomeAnalytics>(); }

void Show(eng::SceneObject* obj, bool on) {
  if (obj) obj->SetActive(on);
}

// Gives null once the component is gone or destroyed. The cast is unchecked, so T must be the type
// the weak pointer was taken from.
template <class T>
T* Live(const std::weak_ptr<eng::Component>& self) {
  auto live = self.lock();
  return live && !live->IsDestroyed() ? static_cast<T*>(live.get()) : nullptr;
}

// Rounds up for n of 0 or more and d above 0: 7 by 3 gives 9 / 3 = 3, 6 by 3 gives 8 / 3 = 2, and
// 0 gives 0.
int CeilDiv(int n, int d) { return (n + d - 1) / d; }

// The Home page shown for the while of a scroll (a hidden grid lays out
// nothing, so its cell would have no place), then the tabs' choice again.
class HomePageShown {
 public:
  explicit HomePageShown(MainMenuView& menu) : menu_(menu.weak_from_this()) {
    if (menu.HomePage) menu.HomePage->SetActive(true);
  }
  // Runs on each way out of the scroll, early returns included. The weak pointer covers a menu
  // destroyed while the scroll was waiting.
  ~HomePageShown() {
    if (auto* menu = Live<MainMenuView>(menu_)) menu->ShowChosenPage();
  }
  // A copy would put the tabs' choice back when it died, while the scroll still needs the page.
  HomePageShown(const HomePageShown&) = delete;
  HomePageShown& operator=(const HomePageShown&) = delete;

 private:
  std::weak_ptr<eng::Component> menu_;
};

// The first-launch day as stored (seconds since 1970), else today, logged.
eng::LocalDate FirstLaunchDay(const eng::LocalDate& today) {
  const std::string text = LocalSetting::GetString(DataManager::kFistLaunchTime);
  int64_t seconds = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // The whole text must be a number: "12x" parses as 12 but stops at the x and is refused, as is a
  // value too large for 64 bits.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
    Log()->warn("first-launch time '{}' is not a number; the daily list starts today", text);
    return today;
  }
  return DailySlots::WallDayOf(seconds);
}

}  // namespace

MainMenuView* MainMenuView::Find() {
  // Looks only at the normal window distance, and gives null when the view is not open there.
  eng::SceneObject* view = WindowManagerV2::GetView(kViewName, WindowManagerV2::NormalWindowDistance);
  return view ? view->GetComponent<MainMenuView>() : nullptr;
}

void MainMenuView::ReadFields(eng::TemplateFields& f) {
  f.NodeRef("ButtonGroup3", ButtonGroup3);
  f.NodeRef("ButtonGroup4", ButtonGroup4);
  f.NodeRef("HomePage", HomePage);
  f.NodeRef("DailyPage", DailyPage);
  f.NodeRef("CollectionPage", CollectionPage);
  f.ComponentRef("HomeToggle", HomeToggle);
  f.ComponentRef("ShopToggle", ShopToggle);
  f.ComponentRef("MyWorkToggle", MyWorkToggle);
  f.ComponentRef("HomeToggle1", HomeToggle1);
  f.ComponentRef("DailyToggle1", DailyToggle1);
  f.ComponentRef("ShopToggle1", ShopToggle1);
  f.ComponentRef("MyWorkToggle1", MyWorkToggle1);
  f.ComponentRef("CategoryListView", CategoryListView);
  f.ComponentRef("HomeGameListView", HomeGameListView);
  f.ComponentRef("DailyList", DailyList);
  f.ComponentRef("ListView", ListView);
  f.ComponentRef("BGListView", BGListView);
  f.ComponentRef("coinText", coinText);
  f.Read("BGGradient0", BGGradient0);
  f.Read("BGGradient1", BGGradient1);
}

void MainMenuView::ViewDidInit(const ViewParams& param) {
  WindowViewController::ViewDidInit(param);
  // Must come before BuildHome, whose first choiceCategory fixes the grid's columns from it.
  isPad = HomeGrid::IsPad(eng::RenderSystem::Get().ScreenSize());
  const bool daily = Global::RemoteConfig().showDailyModule;
  // Exactly one of the two button groups is switched on; the daily list is built in either case.
  Show(ButtonGroup4.Get(), daily);
  Show(ButtonGroup3.Get(), !daily);
  homeBackdrop = Object().FindChild("Background");
  Show(HomePage.Get(), true);
  Show(DailyPage.Get(), false);
  Show(CollectionPage.Get(), false);
  BuildHome();
  BuildDaily();
  BuildCollection();
}

void MainMenuView::ViewDidAppear(const WindowViewInfo* previousView) {
  WindowViewController::ViewDidAppear(previousView);
  if (eng::UiText* coins = coinText.Get()) coins->SetText(std::to_string(DataManager::Instance().Coins()));
  if (LocalSetting::GetBool(kRateUs, false)) return;
  // Leaves without setting the flag, so the rating prompt waits for an appearance with at least
  // one displayed level. After that the stored flag keeps it from coming back.
  if (DataManager::Instance().DisplayedLevels().empty()) return;
  WindowManagerV2::ShowPopUpView("RateView", {-1});
  LocalSetting::SetBool(kRateUs, true);
  LocalSetting::Save();
}

void MainMenuView::ViewWillClose() {
  // The shop opened by the tab is a window of its own at kShopDistance, so the menu has to close
  // it along with itself.
  if (shopView) WindowManagerV2::CloseView(shopView.Get(), kShopDistance);
  shopView = nullptr;
  WindowViewController::ViewWillClose();
}

// ---- Home tab ----

void MainMenuView::BuildHome() {
  auto& data = DataManager::Instance();
  categoryNames.clear();
  categoryDic.clear();
  // Goes in first, so categoryNames is never empty and the front() at the end of BuildHome is
  // valid.
  categoryNames.push_back(kAll);
  categoryDic[kAll] = data.AllGameAssets();
  for (const std::string& name : data.CategoryNames()) {
    // A catalogue category with the same name would show twice in the strip and replace the full
    // list.
    if (name == kAll) continue;
    const auto it = data.GameAssetsDic().find(name);
    categoryNames.push_back(name);
    // A category without an entry keeps its place in the strip with an empty list.
    categoryDic[name] = it == data.GameAssetsDic().end() ? std::vector<GameAssetInfoPtr>{} : it->second;
  }
  std::weak_ptr<eng::Component> self = weak_from_this();
  if (eng::RecyclingListView* strip = CategoryListView.Get()) {
    ViewItemTemplates::Add(*strip, "category");
    strip->Init(static_cast<int>(categoryNames.size()), [self](eng::RecyclingView& view, int index) -> eng::RecycledItem* {
      auto* menu = Live<MainMenuView>(self);
      if (!menu || index < 0 || index >= static_cast<int>(menu->categoryNames.size())) return nullptr;
      eng::RecycledItem* item = view.NewItem("category");
      auto* category = item ? item->Object().GetComponent<CategoryItem>() : nullptr;
      if (!category) return item;
      const std::string& name = menu->categoryNames[static_cast<size_t>(index)];
      category->SetData(name, name == menu->selectedCategory);
      // Set again on each fill, since a recycled item may come back for another category. It
      // reaches the menu through the weak pointer, as the item may outlive it.
      category->onItemClick = [self](const std::string& chosen) {
        auto* m = Live<MainMenuView>(self);
        if (!m) return;
        // The grid changes first; the advert gets an empty callback, so nothing waits for it.
        m->choiceCategory(chosen);
        eng::ServiceRegistry::Get<IAdsPlayController>().StartPlayInterstitial(INTERSTITIAL_PLACE::Clickcategory, {});
      };
      return item;
    });
  }
  // Comes after the strip's Init, so that its refresh marks the chosen category. This first call
  // also sets up the grid.
  choiceCategory(categoryNames.front());
}

const std::vector<GameAssetInfoPtr>& MainMenuView::SelectedList() const {
  // A static empty list, so that the returned reference stays valid for an unknown category. Other
  // results point into categoryDic and last until BuildHome clears it.
  static const std::vector<GameAssetInfoPtr> none;
  const auto it = categoryDic.find(selectedCategory);
  return it == categoryDic.end() ? none : it->second;
}

void MainMenuView::choiceCategory(const std::string& name) {
  // Set before the refreshes, because the callbacks of both the strip and the grid read it.
  selectedCategory = name;
  if (eng::RecyclingListView* strip = CategoryListView.Get()) strip->RefreshAllShownItem();
  eng::RecyclingGridView* grid = HomeGameListView.Get();
  if (!grid) return;
  const int count = static_cast<int>(SelectedList().size());
  if (isHomeGridInit) {
    grid->SetItemCount(count, true);
    // The same index now stands for another picture, so the cells on show must be filled again
    // even if the count is unchanged.
    grid->RefreshAllShownItem();
    return;
  }
  // From here on runs once: the shape comes from the design width at the first choice, and later
  // choices only change count and contents.
  isHomeGridInit = true;
  const HomeGridShape shape = HomeGrid::ShapeFor(isPad, WindowManagerV2::GetDesignResolution().x);
  grid->SetFixedCount(shape.columns);
  eng::Padding padding = grid->GetPadding();
  padding.left = static_cast<float>(shape.leftInset);
  grid->SetPadding(padding);
  grid->SetSpacing(shape.spacing);
  ViewItemTemplates::Add(*grid, "HomeItemView");
  std::weak_ptr<eng::Component> self = weak_from_this();
  grid->Init(count, [self](eng::RecyclingView& view, int index) -> eng::RecycledItem* {
    auto* menu = Live<MainMenuView>(self);
    if (!menu) return nullptr;
    // Looked up on each call, so this one callback serves whichever category is selected.
    const auto& list = menu->SelectedList();
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    eng::RecycledItem* item = view.NewItem("HomeItemView");
    if (auto* cell = item ? item->Object().GetComponent<HomeItemView>() : nullptr) {
      cell->SetData(index, list[static_cast<size_t>(index)]);
    }
    return item;
  });
}

// ---- Daily tab ----

void MainMenuView::BuildDaily() {
  const eng::LocalDate today = eng::Clock::Get().LocalNow();
  // Filled before the list's Init, whose callback indexes into it.
  DailyCustomInfos = DailySlots::Build(today, FirstLaunchDay(today), Global::RemoteConfig().CustomCount,
                                       &DailySlots::StoredDailyPicture);
  eng::RecyclingListView* list = DailyList.Get();
  if (!list) return;
  // The list mixes two kinds of row, so both templates are registered.
  ViewItemTemplates::Add(*list, "TextView");
  ViewItemTemplates::Add(*list, "DailyItemView");
  std::weak_ptr<eng::Component> self = weak_from_this();
  list->Init(static_cast<int>(DailyCustomInfos.size()), [self](eng::RecyclingView& view, int index) -> eng::RecycledItem* {
    auto* menu = Live<MainMenuView>(self);
    if (!menu || index < 0 || index >= static_cast<int>(menu->DailyCustomInfos.size())) return nullptr;
    const DailyCustomInfo& row = menu->DailyCustomInfos[static_cast<size_t>(index)];
    // A month row is a heading: it takes the month name from its first picture, and keeps the
    // template's text if it has none.
    if (row.customType == CustomType::Month) {
      eng::RecycledItem* item = view.NewItem("TextView");
      auto* text = item ? item->Object().GetComponentInChildren<eng::UiText>() : nullptr;
      if (text && !row.CustomGameAssetInfos.empty()) text->SetText(row.CustomGameAssetInfos.front()->monthName);
      return item;
    }
    eng::RecycledItem* item = view.NewItem("DailyItemView");
    if (auto* rowView = item ? item->Object().GetComponent<DailyItemView>() : nullptr) rowView->SetData(row);
    return item;
  });
}

// ---- My work tab ----

std::vector<int> MainMenuView::DecorationPlan(int rows, const std::function<int()>& pick) {
  // Gives each shelf row a decoration 0 to 3, or -1 for none. Row 0 is decorated, and each pick
  // says how many rows on the next one comes, with the decorations used in turn. Six rows with
  // picks 2, 1, 2 give 0, -1, 1, 2, -1, 3. A count of zero or less gives an empty plan.
  std::vector<int> plan(static_cast<size_t>(rows > 0 ? rows : 0), -1);
  int a = -1, s = 0;
  for (int row = 0; row < rows; ++row) {
    if (row != s) continue;
    int r = pick ? pick() : 1;
    // A pick of 0 or less would leave s at or behind the current row, and no later row would be
    // decorated.
    if (r < 1 || r > 2) r = 1;
    a = (a + 1) % 4;
    s += r;
    plan[static_cast<size_t>(row)] = row == 0 ? 0 : a;
  }
  return plan;
}

void MainMenuView::BuildCollection() {
  // Holds only real pictures, since GetCurrentGameItem counts it to find the last one. The empty
  // places are added to the copy in game_infos.
  unlock_infos = DataManager::Instance().DisplayedLevelInfos();
  game_infos = unlock_infos;
  while (static_cast<int>(game_infos.size()) < kMinShelfPictures) game_infos.push_back(nullptr);
  plateform_count = CeilDiv(static_cast<int>(game_infos.size()), PLATEFORM_COL);
  bg_count = CeilDiv(plateform_count, kShelvesPerBackground);
  // Drawn anew on each build, so a refresh can move the decorations.
  items = DecorationPlan(plateform_count, [this] { return std::uniform_int_distribution<int>(1, 2)(random_); });

  std::weak_ptr<eng::Component> self = weak_from_this();
  if (eng::RecyclingListView* bgs = BGListView.Get()) {
    ViewItemTemplates::Add(*bgs, "BG");
    // An empty list has not been set up yet; later builds only change its count and refill it.
    if (bgs->ItemCount() == 0) {
      bgs->Init(bg_count, [self](eng::RecyclingView& view, int index) -> eng::RecycledItem* {
        auto* menu = Live<MainMenuView>(self);
        if (!menu) return nullptr;
        eng::RecycledItem* item = view.NewItem("BG");
        if (!item) return nullptr;
        if (auto* rect = item->Object().GetComponent<eng::UiRect>()) {
          // Makes each background as tall as the visible area and keeps its width.
          if (eng::UiRect* viewport = view.Viewport()) rect->SetSizeDelta({rect->SizeDelta().x, viewport->Size().y});
        }
        if (auto* image = item->Object().GetComponent<eng::UiImage>()) {
          image->SetColor(index % 2 == 1 ? menu->BGGradient1 : menu->BGGradient0);
        }
        return item;
      });
    } else {
      bgs->SetItemCount(bg_count, true);
      bgs->RefreshAllShownItem();
    }
  }
  if (eng::RecyclingListView* shelves = ListView.Get()) {
    ViewItemTemplates::Add(*shelves, "plateform");
    // Reads the menu's current members on each call, so the callback given to the first Init also
    // serves later builds.
    auto getter = [self](eng::RecyclingView& view, int row) -> eng::RecycledItem* {
      auto* menu = Live<MainMenuView>(self);
      if (!menu || row < 0 || row >= menu->plateform_count) return nullptr;
      eng::RecycledItem* item = view.NewItem("plateform");
      auto* shelf = item ? item->Object().GetComponent<PlateformWidget>() : nullptr;
      if (!shelf) return item;
      shelf->ShowItem(menu->items[static_cast<size_t>(row)]);
      for (int k = 0; k < PLATEFORM_COL; ++k) {
        GameAssetWidget* tile = shelf->Tile(k);
        if (!tile) continue;
        // Pictures run along the shelf and then down: with three to a shelf, row 2 and place 1 is
        // picture 7, counted from 0.
        const size_t at = static_cast<size_t>(row * PLATEFORM_COL + k);
        // The last shelf may reach past the end of the list; those tiles are hidden. Empty places
        // inside the list go to SetData as null.
        if (at < menu->game_infos.size()) tile->SetData(k, menu->game_infos[at]);
        else tile->HideSelf();
      }
      return item;
    };
    if (shelves->ItemCount() == 0) {
      shelves->Init(plateform_count, getter);
    } else {
      shelves->SetItemCount(plateform_count, true);
      // A new picture may only take over an empty place and leave the row count as it was, so the
      // visible shelves are filled again in any case.
      shelves->RefreshAllShownItem();
    }
  }
}

void MainMenuView::refreshCollection() { BuildCollection(); }

void MainMenuView::GetCurrentGameItem(int& row, int& slot) {
  // Finds the place of the last real picture: with three to a shelf, 7 pictures give row 6 / 3 = 2
  // and slot 6 % 3 = 0. With none, both are 0.
  const int count = static_cast<int>(unlock_infos.size());
  row = count > 0 ? (count - 1) / PLATEFORM_COL : 0;
  slot = count > 0 ? (count - 1) % PLATEFORM_COL : 0;
}

void MainMenuView::loadLastPos() {
  eng::RecyclingListView* shelves = ListView.Get();
  if (!shelves) return;
  int index = LocalSetting::GetInt(kScrollIndex, 0);
  float offset = LocalSetting::GetFloat(kScrollOffset, 0.0f);
  // Kept at 0 or more so that the clamp below has valid bounds even for an empty list.
  const int last = std::max(0, shelves->ItemCount() - 1);
  if (index < 0 || index > last) {
    Log()->warn("stored shelf row {} is outside 0..{}; the nearest row is taken", index, last);
    index = std::clamp(index, 0, last);
  }
  if (!std::isfinite(offset)) {
    Log()->warn("stored shelf offset is not a number; 0 is taken");
    offset = 0.0f;
  }
  // The row at the offset; setting the content's position to the bare offset
  // as well would throw the row away.
  shelves->MoveToItemIndex(index, offset);
}

void MainMenuView::OnEndOfFrame() {
  // The backgrounds scroll with the shelves.
  eng::RecyclingListView* bgs = BGListView.Get();
  eng::RecyclingListView* shelves = ListView.Get();
  // Skipped while the page is hidden, when there is nothing to keep in step.
  if (bgs && shelves && CollectionPage && CollectionPage->ActiveInHierarchy()) {
    // The two lists can differ in length, so the position is passed on as a fraction of the whole
    // scroll and not as a distance.
    bgs->SetVerticalNormalizedPosition(shelves->VerticalNormalizedPosition());
  }
}

// ---- tabs and buttons ----

void MainMenuView::OnHomeToggle(bool isOn) {
  // Only logs: Home comes back when the other tabs' handlers switch their pages off and call
  // ShowChosenPage.
  if (isOn) Analytics().ClickHomePage();
}

void MainMenuView::OnDailyToggle(bool isOn) {
  // The page must be switched first, because ShowChosenPage reads which pages are active.
  Show(DailyPage.Get(), isOn);
  ShowChosenPage();
  if (isOn) Analytics().EnterDaily();
}

void MainMenuView::OnShopToggle(bool isOn) {
  if (isOn) {
    // A shop already open at this distance is used again, so no second one is put on top.
    eng::SceneObject* shop = WindowManagerV2::GetView(kShopView, kShopDistance);
    if (!shop) shop = WindowManagerV2::ShowView(kShopView, kShopDistance, true, true, true, 0, {});
    // Remembered so that switching the tab off, or closing the menu, can close it.
    shopView = shop;
    Show(shop, true);
    Analytics().EnterShop();
    Analytics().ClickCabinetPage();
    return;
  }
  if (eng::SceneObject* shop = shopView.Get()) {
    Show(shop, false);
    WindowManagerV2::CloseView(shop, kShopDistance);
  }
  // Cleared so that ViewWillClose does not close the same window a second time.
  shopView = nullptr;
}

void MainMenuView::OnMyWorkToggle(bool isOn) {
  Show(CollectionPage.Get(), isOn);
  ShowChosenPage();
  if (isOn) Analytics().ClickCollectionPage();
}

void MainMenuView::ShowChosenPage() {
  // Asks for the page's own switch and not its state in the hierarchy, so the answer holds while
  // the menu itself is hidden.
  const auto shown = [](const eng::Ref<eng::SceneObject>& page) { return page && page->ActiveSelf(); };
  // Home is what remains when neither of the other two pages is on. The shop does not count, so
  // Home stays active under it.
  const bool home = !shown(DailyPage) && !shown(CollectionPage);
  Show(HomePage.Get(), home);
  Show(homeBackdrop.Get(), home);
}

void MainMenuView::OnBtnStartNext() {
  auto& data = DataManager::Instance();
  GameAssetInfoPtr picture;
  if (LocalSetting::Has(LoadingView::kRecentGame)) {
    GameAssetInfo stored;
    std::string why;
    // Only the id is used from the stored copy; the picture itself comes from the catalogue. If
    // either step fails, picture stays null and the next game is taken below.
    if (!LocalSetting::TryGetObject(LoadingView::kRecentGame, stored, &why)) {
      Log()->warn("the recent game cannot be read ({}); the next picture is taken", why);
    } else if (!(picture = data.GetInfoByMetaId(stored.metaId))) {
      Log()->warn("the recent game '{}' is not in the catalogue; the next picture is taken", stored.metaId);
    }
  }
  // A recent picture that is already finished is passed over as well, so the button leads on to
  // the next one.
  if (!picture || data.HasGetFinishReward(picture->metaId)) picture = data.GetNextGame();
  if (!picture) {
    Log()->error(kNothingToContinue);
    return;
  }
  LoadingView::GotoGame(picture);
}

void MainMenuView::OnBtnShopClick() {
  WindowManagerV2::ShowView(kShopView, true, {});
  Analytics().EnterShop();
}

bool MainMenuView::InvokeHandler(const std::string& handler, const std::string& arg) {
  // The handlers are chosen by name. A name not listed here goes to the base class, whose answer
  // is returned; true means it was handled.
  if (handler == "OnBtnStartNext") OnBtnStartNext();
  else if (handler == "OnBtnShopClick") OnBtnShopClick();
  else return WindowViewController::InvokeHandler(handler, arg);
  return true;
}

bool MainMenuView::InvokeToggleHandler(const std::string& handler, bool isOn) {
  if (handler == "OnHomeToggle") OnHomeToggle(isOn);
  else if (handler == "OnDailyToggle") OnDailyToggle(isOn);
  else if (handler == "OnShopToggle") OnShopToggle(isOn);
  else if (handler == "OnMyWorkToggle") OnMyWorkToggle(isOn);
  else return WindowViewController::InvokeToggleHandler(handler, isOn);
  return true;
}

// ---- the fly-in after a finish ----

eng::SceneObject* MainMenuView::FlipRoot() {
  // A source set from outside takes the place of the scene's board. The result may be null, and
  // the callers then skip the flight.
  if (flipRootSource) return flipRootSource();
  SceneProxy* scene = SceneProxy::Instance();
  return scene ? scene->FlipRoot() : nullptr;
}

float MainMenuView::FlyInDepth(const eng::Camera& camera, const glm::vec2& cellPixels) {
  const float nearPlane = camera.NearClip();
  // An orthographic camera draws the board at the same size at any depth, so none needs to be
  // worked out.
  if (camera.IsOrthographic()) return nearPlane;
  // The shorter side, so that the board fits the cell both ways.
  const float side = std::min(cellPixels.x, cellPixels.y);
  const float halfTan = std::tan(glm::radians(camera.FieldOfView()) * 0.5f);
  const float screenHigh = static_cast<float>(camera.PixelSize().y);
  // Written as negated comparisons so that NaN is caught along with zero and negative values,
  // before the division below.
  if (!(side > 0.0f) || !(halfTan > 0.0f) || !(screenHigh > 0.0f)) return nearPlane;
  // At depth d the board spans extent * screenHigh / (2 d tan) pixels: the depth
  // where that equals the cell's side, unless the near plane is already farther.
  const float cover = kFlyInBoardExtent * screenHigh / (2.0f * halfTan * side);
  if (!std::isfinite(cover)) return nearPlane;
  // The far limit is itself held at the near plane or beyond, since clamp needs its lower bound
  // not to exceed the upper.
  return std::clamp(cover, nearPlane, std::max(nearPlane, camera.FarClip() * 0.5f));
}

eng::Step MainMenuView::FlyBoardTo(eng::SceneObject* cell) {
  eng::SceneObject* flip = FlipRoot();
  eng::Camera* camera = eng::Camera::Main();
  const std::optional<eng::RectBox> rect = cell ? eng::ScreenRectOf(*cell) : std::nullopt;
  // With no board, camera or place on screen the step ends at once, and the caller goes straight
  // on to reload the cell.
  if (!flip || !camera || !rect) co_return;
  const glm::vec2 point = rect->Center() + glm::vec2(5.0f, 0.0f);
  const glm::vec3 target = camera->ScreenToWorldPoint({point.x, point.y, FlyInDepth(*camera, rect->size)});
  const int mapSize = DataManager::Instance().CurrentMapSize();
  eng::Transform& t = flip->GetTransform();
  eng::Tweens::Move(t, target, 0.3f);
  // The larger the map, the smaller the scale: size 32 gives 1.6 / 32 = 0.05. An unknown size
  // counts as 1, which avoids dividing by zero.
  eng::Tweens::Scale(t, 1.6f / static_cast<float>(mapSize > 0 ? mapSize : 1), 0.3f);
  eng::Tweens::LocalRotate(t, {-25.0f, 0.0f, 0.0f}, 0.25f).SetEase(eng::Ease::OutQuad);
  // Slightly longer than the longest of the three tweens, so the board has landed when the caller
  // goes on.
  co_await eng::WaitSeconds(0.31);
}

// The id is taken by value because a coroutine keeps its own copy of it across the waits, when the
// caller's string may be gone.
eng::Step MainMenuView::ScrollToItem(std::string metaId) {
  refreshCollection();
  eng::RecyclingGridView* grid = HomeGameListView.Get();
  if (!grid) co_return;
  // Must come before the refresh and the move, and lasts until the coroutine ends, so the cell
  // keeps its place during the flight.
  const HomePageShown page(*this);
  grid->RefreshAllShownItem();
  const auto& list = SelectedList();
  // An id missing from the selected category leaves this at 0, and the first cell is used.
  int index = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] && list[i]->metaId == metaId) {
      index = static_cast<int>(i);
      break;
    }
  }
  grid->MoveToItemIndex(index);
  eng::RecycledItem* item = grid->ShownItemOf(index);
  // Held as a Ref because the cell can be destroyed during the waits; it is tested again after
  // each one.
  eng::Ref<HomeItemView> cell = item ? item->Object().GetComponent<HomeItemView>() : nullptr;
  if (!cell) co_return;
  eng::SceneObject* flip = FlipRoot();
  if (flip) {
    // The board is seen flying, whatever lies over the scene.
    const SceneCameraSwitch::Hold scene;
    eng::Tweens::Scale(flip->GetTransform(), glm::vec3(0.15f), 0.5f).SetRelative();
    // Outlasts the 0.5 s growth, so FlyBoardTo's own scale tween does not run against it.
    co_await eng::WaitSeconds(0.51);
    if (cell) {
      eng::Step fly = FlyBoardTo(&cell->Object());
      co_await fly;
    }
  }
  // Reached without a board too: the cell still reloads to show its finished state.
  if (HomeItemView* c = cell.Get()) c->PlayNewItem();
}

// The daily counterpart of ScrollToItem. It neither rebuilds the daily rows nor switches their
// page on; it works on the list as it stands.
eng::Step MainMenuView::ScrollToCustomItem(std::string customId) {
  eng::RecyclingListView* list = DailyList.Get();
  if (!list) co_return;
  list->RefreshAllShownItem();
  int row = 0, slot = 0;
  for (size_t r = 0; r < DailyCustomInfos.size(); ++r) {
    const auto& infos = DailyCustomInfos[r].CustomGameAssetInfos;
    // Month rows can carry pictures too, for their name, and a match there would scroll to the
    // heading.
    if (DailyCustomInfos[r].customType != CustomType::CustomGame) continue;
    for (size_t k = 0; k < infos.size(); ++k) {
      if (infos[k] && infos[k]->CustomId() == customId) {
        // The search does not stop at a match, so the last one counts; with none, row and slot
        // stay 0.
        row = static_cast<int>(r);
        slot = static_cast<int>(k);
      }
    }
  }
  list->MoveToItemIndex(row);
  eng::RecycledItem* item = list->ShownItemOf(row);
  auto* rowView = item ? item->Object().GetComponent<DailyItemView>() : nullptr;
  // The widget is one slot inside the row, so it is looked up after the move, when the row is on
  // show. The Ref notices if it is destroyed during the flight.
  eng::Ref<DailyCustomWidget> widget = rowView ? rowView->Slot(slot) : nullptr;
  if (!widget) co_return;
  eng::SceneObject* flip = FlipRoot();
  if (flip) {
    const SceneCameraSwitch::Hold scene;
    eng::Tweens::Scale(flip->GetTransform(), glm::vec3(0.15f), 0.5f).SetRelative();
    co_await eng::WaitSeconds(0.51);
    if (widget) {
      eng::Step fly = FlyBoardTo(&widget->Object());
      co_await fly;
    }
  }
  if (DailyCustomWidget* w = widget.Get()) w->PlayNewItem();
}
