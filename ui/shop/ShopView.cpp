/*
 * Runs the shop window: four paged lists of props, one for each kind, and a display of the prop in
 * use. ViewDidInit loads the assets, fills the lists and subscribes to selection; from then on a
 * tab change, a pick or an unlock updates the saved data first and redraws from it. DataManager
 * holds the truth about coins, unlocks and current ids, and the view keeps only the shown kind and
 * the page layout. Teardown releases everything once, and closed_ tells late ad callbacks that the
 * view is finished.
 */
#include "ui/shop/ShopView.h"

#include <algorithm>

#include "core/analytics/EventLogger.h"
#include "core/config/EventsDefine.h"
#include "core/config/Global.h"
#include "core/resources/ResourcesManager.h"
#include "core/resources/SpriteLoader.h"
#include "core/singleton/CoroMgr.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/scene/TemplateFields.h"
#include "engine/ui/UiSprites.h"
#include "gameplay/data/DataManager.h"
#include "gameplay/ports/IAdsPlayController.h"
#include "gameplay/tools/Flatiron.h"
#include "gameplay/tools/Tweezer.h"
#include "ui/shop/PropSelectIconWidget.h"
#include "ui/shop/ShopDisplaySpinners.h"
#include "ui/shop/ShopDisplayTouchWidget.h"
#include "ui/window/WindowManagerV2.h"

namespace {

// Heard by the play screen, the board scene and the tiles, and by the palette.
constexpr const char* kUpdateTheme = "UpdateTheme";
constexpr const char* kUpdateBg = "UpdateBg";

constexpr int Index(EProp kind) { return static_cast<int>(kind); }

const char* UnlockEventOf(EProp kind) {
  switch (kind) {
    case EProp::Tweezer: return "UnlockTweezers";
    case EProp::Flatiron: return "UnlockIron";
    case EProp::Theme: return "UnlockTheme";
    case EProp::Box: return "UnlockBox";
  }
  return "UnlockTweezers";
}

// Asks the data on every call, so a cell's selected test follows a new pick without being
// registered again.
int CurrentIdOf(EProp kind) {
  DataManager& d = DataManager::Instance();
  switch (kind) {
    case EProp::Tweezer: return d.CurrentTweezerId();
    case EProp::Flatiron: return d.CurrentFlatironId();
    case EProp::Theme: return d.CurrentThemeId();
    case EProp::Box: return d.CurrentBoxId();
  }
  return 0;
}

}  // namespace

// Rounds the page count up and fills the spare slots with -1. If PAGE_CELLS were 6, 8 ids would
// give (8 + 5) / 6 = 2 pages, the second holding two ids and four times -1. No ids give no pages.
ShopView::Pages ShopView::Paginate(const std::vector<int>& ids) {
  Pages pages((ids.size() + PAGE_CELLS - 1) / PAGE_CELLS);
  for (size_t k = 0; k < pages.size(); ++k) {
    for (int i = 0; i < PAGE_CELLS; ++i) {
      const size_t at = k * PAGE_CELLS + i;
      pages[k][i] = at < ids.size() ? ids[at] : -1;
    }
  }
  return pages;
}

std::string ShopView::ThemeBackground(int themeId) {
  switch (themeId) {
    case 1: return "theme_wood.jpg";
    case 2: return "theme_ocean.jpg";
    case 3: return "theme_pink.jpg";
    default: return "theme_default.jpg";
  }
}

// Loading and unloading both take their path from here, so each atlas is released under the same
// path it was loaded with.
const char* ShopView::AtlasPath(EProp kind) {
  switch (kind) {
    case EProp::Tweezer: return TWEEZERS_ATLAS_PATH;
    case EProp::Flatiron: return FLATIRONS_ATLAS_PATH;
    case EProp::Theme: return THEMES_ATLAS_PATH;
    case EProp::Box: return BOXS_ATLAS_PATH;
  }
  return TWEEZERS_ATLAS_PATH;
}

void ShopView::ReadFields(eng::TemplateFields& f) {
  f.ComponentRef("m_ShopPage", m_ShopPage);
  if (const eng::json::Json* pages = f.Raw("m_ShopPages"); pages && pages->is_array()) {
    // Entries past the array's size are ignored, and one that is not a string leaves its slot
    // empty, so later code checks each page for null.
    for (size_t i = 0; i < pages->size() && i < pageNodes_.size(); ++i) {
      if ((*pages)[i].is_string())
        f.NodeRefAt("m_ShopPages/" + std::to_string(i), (*pages)[i].get<std::string>(), pageNodes_[i]);
    }
  }
  f.ComponentRef("m_CoinsWidget", m_CoinsWidget);
  f.NodeRef("m_CoinsFrom", m_CoinsFrom);
  f.ComponentRef("m_WatchAdNormalRewardTxt", m_WatchAdNormalRewardTxt);
  f.ComponentRef("m_UnlockRandomNormalCostTxt", m_UnlockRandomNormalCostTxt);
  f.ComponentRef("m_BoxRootImage", m_BoxRootImage);
  f.ComponentRef("m_ThemeBg", m_ThemeBg);
  f.NodeRef("m_PropDisplay", m_PropDisplay);
  f.ComponentRef("m_DisplayImage", m_DisplayImage);
  f.ComponentRef("m_Display", m_Display);
  f.ComponentRef("m_DisplayTouch", m_DisplayTouch);
  f.NodeRef("m_UnlockRandom", m_UnlockRandom);
  f.NodeRef("m_ComingTweezer", m_ComingTweezer);
  f.NodeRef("m_ComingFlatiron", m_ComingFlatiron);
  f.NodeRef("m_BackButton", m_BackButton);
}

// Defined here, where ShopDisplaySpinners is a complete type, which the unique_ptr needs in order
// to delete it.
ShopView::ShopView() = default;
ShopView::~ShopView() = default;

eng::SceneObject* ShopView::TweezerObjRoot() const { return spinners_ ? spinners_->TweezerObjRoot() : nullptr; }
eng::SceneObject* ShopView::FlatironObjRoot() const { return spinners_ ? spinners_->FlatironObjRoot() : nullptr; }

// The order matters: the atlases, the page template and the id lists must be ready before a list's
// Init, because GetPage reads all three.
void ShopView::ViewDidInit(const ViewParams& param) {
  WindowViewController::ViewDidInit(param);
  for (size_t i = 0; i < pageNodes_.size(); ++i) {
    if (eng::SceneObject* node = pageNodes_[i].Get()) m_ShopPages[i] = eng::Ref<ShopPage>(node->GetComponent<ShopPage>());
  }
  // An embedded shop has no window of its own to leave, so its back button is hidden.
  if (auto* back = m_BackButton.Get()) back->SetActive(Distance != kEmbeddedDistance);
  if (eng::ModelDisplay* display = m_Display.Get()) {
    spinners_ = std::make_unique<ShopDisplaySpinners>(*display);
    if (auto* touch = m_DisplayTouch.Get()) {
      touch->m_DisplayCamera = display->DisplayCamera();
      touch->LookCenter = spinners_->LookCenter();
      // SnapCamera returns early without a camera and a centre, so both are set first; it spares
      // the player a first view that eases in from the template's rotation.
      touch->SnapCamera();
    }
  } else {
    ViewLog()->error("ShopView: the template has no 3D display (m_Display); the tool copies are not shown");
  }

  for (EProp kind : kAllProps) {
    const int k = Index(kind);
    m_Atlases[k] = ResourcesManager::Load<eng::SpriteAtlas>(AtlasPath(kind));
    if (!m_Atlases[k]) ViewLog()->error("ShopView: sprite atlas {} is missing; its cells stay empty", AtlasPath(kind));
  }
  // The page template, loaded like a view's, shared by the four lists.
  const std::string pageItemPath = WindowManagerV2::TemplatePath(kPageItem);
  pageItem_ = ResourcesManager::Load(pageItemPath);
  if (!pageItem_) ViewLog()->error("ShopView: page template {} is missing", pageItemPath);
  for (EProp kind : kAllProps) {
    const int k = Index(kind);
    if (ShopPage* page = PageOf(kind); page && page->PageListView && pageItem_) {
      // Registered under the name GetPage passes to NewItem. The lambda has its own copy of the
      // asset handle and does not read the member later.
      page->PageListView->AddItemTemplateFactory(
          kPageItem, [asset = pageItem_](eng::SceneObject* parent) { return ResourcesManager::Instantiate(asset, parent); });
    }
    m_IdLists[k] = Paginate(DataManager::Instance().GetCommonList(kind));
    if (ShopPage* page = PageOf(kind)) {
      page->Init(static_cast<int>(m_IdLists[k].size()),
                 [this, kind](eng::RecyclingView& view, int index) { return GetPage(kind, view, index); });
    } else {
      ViewLog()->warn("ShopView: no page list for {}", EnumName(kind));
    }
  }
  const auto& config = Global::RemoteConfig();
  if (auto* t = m_WatchAdNormalRewardTxt.Get()) t->SetText(std::to_string(config.watchAdNormalReward));
  if (auto* t = m_UnlockRandomNormalCostTxt.Get()) t->SetText(std::to_string(config.unlockRandomNormalCost));

  // The first tab is set and drawn by hand, as the tab listener is added only below.
  m_CurrentPageType = EProp::Tweezer;
  UpdateUnlockPanel();
  UpdateDisplay();

  if (auto* tabs = m_ShopPage.Get()) tabs->AddSelectListener([this](int index) { OnSelectPage(index); });
  selectToken_ = eng::MessageBus::Get().Subscribe<eng::SceneObject*, int, std::string>(
      EventsDefine::SelectProp, [this](eng::SceneObject* grid, int id, std::string tag) { OnSelectProp(grid, id, tag); },
      this);
}

// Fills one list page. Items are recycled, so every cell must be set completely or switched off,
// or it would show what the item held before. An index out of range, or a missing template item,
// gives null.
eng::RecycledItem* ShopView::GetPage(EProp kind, eng::RecyclingView& view, int index) {
  const int k = Index(kind);
  if (index < 0 || index >= static_cast<int>(m_IdLists[k].size())) return nullptr;
  eng::RecycledItem* item = view.NewItem(kPageItem);
  if (!item) return nullptr;
  const auto& slots = m_IdLists[k][index];
  const std::string tag = PropSelectIconWidget::GetTag(kind);
  const auto& atlas = m_Atlases[k];
  eng::Transform& page = item->GetTransform();
  // Child i shows slot i, so the template's child order is the order of the cells. Extra children
  // are left alone.
  for (size_t i = 0; i < page.ChildCount() && i < static_cast<size_t>(PAGE_CELLS); ++i) {
    eng::SceneObject& cellObj = page.Child(i)->Object();
    auto* cell = cellObj.GetComponent<PropSelectIconWidget>();
    if (!cell) continue;
    const int id = slots[i];
    if (id < 0) {
      // An empty slot on the last page: the cell may have shown a prop on an earlier use, so it is
      // unloaded as well as hidden.
      cell->Unload();
      cellObj.SetActive(false);
      continue;
    }
    cell->SetSelectId(id);
    cell->SetSelectTag(tag);
    // The validators capture only the kind and ask the data when called, so they give the state at
    // that moment and hold no pointer to this view.
    cell->RegisterUnkownValidator([kind](int cid) { return !DataManager::Instance().IsPropUnlock(kind, cid); });
    cell->RegisterSelectValidator([kind](int cid) { return cid == CurrentIdOf(kind); });
    std::shared_ptr<eng::Sprite> sprite;
    // Without an atlas the sprite stays null and the cell loads empty; with an atlas that lacks
    // this id, the placeholder is used.
    if (atlas) {
      sprite = atlas->Find(std::to_string(id));
      if (!sprite) {
        ViewLog()->warn("ShopView: atlas {} has no sprite {}; the placeholder stands in", AtlasPath(kind), id);
        sprite = eng::UiSprites::Placeholder();
      }
    }
    cellObj.SetActive(true);
    // Load comes last, once the id, tag and validators of this prop are in place.
    cell->Load({sprite});
  }
  return item;
}

void ShopView::OnSelectPage(int pageIndex) {
  // The tab index is used directly as the kind, so the tabs must stand in EProp's order. An index
  // of 5 becomes 3, and -1 becomes 0.
  m_CurrentPageType = static_cast<EProp>(std::clamp(pageIndex, 0, 3));
  UpdateUnlockPanel();
  UpdateDisplay();
}

// The unlock button shows while the current kind still has something locked. When all is unlocked,
// tweezers and flatirons each show their own notice; themes and boxes show none.
void ShopView::UpdateUnlockPanel() {
  const bool all = DataManager::Instance().IsUnlockAll(m_CurrentPageType);
  if (auto* o = m_UnlockRandom.Get()) o->SetActive(!all);
  if (auto* o = m_ComingTweezer.Get()) o->SetActive(all && m_CurrentPageType == EProp::Tweezer);
  if (auto* o = m_ComingFlatiron.Get()) o->SetActive(all && m_CurrentPageType == EProp::Flatiron);
}

// The display's camera draws by layer, so a new copy must be moved to that layer with all its
// children to appear.
void ShopView::OnDisplayLayer(eng::SceneObject* copy) {
  if (eng::ModelDisplay* display = m_Display.Get(); display && copy) copy->SetLayerRecursively(display->layer);
}

// Clears whatever any kind may have shown, then builds the current kind's display from the saved
// id. Starting from nothing means the previous kind need not be known, and a repeated call leaves
// no second copy.
void ShopView::UpdateDisplay() {
  if (auto* t = m_DisplayTweezer.Get()) eng::Destroy(&t->Object(), -1);
  if (auto* f = m_DisplayFlatiron.Get()) eng::Destroy(&f->Object(), -1);
  m_DisplayTweezer = {};
  m_DisplayFlatiron = {};
  // An image without a sprite has nothing to clear and keeps its active state; the same holds for
  // the theme background.
  if (auto* box = m_BoxRootImage.Get(); box && box->GetSprite()) {
    box->SetSprite(nullptr);
    box->Object().SetActive(false);
  }
  if (auto* bg = m_ThemeBg.Get(); bg && bg->GetSprite()) {
    bg->SetSprite(nullptr);
    bg->Object().SetActive(false);
  }
  // The theme case switches the 3D area off, so every redraw first switches it on again.
  if (auto* display = m_PropDisplay.Get()) display->SetActive(true);

  DataManager& d = DataManager::Instance();
  switch (m_CurrentPageType) {
    case EProp::Tweezer:
      if (eng::SceneObject* root = TweezerObjRoot()) {
        // The copy goes under the holder, not the spinner, since a tool turns its grand-parent.
        m_DisplayTweezer = Tweezer::CreateForShop(root, d.CurrentTweezerId());
        OnDisplayLayer(&m_DisplayTweezer->Object());
      }
      break;
    case EProp::Flatiron:
      if (eng::SceneObject* root = FlatironObjRoot()) {
        m_DisplayFlatiron = Flatiron::CreateForShop(root, d.CurrentFlatironId());
        OnDisplayLayer(&m_DisplayFlatiron->Object());
      }
      break;
    case EProp::Theme: {
      if (auto* display = m_PropDisplay.Get()) display->SetActive(false);
      const std::string path = std::string(THEMES_BG_PATH) + ThemeBackground(d.CurrentThemeId());
      if (auto* bg = m_ThemeBg.Get()) {
        auto sprite = SpriteLoader::Load(path);
        if (sprite) {
          bg->SetSprite(sprite);
          bg->Object().SetActive(true);
        } else {
          ViewLog()->error("ShopView: theme background {} is missing", path);
        }
      }
      // Sent on each redraw of this tab, so also when the tab is merely opened. OnSelectProp
      // stores the new id before it redraws, so listeners that read the current theme get the new
      // one.
      eng::MessageBus::Get().Send(kUpdateTheme);
      break;
    }
    case EProp::Box: {
      const int k = Index(EProp::Box);
      if (auto* box = m_BoxRootImage.Get(); box && m_Atlases[k]) {
        auto sprite = m_Atlases[k]->Find(std::to_string(d.CurrentBoxId()));
        if (!sprite) {
          ViewLog()->warn("ShopView: atlas {} has no sprite {}; the placeholder stands in", BOXS_ATLAS_PATH,
                          d.CurrentBoxId());
          sprite = eng::UiSprites::Placeholder();
        }
        box->SetSprite(sprite);
        box->Object().SetActive(true);
      }
      eng::MessageBus::Get().Send(kUpdateBg);
      break;
    }
  }
}

// The tag, not the open tab, decides which id is stored. Storing comes before the redraw, which
// reads the id back from the data.
void ShopView::OnSelectProp(eng::SceneObject*, int id, const std::string& tag) {
  DataManager& d = DataManager::Instance();
  if (tag == PropSelectIconWidget::TWEEZER_TAG) d.SetCurrentTweezerId(id);
  else if (tag == PropSelectIconWidget::FLATIRON_TAG) d.SetCurrentFlatironId(id);
  else if (tag == PropSelectIconWidget::THEME_TAG) d.SetCurrentThemeId(id);
  else if (tag == PropSelectIconWidget::BOX_TAG) d.SetCurrentBoxId(id);
  UpdateDisplay();
}

void ShopView::OnClickUnlockRandom() {
  // The kind is fixed at the start so that the unlock, the event, the page search and the delayed
  // message all speak of the same one.
  const EProp kind = m_CurrentPageType;
  DataManager& d = DataManager::Instance();
  if (!d.CheckCoins(Global::RemoteConfig().unlockRandomNormalCost)) return;
  const int id = d.UnlockRandom(kind);
  // -1 means nothing was unlocked, so no event is logged and the list does not move.
  if (id == -1) return;
  EventLogger::Instance().LogEvent(UnlockEventOf(kind), nullptr);
  const Pages& pages = m_IdLists[Index(kind)];
  // Finds the page that holds the new prop: if its id stands in the third page's slots, pageIndex
  // is 2. An id found nowhere leaves page 0.
  int pageIndex = 0;
  for (size_t k = 0; k < pages.size(); ++k) {
    if (std::find(pages[k].begin(), pages[k].end(), id) != pages[k].end()) {
      pageIndex = static_cast<int>(k);
      break;
    }
  }
  if (ShopPage* page = PageOf(kind)) page->JumpToPage(pageIndex);
  UpdateUnlockPanel();
  // Only one message can be pending: a further unlock within 0.1 s stops the earlier wait and
  // starts its own.
  if (unlockWait_.IsValid()) CoroMgr::Instance().StopCoro(unlockWait_);
  // The delay lets the list settle on the new page, so that its cell is there to hear the message.
  // The lambda holds only values, not the view.
  unlockWait_ = CoroMgr::Instance().Wait(0.1f, [kind, id] {
    eng::MessageBus::Get().Send<EProp, int>(EventsDefine::UnlockPropAfterScroll, kind, id);
  });
}

void ShopView::OnClickWatchAd() {
  // The ad can outlast the window, so the callback holds a ref and checks both that the view
  // exists and that it has not been closed.
  eng::Ref<ShopView> self(this);
  eng::ServiceRegistry::Get<IAdsPlayController>().StartPlayRewarded(REWARDED_PLACE::ShopForMoney, [self] {
    ShopView* view = self.Get();
    if (!view || view->closed_) {
      // Earned after the shop closed: the coins are still the player's.
      DataManager::Instance().SetCoins(DataManager::Instance().Coins() + Global::RemoteConfig().watchAdNormalReward);
      return;
    }
    // The step belongs to the view and is remembered, so Teardown can stop it in the middle of the
    // coin flight.
    view->rewardStep_ = view->StartStep(view->WatchAdReward());
  });
}

eng::Step ShopView::WatchAdReward() {
  CoinsWidget* coins = m_CoinsWidget.Get();
  // The counter follows coin changes, so it must be held before SetCoins; otherwise the number
  // would jump before the flying coins arrive.
  if (coins) coins->Keep();
  DataManager& d = DataManager::Instance();
  // The coins are added before the first wait, so stopping the step later ends only the animation
  // and the player keeps the reward.
  d.SetCoins(d.Coins() + Global::RemoteConfig().watchAdNormalReward);
  if (coins) {
    co_await coins->PlayCollectCoins(m_CoinsFrom.Get());
    // The counter may have been destroyed during the flight, so the ref is read again and the old
    // pointer is not used.
    if (CoinsWidget* still = m_CoinsWidget.Get()) still->Sync();
  }
}

// Maps handler names from the template to methods. True means handled here; unknown names go to
// the base class.
bool ShopView::InvokeHandler(const std::string& handler, const std::string& arg) {
  if (handler == "OnClickWatchAd") OnClickWatchAd();
  else if (handler == "OnClickUnlockRandom") OnClickUnlockRandom();
  else if (handler == "OnPreviousClick" || handler == "OnNextClick") {
    // arg: the kind's index of the page list the button belongs to.
    int k = Index(m_CurrentPageType);
    // "2" picks list 2. Anything but a single digit from 0 to 3 falls back to the list of the open
    // tab, so k stays within m_ShopPages.
    if (!arg.empty() && arg.size() == 1 && arg[0] >= '0' && arg[0] <= '3') k = arg[0] - '0';
    if (ShopPage* page = m_ShopPages[k].Get()) {
      if (handler == "OnPreviousClick") page->OnPreviousClick();
      else page->OnNextClick();
    }
  } else {
    return WindowViewController::InvokeHandler(handler, arg);
  }
  return true;
}

// Gives back what ViewDidInit and later actions took. What could still call into the view stops
// first (wait, step, subscription), then the display objects go, then the assets. closed_ lets a
// second call return at once.
void ShopView::Teardown() {
  if (closed_) return;
  closed_ = true;
  if (unlockWait_.IsValid()) CoroMgr::Instance().StopCoro(unlockWait_);
  unlockWait_ = {};
  if (rewardStep_.IsValid()) StopStep(rewardStep_);
  rewardStep_ = {};
  if (selectToken_) eng::MessageBus::Get().Unsubscribe(selectToken_);
  selectToken_ = 0;
  if (auto* t = m_DisplayTweezer.Get()) eng::Destroy(&t->Object(), -1);
  if (auto* f = m_DisplayFlatiron.Get()) eng::Destroy(&f->Object(), -1);
  // The tweens must end before the spinners they turn are destroyed by the reset.
  if (spinners_) spinners_->StopSpinning();
  spinners_.reset();
  // Only what was really loaded is unloaded, so a failed load is not matched by an extra unload;
  // the atlases below follow the same rule.
  if (pageItem_) ResourcesManager::UnloadAsset(WindowManagerV2::TemplatePath(kPageItem));
  pageItem_.reset();
  for (EProp kind : kAllProps) {
    if (m_Atlases[Index(kind)]) ResourcesManager::UnloadAsset(AtlasPath(kind));
    m_Atlases[Index(kind)].reset();
  }
}

void ShopView::ViewWillClose() {
  WindowViewController::ViewWillClose();
  Teardown();
}
