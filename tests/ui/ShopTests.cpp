// The shop and its parts on the fake clock: prop cells keeping one selection per
// tag, paging by drag events and buttons, tabs, pages of 9 ids, the unlock panel
// and notes per kind, the theme and box notices, the random unlock with its jump
// and animation, coins for a rewarded advert, and the display's orbit.
#include <algorithm>
#include <functional>
#include <memory>

#include "ViewFixture.h"
#include "core/analytics/EventLogger.h"
#include "core/config/EventsDefine.h"
#include "core/config/Global.h"
#include "engine/assets/PngCodec.h"
#include "engine/scene/Templates.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/PointerRaycaster.h"
#include "gameplay/tools/Flatiron.h"
#include "gameplay/tools/Tweezer.h"
#include "gameplay/data/DataManager.h"
#include "gameplay/ports/IAdsPlayController.h"
#include "ui/shop/PageView.h"
#include "ui/shop/PropSelectIconWidget.h"
#include "ui/shop/ShopDisplayTouchWidget.h"
#include "ui/shop/ShopPage.h"
#include "ui/shop/ShopView.h"
#include "ui/widgets/CoinsWidget.h"

namespace {

using view_test::KitTemplate;
using view_test::ViewTest;

// Rewarded adverts that pay out only when the test says so.
class RewardedFake : public InterstitialOnlyAdsPlayController {
 public:
  using IAdsPlayController::StartPlayRewarded;
  // One started advert, kept with its completion until the test settles it through Earn or
  // Decline.
  struct Call {
    REWARDED_PLACE place;
    Action complete;
  };
  std::vector<Call> calls;
  // Completes at once, so code waiting for an interstitial goes on within the same call.
  void StartPlayInterstitial(INTERSTITIAL_PLACE, Action complete) override {
    if (complete) complete();
  }
  // The three further callbacks are dropped, so a declined advert is one where nothing at all is
  // called back.
  void StartPlayRewarded(REWARDED_PLACE place, Action complete, Action, Action, Action) override {
    calls.push_back({place, std::move(complete)});
  }
  void Earn() {
    // The list is moved out before anything is called, because a completion may start another
    // advert and add to calls. Such a new one then waits for the next Earn.
    auto pending = std::move(calls);
    calls.clear();
    for (auto& c : pending)
      if (c.complete) c.complete();
  }
  void Decline() { calls.clear(); }
};

// Every analytics event name, in order.
class EventNames : public IEventLogger {
 public:
  std::vector<std::string> names;
  // All four overloads write to one list, so the order of events holds whichever of them the game
  // uses. The parameters are not kept.
  void LogEvent(const std::string& n, const EventText&, const EventText&) override { names.push_back(n); }
  void LogEvent(const std::string& n, const EventParams*) override { names.push_back(n); }
  void calEvent(const std::string& n, const EventText&, const EventText&, int) override { names.push_back(n); }
  void calEvent(const std::string& n, const EventParams*, int) override { names.push_back(n); }
};

// Gives the comma-separated form that the remote switches hold: 1 and 3 give "1,2,3". A start
// above the end gives an empty string.
std::string IdList(int from, int to) {
  std::string s;
  for (int i = from; i <= to; ++i) s += (s.empty() ? "" : ",") + std::to_string(i);
  return s;
}

// Opens the real shop over a fake advert controller, with the event logger and the bus both
// recorded. heard_ counts notices by name, while selections_ keeps the id and tag of each
// selection in order.
class ShopTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    eng::ServiceRegistry::Register<IAdsPlayController>(&ads_);
    events_ = std::make_shared<EventNames>();
    EventLogger::Instance().AddEventLogger(events_);
    for (const char* name : {EventsDefine::SelectProp, "UpdateTheme", "UpdateBg", EventsDefine::UnlockPropAfterScroll}) {
      const std::string n = name;
      heard_[n] = 0;
    }
    // The payload types in the subscription have to match those of the sender, so each kind of
    // notice is subscribed on its own and not in the loop above.
    eng::MessageBus::Get().Subscribe<eng::SceneObject*, int, std::string>(
        EventsDefine::SelectProp, [this](eng::SceneObject*, int id, std::string tag) {
          ++heard_[EventsDefine::SelectProp];
          selections_.push_back({id, tag});
        });
    eng::MessageBus::Get().Subscribe<>("UpdateTheme", [this] { ++heard_["UpdateTheme"]; });
    eng::MessageBus::Get().Subscribe<>("UpdateBg", [this] { ++heard_["UpdateBg"]; });
    eng::MessageBus::Get().Subscribe<EProp, int>(EventsDefine::UnlockPropAfterScroll, [this](EProp, int id) {
      ++heard_[EventsDefine::UnlockPropAfterScroll];
      unlockedAfterScroll_ = id;
    });
  }

  // The remote switches with one field changed (the record in force is never edited in place).
  static void UseSwitch(std::string ZovClient::ZovSwitcherConfig::*field, const std::string& value) {
    // Works on a copy of the whole record, so two calls in a row add up: the second keeps the
    // field that the first one changed. The tests call it before OpenShop, whose pages are built
    // from these lists.
    ZovClient::ZovSwitcherConfig config = Global::RemoteConfig();
    config.*field = value;
    Global::SetRemoteConfig(config);
  }

  void OpenShop(int distance = WindowManagerV2::NormalWindowDistance, const std::vector<ExtraAsset>& art = {}) {
    // The coin counter's flight as the game ships it, so the counter is held while coins fly.
    const std::string flight = view_test::ReadText(std::filesystem::path(PIXOLET_SOURCE_DIR) /
                                                   "content/mainshell/Main/Prefab/Particle/RewardCoins/RewardCoins.prefab");
    UseTemplates({{"ShopView", KitTemplate("ShopView")},
                  {"PageItem", KitTemplate("PageItem")},
                  {"Particle/RewardCoins/RewardCoins", flight}},
                 {}, art);
    // The distance is the layer the shop opens on. Passing another one lets a test have two shops
    // open together.
    root_ = WindowManagerV2::ShowView("ShopView", distance, false, false, false, 0, {});
    ASSERT_TRUE(root_);
    shop_ = root_->GetComponent<ShopView>();
    ASSERT_TRUE(shop_);
    // Gives the lists a few frames to build their cells before a test looks for them.
    Frames(3);
  }
  ShopPage& Page(EProp kind) { return *shop_->PageOf(kind); }
  // The cell of a prop id on the shown pages of its kind; null when none shows it.
  PropSelectIconWidget* CellOf(EProp kind, int id) {
    eng::RecyclingListView* list = Page(kind).PageListView.Get();
    // Goes through the pages that currently have an item, so a prop on a page that has not been
    // built gives null. A cell also has to be loaded, since the id alone does not mean that its
    // picture has been set.
    for (int index : list->ShownIndices()) {
      std::vector<PropSelectIconWidget*> cells;
      list->ShownItemOf(index)->Object().GetComponentsInChildren(cells, false);
      for (auto* c : cells)
        if (c->SelectId() == id && c->m_IsLoaded) return c;
    }
    return nullptr;
  }
  static bool Shown(eng::SceneObject* o) { return o && o->ActiveInHierarchy(); }
  static bool Shown(const eng::Ref<eng::SceneObject>& o) { return Shown(o.Get()); }

  RewardedFake ads_;
  std::shared_ptr<EventNames> events_;
  std::map<std::string, int> heard_;
  std::vector<std::pair<int, std::string>> selections_;
  // No id yet; -1 also serves as the empty value in the pages.
  int unlockedAfterScroll_ = -1;
  eng::SceneObject* root_ = nullptr;
  ShopView* shop_ = nullptr;
};

// ---- prop cells ----

class CellTest : public ShopTest {
 protected:
  // Builds a bare page of cells without a shop around it, so that nothing but the cells reacts to
  // a selection. The raycaster on the canvas is what lets a tap find them.
  void SetUp() override {
    ShopTest::SetUp();
    auto* canvas = eng::SceneObject::Create("Canvas");
    canvas->AddComponent<eng::Canvas>();
    canvas->AddComponent<eng::PointerRaycaster>();
    page_ = eng::Templates::InstantiateFromText(KitTemplate("PageItem"), canvas, "PageItem");
    ASSERT_TRUE(page_);
    // The first nine children of the page are its cells, so cells_[i] is the cell at position i.
    for (size_t i = 0; i < 9; ++i) cells_.push_back(page_->GetTransform().Child(i)->Object().GetComponent<PropSelectIconWidget>());
    Frames(1);
  }
  // Cell i shows prop id of tag; selected says which id is current, locked which are locked.
  void LoadCell(int i, int id, const std::string& tag, std::function<bool(int)> selected,
                std::function<bool(int)> locked = nullptr) {
    // The id, tag and validators are set before Load, so that the state Load leaves behind can be
    // checked straight after this call.
    PropSelectIconWidget* c = cells_[i];
    c->SetSelectId(id);
    c->SetSelectTag(tag);
    c->RegisterSelectValidator(std::move(selected));
    // Without a lock test nothing is registered here, and the cell takes part in selection as an
    // open one.
    if (locked) c->RegisterUnkownValidator(std::move(locked));
    c->Load({eng::UiSprites::Placeholder()});
  }
  void Click(int i) {
    Tap(ScreenCentre(&cells_[i]->Object()));
    Frames(1);
  }
  eng::SceneObject* page_ = nullptr;
  std::vector<PropSelectIconWidget*> cells_;
};

TEST_F(CellTest, AClickSelectsOneCellPerTagAndLeavesOtherTagsAlone) {
  // Two groups on one page: 7, 8 and 9 with 7 current, and 1 and 2 with 1 current. The same notice
  // reaches all five cells, so the tag has to keep the groups apart.
  const std::string T = PropSelectIconWidget::TWEEZER_TAG, F = PropSelectIconWidget::FLATIRON_TAG;
  LoadCell(0, 7, T, [](int id) { return id == 7; });
  LoadCell(1, 8, T, [](int id) { return id == 7; });
  LoadCell(2, 9, T, [](int id) { return id == 7; });
  LoadCell(3, 1, F, [](int id) { return id == 1; });
  LoadCell(4, 2, F, [](int id) { return id == 1; });
  ASSERT_TRUE(cells_[0]->IsSelected());
  ASSERT_TRUE(cells_[3]->IsSelected());

  // The validators still name 7 as the current id after this click. Cell 0 must therefore go off
  // because of the notice, not because its validator was asked again.
  Click(2);
  EXPECT_EQ(heard_[EventsDefine::SelectProp], 1);
  ASSERT_EQ(selections_.size(), 1u);
  EXPECT_EQ(selections_[0], (std::pair<int, std::string>{9, T}));
  EXPECT_TRUE(cells_[2]->IsSelected());
  EXPECT_TRUE(Shown(cells_[2]->m_SelectFrame));
  EXPECT_FALSE(Shown(cells_[2]->m_NormalBg));
  EXPECT_FALSE(cells_[0]->IsSelected());
  EXPECT_FALSE(Shown(cells_[0]->m_SelectFrame));
  // Frame and plain background are exchanged together, so both are checked on the cell that gained
  // the selection and on the one that lost it.
  EXPECT_TRUE(Shown(cells_[0]->m_NormalBg));
  EXPECT_TRUE(cells_[3]->IsSelected()) << "another tag keeps its selection";
  EXPECT_FALSE(cells_[4]->IsSelected());
}

TEST_F(CellTest, ALockedCellShowsItsOverlayInsteadOfTheIconAndIgnoresTaps) {
  const std::string T = PropSelectIconWidget::TWEEZER_TAG;
  // The same lock test is given to both cells and matches id 7 alone, so the second cell shows the
  // normal look under equal conditions.
  LoadCell(0, 7, T, [](int) { return false; }, [](int id) { return id == 7; });
  LoadCell(1, 8, T, [](int) { return false; }, [](int id) { return id == 7; });
  EXPECT_TRUE(Shown(cells_[0]->m_Unknown));
  EXPECT_FALSE(Shown(&cells_[0]->m_Icon->Object()));
  EXPECT_FALSE(Shown(cells_[1]->m_Unknown));
  EXPECT_TRUE(Shown(&cells_[1]->m_Icon->Object()));
  Click(0);
  // A tap on a locked cell sends no notice at all. The tap on the open cell below then brings the
  // count to one, which shows that taps do arrive.
  EXPECT_EQ(heard_[EventsDefine::SelectProp], 0);
  EXPECT_FALSE(cells_[0]->IsSelected());
  Click(1);
  EXPECT_EQ(heard_[EventsDefine::SelectProp], 1);
}

TEST_F(CellTest, LoadingACellTwiceLeavesOneSubscriptionAndUnloadDropsIt) {
  // Counted before the first load, so the test's own subscription is already in it and the
  // difference is the cell's alone.
  const size_t before = eng::MessageBus::Get().SubscriberCount(EventsDefine::SelectProp);
  LoadCell(0, 7, PropSelectIconWidget::TWEEZER_TAG, [](int) { return false; });
  LoadCell(0, 7, PropSelectIconWidget::TWEEZER_TAG, [](int) { return false; });
  // A recycled cell is loaded again and again. If each load subscribed anew, one selection would
  // be handled several times by the same cell.
  EXPECT_EQ(eng::MessageBus::Get().SubscriberCount(EventsDefine::SelectProp), before + 1);
  EXPECT_EQ(eng::MessageBus::Get().SubscriberCount(EventsDefine::UnlockPropAfterScroll), 2u);  // the test's and one
  cells_[0]->Unload();
  EXPECT_EQ(eng::MessageBus::Get().SubscriberCount(EventsDefine::SelectProp), before);
  EXPECT_EQ(eng::MessageBus::Get().SubscriberCount(EventsDefine::UnlockPropAfterScroll), 1u);
}

TEST_F(CellTest, AnAdvertCellUnlocksAndSelectsOnlyWhenTheRewardIsEarned) {
  const std::string T = PropSelectIconWidget::TWEEZER_TAG;
  // Both validators ask whether the prop is still locked, so unlocking it clears the advert mark
  // and the lock with one change. This one is registered first because LoadCell ends with the
  // load.
  cells_[0]->RegisterAdValidator([](int id) { return !DataManager::Instance().IsPropUnlock(EProp::Tweezer, id); });
  LoadCell(0, 11, T, [](int) { return false; }, [](int id) { return !DataManager::Instance().IsPropUnlock(EProp::Tweezer, id); });
  ASSERT_TRUE(Shown(cells_[0]->m_Ad));

  Click(0);
  ASSERT_EQ(ads_.calls.size(), 1u);
  EXPECT_EQ(ads_.calls[0].place, REWARDED_PLACE::UnlockTweezer);
  // Empties the list of pending adverts. That is why the second click below is expected to give a
  // size of one and not two.
  ads_.Decline();
  EXPECT_FALSE(DataManager::Instance().IsPropUnlock(EProp::Tweezer, 11));
  EXPECT_EQ(heard_[EventsDefine::SelectProp], 0);

  Frames(40);  // past the click debounce of nothing: cells take every click
  Click(0);
  ASSERT_EQ(ads_.calls.size(), 1u);
  // The reward unlocks the prop and then selects it within this call; no frame is run before the
  // checks.
  ads_.Earn();
  EXPECT_TRUE(DataManager::Instance().IsPropUnlock(EProp::Tweezer, 11));
  EXPECT_EQ(heard_[EventsDefine::SelectProp], 1);
  EXPECT_TRUE(cells_[0]->IsSelected());
  EXPECT_FALSE(Shown(cells_[0]->m_Ad));
}

TEST(PropTags, KindsAndTagsMapBothWays) {
  const std::pair<EProp, const char*> rows[] = {{EProp::Tweezer, "TWEEZER_TAG"},
                                                {EProp::Flatiron, "FLATIRON_TAG"},
                                                {EProp::Theme, "THEME_TAG"},
                                                {EProp::Box, "BOX_TAG"}};
  for (const auto& [kind, tag] : rows) {
    EXPECT_EQ(PropSelectIconWidget::GetTag(kind), tag);
    EXPECT_EQ(PropSelectIconWidget::GetPropType(tag), kind);
  }
  // A kind without a tag gives an empty string, whereas an unknown tag falls back to the tweezer
  // kind. The two directions therefore differ for values outside the table.
  EXPECT_EQ(PropSelectIconWidget::GetTag(static_cast<EProp>(9)), "");
  EXPECT_EQ(PropSelectIconWidget::GetPropType("OTHER"), EProp::Tweezer);
}

// ---- pages of 9 ----

TEST(ShopPagination, IdsFillPagesOfNineAndPadTheLastWithEmptyCells) {
  std::vector<int> twenty;
  for (int i = 1; i <= 20; ++i) twenty.push_back(i);
  // Twenty ids make 9 + 9 + 2, so the third page has seven places left, each holding -1.
  const auto pages = ShopView::Paginate(twenty);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0], (std::array<int, 9>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(pages[1], (std::array<int, 9>{10, 11, 12, 13, 14, 15, 16, 17, 18}));
  EXPECT_EQ(pages[2], (std::array<int, 9>{19, 20, -1, -1, -1, -1, -1, -1, -1}));
  // Exactly nine ids fill one page and must not open an empty second one. Id 0 is a real prop
  // here, which is why the padding is -1 and not 0.
  const auto nine = ShopView::Paginate({0, 1, 2, 3, 4, 5, 6, 7, 8});
  ASSERT_EQ(nine.size(), 1u);
  EXPECT_EQ(std::count(nine[0].begin(), nine[0].end(), -1), 0);
  EXPECT_TRUE(ShopView::Paginate({}).empty());
}

TEST(ShopThemes, EachThemeIdHasItsBackground) {
  // Ids 1 to 3 have their own picture; 0, an id above the range and a negative one all share the
  // default.
  const std::pair<int, const char*> rows[] = {
      {1, "theme_wood.jpg"}, {2, "theme_ocean.jpg"}, {3, "theme_pink.jpg"}, {0, "theme_default.jpg"}, {7, "theme_default.jpg"}, {-1, "theme_default.jpg"}};
  for (const auto& [id, file] : rows) EXPECT_EQ(ShopView::ThemeBackground(id), file) << id;
}

TEST_F(ShopTest, TwentyTweezersMakeThreePagesShowingEachOnceNineThemesOnePageNoBoxesNoPage) {
  UseSwitch(&ZovClient::ZovSwitcherConfig::tweezerIdArr, IdList(1, 20));
  UseSwitch(&ZovClient::ZovSwitcherConfig::themeIdArr, IdList(0, 8));
  OpenShop();
  EXPECT_EQ(Page(EProp::Tweezer).PageCount(), 3);
  EXPECT_EQ(Page(EProp::Tweezer).m_DotImgs.size(), 3u);
  EXPECT_EQ(Page(EProp::Theme).PageCount(), 1);
  // Integer division makes the right side 0 + 1 = 1: the box list, which this test leaves alone,
  // fits on one page.
  EXPECT_EQ(Page(EProp::Box).PageCount(), 7 / 9 + 1);

  // Every page built once: each tweezer on exactly one shown cell, seven cells hidden.
  std::map<int, int> seen;
  int hidden = 0;
  ShopPage& tweezers = Page(EProp::Tweezer);
  for (int page = 0; page < 3; ++page) {
    // A page off screen may have no item yet, so each page is jumped to and given a frame before
    // its cells are read.
    tweezers.JumpToPage(page);
    Frames(1);
    eng::RecycledItem* item = tweezers.PageListView->ShownItemOf(page);
    ASSERT_TRUE(item) << page;
    for (size_t i = 0; i < item->GetTransform().ChildCount(); ++i) {
      eng::SceneObject& cell = item->GetTransform().Child(i)->Object();
      // Padding places are switched off rather than removed, so the page keeps nine children. They
      // are counted here and their ids are not read.
      if (!cell.ActiveSelf()) {
        ++hidden;
        continue;
      }
      ++seen[cell.GetComponent<PropSelectIconWidget>()->SelectId()];
    }
  }
  // Three pages hold 27 places, and 27 - 20 leaves seven. Together with the count of one per id,
  // this rules out both a lost and a doubled prop.
  EXPECT_EQ(hidden, 7);
  ASSERT_EQ(seen.size(), 20u);
  for (const auto& [id, count] : seen) EXPECT_EQ(count, 1) << id;
}

TEST_F(ShopTest, ZeroPagesShowNoDotsAndNoButtons) {
  OpenShop();
  ShopPage& boxes = Page(EProp::Box);
  // The opened shop has already set this page up once. A second Init with no pages must also take
  // away the dots and buttons of the first.
  boxes.Init(0, [](eng::RecyclingView&, int) { return nullptr; });
  Frames(2);
  EXPECT_EQ(boxes.PageCount(), 0);
  EXPECT_TRUE(boxes.m_DotImgs.empty());
  EXPECT_FALSE(Shown(boxes.PreviousButton));
  EXPECT_FALSE(Shown(boxes.NextButton));
}

// ---- paging ----

TEST_F(ShopTest, DragEventsOfTwelvePixelsTurnAPageAndNinePixelEventsDoNot) {
  // Twenty-seven ids make three full pages, so the middle one has a neighbour on either side to
  // turn to.
  UseSwitch(&ZovClient::ZovSwitcherConfig::tweezerIdArr, IdList(1, 27));
  OpenShop();
  ShopPage& page = Page(EProp::Tweezer);
  page.JumpToPage(1);
  Frames(2);
  // No page is requested: the jump may have left a value here that would pass for the result of a
  // drag.
  page.m_SnapingPageIndex = -1;
  const glm::vec2 at = ScreenCentre(&page.PageListView->Object());
  struct Row {
    const char* what;
    std::vector<float> steps;  // pointer x moves after the drag began
    int requested;              // -1: nothing
  } rows[] = {{"12 left: next", {-12}, 2}, {"12 right: previous", {12}, 0}, {"three of 9: nothing", {-9, -9, -9}, -1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    page.m_SnapingPageIndex = -1;
    glm::vec2 p = at;
    Down(p);
    // Forty pixels are needed to begin a drag, but a move of that size could itself ask for a
    // page. The request is therefore cleared again after it, and what follows is due to the row's
    // own steps.
    p.x -= 40;  // past the drag threshold: the drag begins here
    Move(p);
    page.m_SnapingPageIndex = -1;
    // Each step is delivered as an event of its own. The distance is judged per event and not as a
    // sum: three moves of 9 add up to 27 and still turn nothing, while a single move of 12 does.
    for (float dx : row.steps) {
      p.x += dx;
      Move(p);
    }
    EXPECT_EQ(page.m_SnapingPageIndex, row.requested);
    Up(p);
    // Returns to the middle page and lets the list settle, so that each row starts from the same
    // place.
    page.JumpToPage(1);
    Frames(30);
  }
}

TEST_F(ShopTest, NextMovesFromRestNeverPastTheEndAndOnFromAJump) {
  UseSwitch(&ZovClient::ZovSwitcherConfig::tweezerIdArr, IdList(1, 27));
  OpenShop();
  ShopPage& page = Page(EProp::Tweezer);
  ASSERT_EQ(page.NearestPage(), 0);
  EXPECT_FALSE(Shown(page.PreviousButton));
  EXPECT_TRUE(Shown(page.NextButton));

  page.OnNextClick();
  EXPECT_EQ(page.m_SnapingPageIndex, 1) << "the first Next from rest moves";
  // Leaves time for the snapping to finish, since NearestPage follows the list's position and not
  // the request.
  RunFor(1.0);
  EXPECT_EQ(page.NearestPage(), 1);
  EXPECT_TRUE(Shown(page.PreviousButton));
  page.OnNextClick();
  // The first of these two clicks asks for page 2, the last one. The second has nowhere to go and
  // leaves the request as it is.
  page.OnNextClick();
  EXPECT_EQ(page.m_SnapingPageIndex, 2) << "never past the last page";
  RunFor(1.0);
  EXPECT_EQ(page.NearestPage(), 2);
  EXPECT_FALSE(Shown(page.NextButton));

  // The last request was 2. If the jump left it standing, Next would count on from there instead
  // of from page 0.
  page.JumpToPage(0);
  Frames(2);
  page.OnNextClick();
  EXPECT_EQ(page.m_SnapingPageIndex, 1) << "Next after a jump goes on from the page jumped to";
  // Previous comes while the move to page 1 is still pending, and takes the list back to page 0.
  page.OnPreviousClick();
  RunFor(1.0);
  EXPECT_EQ(page.NearestPage(), 0);
}

TEST_F(ShopTest, OnePageHidesBothButtons) {
  OpenShop();  // six tweezers
  ShopPage& page = Page(EProp::Tweezer);
  RunFor(0.5);
  EXPECT_EQ(page.PageCount(), 1);
  EXPECT_FALSE(Shown(page.PreviousButton));
  EXPECT_FALSE(Shown(page.NextButton));
}

TEST_F(ShopTest, TabsClampTheirIndexAndSelectOnReleaseOneFrameLater) {
  OpenShop();
  PageView& tabs = *shop_->m_ShopPage.Get();
  ASSERT_EQ(tabs.TabCount(), 4);
  std::vector<int> picked;
  // Added before the calls of SetIndex, yet picked is still empty further down: setting the index
  // from code does not tell the listeners, choosing a tab by hand does.
  tabs.AddSelectListener([&picked](int i) { picked.push_back(i); });
  // Four tabs have the indices 0 to 3, so 7 becomes 3 and -2 becomes 0.
  tabs.SetIndex(7);
  EXPECT_EQ(tabs.Index(), 3);
  tabs.SetIndex(-2);
  EXPECT_EQ(tabs.Index(), 0);
  EXPECT_FALSE(tabs.m_Pages[0].unselectBtn->ActiveSelf());
  EXPECT_TRUE(tabs.m_Pages[0].selectBtn->ActiveSelf());
  EXPECT_EQ(tabs.m_Pages[0].page->Alpha(), 1.0f);
  EXPECT_EQ(tabs.m_Pages[2].page->Alpha(), 0.0f);
  // A page with alpha 0 is still there in the scene, so it also has to let hits through, or it
  // would catch presses meant for the visible page.
  EXPECT_FALSE(tabs.m_Pages[2].page->BlocksHits());

  // A press that leaves the tab chooses nothing.
  const glm::vec2 themeTab = ScreenCentre(tabs.m_Pages[2].unselectBtn.Get());
  Down(themeTab);
  // Far enough above the tab for the release to fall outside it, although the press began on it.
  Move({themeTab.x, themeTab.y - 600});
  Up({themeTab.x, themeTab.y - 600});
  Frames(2);
  EXPECT_TRUE(picked.empty());
  EXPECT_EQ(tabs.Index(), 0);

  Down(themeTab);
  Up(themeTab);  // the frame of the release
  // The release is noted first and acted upon in the next frame, so at this point the old tab is
  // still the current one.
  EXPECT_EQ(tabs.Index(), 0);
  Frames(1);
  EXPECT_EQ(tabs.Index(), 2) << "selected the frame after the release";
  ASSERT_EQ(picked, std::vector<int>{2});
}

// ---- panel, notes and notices per kind ----

TEST_F(ShopTest, ThePanelAndNotesFollowWhetherEveryPropOfTheTabIsUnlocked) {
  // For each kind the row with locked props comes first. Unlocking cannot be taken back within the
  // test, so the other order would leave nothing locked for the second row.
  struct Row {
    EProp kind;
    bool all;
    bool panel, comingTweezer, comingFlatiron;
  } rows[] = {
      {EProp::Tweezer, false, true, false, false}, {EProp::Tweezer, true, false, true, false},
      {EProp::Flatiron, false, true, false, false}, {EProp::Flatiron, true, false, false, true},
      {EProp::Theme, false, true, false, false},   {EProp::Theme, true, false, false, false},
      {EProp::Box, false, true, false, false},     {EProp::Box, true, false, false, false},
  };
  OpenShop();
  for (const Row& row : rows) {
    SCOPED_TRACE(EnumName(row.kind) + (row.all ? " all unlocked" : " some locked"));
    if (row.all)
      for (int id : DataManager::Instance().GetCommonList(row.kind)) DataManager::Instance().UnlockProp(row.kind, id);
    // The kind's number is also the index of its tab, so changing the order of either one would
    // select the wrong page here.
    shop_->OnSelectPage(static_cast<int>(row.kind));
    EXPECT_EQ(Shown(shop_->m_UnlockRandom), row.panel);
    // Each tool kind has a note of its own; themes and boxes have none, so with everything
    // unlocked their tabs show neither panel nor note.
    EXPECT_EQ(Shown(shop_->m_ComingTweezer), row.comingTweezer);
    EXPECT_EQ(Shown(shop_->m_ComingFlatiron), row.comingFlatiron);
  }
}

TEST_F(ShopTest, OnlyTheThemeTabSendsUpdateThemeAndOnlyTheBoxTabUpdateBg) {
  OpenShop();
  EXPECT_EQ(heard_["UpdateTheme"] + heard_["UpdateBg"], 0) << "the tweezer tab opens first";
  struct Row {
    EProp kind;
    int theme, bg;
  } rows[] = {{EProp::Flatiron, 0, 0}, {EProp::Theme, 1, 0}, {EProp::Box, 0, 1}, {EProp::Tweezer, 0, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(EnumName(row.kind));
    // Set back before each selection, so a row sees the notices of its own tab and not those of
    // earlier ones.
    heard_["UpdateTheme"] = heard_["UpdateBg"] = 0;
    shop_->OnSelectPage(static_cast<int>(row.kind));
    EXPECT_EQ(heard_["UpdateTheme"], row.theme);
    EXPECT_EQ(heard_["UpdateBg"], row.bg);
  }
  // With no theme ever chosen the theme tab still announces it.
  ASSERT_FALSE(DataManager::Instance().isExistLastUsedProp(EProp::Theme));
  // The displays: the 3D copy only on the tool tabs.
  shop_->OnSelectPage(static_cast<int>(EProp::Flatiron));
  EXPECT_TRUE(shop_->m_DisplayFlatiron.Get());
  EXPECT_FALSE(shop_->m_DisplayTweezer.Get());
  shop_->OnSelectPage(static_cast<int>(EProp::Theme));
  // Leaving a tool tab removes its 3D copy altogether, while the display area is merely hidden.
  EXPECT_FALSE(shop_->m_DisplayFlatiron.Get());
  EXPECT_FALSE(Shown(shop_->m_PropDisplay));
}

// ---- random unlock ----

TEST_F(ShopTest, ARandomUnlockJumpsToItsPageThenAnimatesAndSelectsTheProp) {
  UseSwitch(&ZovClient::ZovSwitcherConfig::tweezerIdArr, IdList(1, 20));
  DataManager& d = DataManager::Instance();
  // Leaves 20 as the one locked tweezer, so the random choice has a known result. With pages of
  // nine it lies on the third page, index 2.
  for (int id = 1; id <= 19; ++id) d.UnlockProp(EProp::Tweezer, id);
  d.SetCoins(600);
  OpenShop();
  ASSERT_EQ(Page(EProp::Tweezer).NearestPage(), 0);

  shop_->OnClickUnlockRandom();
  // The unlock costs 500: 600 - 500 = 100. The coins, the unlocked state and the event are all
  // settled within the click.
  EXPECT_EQ(d.Coins(), 100);
  EXPECT_TRUE(d.IsPropUnlock(EProp::Tweezer, 20));
  EXPECT_NE(std::find(events_->names.begin(), events_->names.end(), "UnlockTweezers"), events_->names.end());
  // Page 3 at once, its cells built.
  EXPECT_EQ(Page(EProp::Tweezer).NearestPage(), 2);
  // Looked up without running a frame: the jump has to build the cells itself, because the later
  // steps need this cell to answer the notice.
  PropSelectIconWidget* cell = CellOf(EProp::Tweezer, 20);
  ASSERT_TRUE(cell);
  EXPECT_FALSE(Shown(shop_->m_UnlockRandom)) << "nothing is left to unlock";
  EXPECT_TRUE(Shown(shop_->m_ComingTweezer));
  // The cell has not been told yet. Its notice comes about a tenth of a second later, once the
  // jump is done.
  EXPECT_EQ(heard_[EventsDefine::UnlockPropAfterScroll], 0);

  RunFor(0.1);
  Frames(1);
  EXPECT_EQ(heard_[EventsDefine::UnlockPropAfterScroll], 1);
  EXPECT_EQ(unlockedAfterScroll_, 20);
  // The selection follows the unlock notice by a frame or two. The list held no selection before,
  // so its one entry is the new prop.
  Frames(2);
  ASSERT_EQ(selections_.size(), 1u);
  EXPECT_EQ(selections_[0].first, 20);
  EXPECT_EQ(d.CurrentTweezerId(), 20);
  EXPECT_TRUE(cell->IsSelected());
  EXPECT_FALSE(Shown(cell->m_Unknown));
  EXPECT_TRUE(shop_->m_DisplayTweezer.Get()) << "the display was rebuilt";
  // The cell's first child shrinks by 0.3 and comes back.
  eng::Transform& first = *cell->GetTransform().Child(0);
  // Samples the animation part of the way. The full shrink would reach 0.7, so 0.95 leaves room
  // for where exactly the frame falls.
  RunFor(0.07);
  EXPECT_LT(first.LocalScale().x, 0.95f);
  RunFor(0.3);
  EXPECT_NEAR(first.LocalScale().x, 1.0f, 1e-3f);
}

TEST_F(ShopTest, ARandomUnlockWithoutCoinsOrWithNothingLeftDoesNothingMore) {
  std::vector<std::string> dialogs;
  // The handler is shared by the whole program and refers to a local vector, so it is taken away
  // again at the end of the test.
  DataManager::OKDialogHandler = [&dialogs](const std::string& t) { dialogs.push_back(t); };
  DataManager& d = DataManager::Instance();
  // One coin below the price of 500, the nearest value that must still be refused.
  d.SetCoins(499);
  OpenShop();
  shop_->OnClickUnlockRandom();
  EXPECT_EQ(d.Coins(), 499);
  EXPECT_EQ(dialogs, std::vector<std::string>{"金币不足!"});

  d.SetCoins(900);
  for (int id : d.GetCommonList(EProp::Box)) d.UnlockProp(EProp::Box, id);
  shop_->OnSelectPage(static_cast<int>(EProp::Box));
  // There are coins enough this time, so it is the empty choice that stops the unlock, and it has
  // to do so before anything is paid.
  shop_->OnClickUnlockRandom();
  EXPECT_EQ(d.Coins(), 900);
  EXPECT_EQ(dialogs.back(), "You have it all!");
  // Well beyond the tenth of a second after which a successful unlock would send its notice, so
  // its absence means something.
  RunFor(0.5);
  EXPECT_EQ(heard_[EventsDefine::UnlockPropAfterScroll], 0);
  DataManager::OKDialogHandler = nullptr;
}

TEST_F(ShopTest, ClosingTheShopMidUnlockStopsTheStepsAndTheAnimation) {
  DataManager& d = DataManager::Instance();
  d.SetCoins(500);
  OpenShop();
  shop_->OnClickUnlockRandom();
  // The click has jumped and paid, but the later steps are still waiting for their time. Closing
  // now must cancel them, as they would otherwise touch cells of a closed shop.
  WindowManagerV2::CloseView(WindowManagerV2::NormalWindowDistance);
  RunFor(0.5);
  EXPECT_EQ(heard_[EventsDefine::UnlockPropAfterScroll], 0);
  // The one subscription left was made in SetUp; those of the cells and of the shop are gone.
  EXPECT_EQ(eng::MessageBus::Get().SubscriberCount(EventsDefine::SelectProp), 1u) << "only the test still listens";
}

// ---- coins for an advert ----

TEST_F(ShopTest, AnEarnedAdvertPaysTheRewardAndTheCounterCatchesUpAfterTheFlight) {
  DataManager& d = DataManager::Instance();
  d.SetCoins(40);
  OpenShop();
  ASSERT_TRUE(shop_->m_CoinsWidget.Get());
  CoinsWidget& counter = *shop_->m_CoinsWidget.Get();
  ASSERT_EQ(counter.ShownText(), "40");

  shop_->OnClickWatchAd();
  ASSERT_EQ(ads_.calls.size(), 1u);
  EXPECT_EQ(ads_.calls[0].place, REWARDED_PLACE::ShopForMoney);
  ads_.Decline();
  EXPECT_EQ(d.Coins(), 40) << "an advert not earned changes nothing";

  shop_->OnClickWatchAd();
  // The declined advert is no longer in the list, so the reward is paid once: 40 + 250 = 290.
  ads_.Earn();
  Frames(1);
  EXPECT_EQ(d.Coins(), 290);
  EXPECT_EQ(counter.ShownText(), "40") << "held through the flight; CoinsChange ignored";
  // Stops a tenth of a second before the coins arrive. The stored amount is already 290 by now, so
  // the text shows the hold and not a late payment.
  RunFor(CoinsWidget::kOutSeconds + CoinsWidget::kFlySeconds - 0.1);
  EXPECT_EQ(counter.ShownText(), "40") << "still held while the coins fly";
  // The missing tenth, the time for counting up, and another tenth of slack for whole frames.
  RunFor(0.1 + CoinsWidget::kCountSeconds + 0.1);
  EXPECT_EQ(counter.ShownText(), "290") << "counted up after Sync";
}

TEST_F(ShopTest, BothShopsOpenAtOnceEachRebuildItsDisplayOnASelection) {
  // The first shop goes on layer 4 and the second on the normal layer, so opening the second does
  // not replace the first.
  OpenShop(4);
  ShopView* embedded = shop_;
  eng::SceneObject* second = WindowManagerV2::ShowView("ShopView", WindowManagerV2::NormalWindowDistance, false, false,
                                                       false, 0, {});
  ASSERT_TRUE(second);
  ShopView* screen = second->GetComponent<ShopView>();
  Frames(2);
  embedded->OnSelectPage(static_cast<int>(EProp::Flatiron));
  screen->OnSelectPage(static_cast<int>(EProp::Flatiron));
  DataManager::Instance().UnlockProp(EProp::Flatiron, 3);
  // Sent without a sending cell, as if the selection came from elsewhere. Both shops are on the
  // flat-iron tab and each has to react to the same notice.
  eng::MessageBus::Get().Send<eng::SceneObject*, int, std::string>(EventsDefine::SelectProp, nullptr, 3,
                                                                     PropSelectIconWidget::FLATIRON_TAG);
  EXPECT_EQ(DataManager::Instance().CurrentFlatironId(), 3);
  for (ShopView* s : {embedded, screen}) {
    ASSERT_TRUE(s->m_DisplayFlatiron.Get());
    EXPECT_NE(s->m_DisplayFlatiron->Object().Parent(), nullptr);
  }
  // Each shop hangs its copy under a root of its own. With a shared root, one shop's rebuild could
  // remove the other's display.
  EXPECT_NE(embedded->FlatironObjRoot(), screen->FlatironObjRoot());
}

// ---- missing art ----

// A PNG page of that size, one colour.
std::string PagePng(int width, int height) {
  eng::RgbaImage image;
  image.width = width;
  image.height = height;
  // Four bytes for each pixel, all set to the same value, alpha included.
  image.rgba.assign(static_cast<size_t>(width * height * 4), 200);
  std::vector<uint8_t> bytes;
  // A failed encoding is reported without leaving the function, because an ASSERT needs a function
  // that returns nothing.
  EXPECT_TRUE(eng::PngCodec::Encode(image, bytes));
  return std::string(bytes.begin(), bytes.end());
}

TEST_F(ShopTest, MissingArtGivesThePlaceholderOrLeavesItsPlaceEmptyAndSaysWhich) {
  // Tweezer art for 9 and 7 only, box art without the chosen box 1; no
  // flat-iron or theme atlas and no theme background at all.
  const std::vector<ExtraAsset> art = {
      {ShopView::TWEEZERS_ATLAS_PATH, eng::AssetKind::SpriteAtlas,
       R"({"page":"TweezersAtlas.png","sprites":[{"name":"9","rect":[0,0,8,8]},{"name":"7","rect":[8,0,8,8]}]})",
       {{"TweezersAtlas.png", PagePng(16, 8)}}},
      {ShopView::BOXS_ATLAS_PATH, eng::AssetKind::SpriteAtlas,
       R"({"page":"BoxsAtlas.png","sprites":[{"name":"2","rect":[0,0,8,8]}]})", {{"BoxsAtlas.png", PagePng(8, 8)}}},
  };
  // Has to exist before the shop opens, since the missing art is reported while the cells are
  // being filled.
  eng::LogCapture cap;
  OpenShop(WindowManagerV2::NormalWindowDistance, art);
  const auto& placeholder = eng::UiSprites::Placeholder();
  auto iconOf = [&](EProp kind, int id) -> std::shared_ptr<eng::Sprite> {
    PropSelectIconWidget* cell = CellOf(kind, id);
    EXPECT_TRUE(cell) << EnumName(kind) << " " << id;
    // A null result means a cell whose icon has no sprite, which is the empty case tested below.
    // If there is no cell or no icon, the placeholder comes back, so those checks cannot pass by
    // accident.
    return cell && cell->ShownIcon() ? cell->ShownIcon()->GetSprite() : placeholder;
  };
  const std::string tweezers = ShopView::TWEEZERS_ATLAS_PATH;

  // An id the atlas has: its sprite; one it lacks: the placeholder, named in the log.
  for (int id : {9, 7}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(iconOf(EProp::Tweezer, id));
    EXPECT_NE(iconOf(EProp::Tweezer, id), placeholder);
    // The semicolon ends the number in the log line; without it a search for 1 would also match
    // 10, 11 and 12.
    EXPECT_FALSE(cap.Contains("atlas " + tweezers + " has no sprite " + std::to_string(id) + ";"));
  }
  for (int id : {8, 10, 11, 12}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(iconOf(EProp::Tweezer, id), placeholder);
    EXPECT_TRUE(
        cap.Contains("atlas " + tweezers + " has no sprite " + std::to_string(id) + "; the placeholder stands in"));
  }

  // No atlas: said once for the kind, and its cells stay empty.
  for (EProp kind : {EProp::Flatiron, EProp::Theme}) {
    SCOPED_TRACE(EnumName(kind));
    EXPECT_TRUE(
        cap.Contains(std::string("sprite atlas ") + ShopView::AtlasPath(kind) + " is missing; its cells stay empty"));
    // Null and not the placeholder: a missing atlas leaves cells empty, while a missing sprite in
    // an existing atlas is filled in.
    for (int id : DataManager::Instance().GetCommonList(kind)) EXPECT_EQ(iconOf(kind, id), nullptr) << id;
  }
  // The box atlas exists and merely lacks a sprite, so it must not be reported as a missing atlas.
  EXPECT_FALSE(cap.Contains(std::string("sprite atlas ") + ShopView::BOXS_ATLAS_PATH + " is missing"));

  // The theme tab without its background: said, and the area stays empty.
  shop_->OnSelectPage(static_cast<int>(EProp::Theme));
  EXPECT_TRUE(
      cap.Contains(std::string("theme background ") + ShopView::THEMES_BG_PATH + "theme_default.jpg is missing"));
  ASSERT_TRUE(shop_->m_ThemeBg.Get());
  EXPECT_FALSE(Shown(&shop_->m_ThemeBg->Object()));
  EXPECT_EQ(shop_->m_ThemeBg->GetSprite(), nullptr);

  // The box tab: the chosen box has no sprite, so its picture is the placeholder.
  shop_->OnSelectPage(static_cast<int>(EProp::Box));
  ASSERT_TRUE(shop_->m_BoxRootImage.Get());
  EXPECT_TRUE(Shown(&shop_->m_BoxRootImage->Object()));
  EXPECT_EQ(shop_->m_BoxRootImage->GetSprite(), placeholder);
  EXPECT_TRUE(cap.Contains(std::string("atlas ") + ShopView::BOXS_ATLAS_PATH + " has no sprite 1;"));
  // The sprite that the same atlas does have is still used, so one gap does not spoil the other
  // boxes.
  EXPECT_NE(iconOf(EProp::Box, 2), placeholder);
}

// ---- the display's orbit ----

TEST_F(ShopTest, SwipesOnTheDisplayTurnItWithinItsLimits) {
  eng::RenderSystem::Get().SetScreenSize({1080, 1920});
  auto* o = eng::SceneObject::Create("Display");
  auto* orbit = o->AddComponent<ShopDisplayTouchWidget>();
  Frames(1);  // the fake clock's frame time from here on
  const float dt = static_cast<float>(eng::Clock::Get().DeltaTime());
  ASSERT_GT(dt, 0.0f);
  // One pixel of swipe turns speed * dt / width degrees.
  const float perPixelH = 5000.0f * dt / 1080.0f, perPixelV = 5000.0f * dt / 1920.0f;
  // The start angles and the touch state are set afresh for each row. The two jump rows move by
  // 1.5 degrees: 179 + 1.5 is 180.5 and lands on -180 exactly, not on -179.5.
  struct Row {
    const char* what;
    float h0, v0;
    glm::vec2 delta;
    int fingers;
    bool down;
    float h, v;
  } rows[] = {
      {"right a little", 0, 50, {10, 0}, 1, true, 10 * perPixelH, 50},
      {"past 180 jumps to -180", 179, 50, {1.5f / perPixelH, 0}, 1, true, -180, 50},
      {"below -180 jumps to 180", -179, 50, {-1.5f / perPixelH, 0}, 1, true, 180, 50},
      {"down a little tilts up", 0, 50, {0, -10}, 1, true, 0, 50 + 10 * perPixelV},
      {"far up clamps to 35", 0, 50, {0, 1000}, 1, true, 0, 35},
      {"far down clamps to 85", 0, 50, {0, -1000}, 1, true, 0, 85},
      {"two fingers: nothing", 0, 50, {100, 100}, 2, true, 0, 50},
      {"no finger on the area: nothing", 0, 50, {100, 100}, 1, false, 0, 50},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    orbit->currentHorizontalAngle = row.h0;
    orbit->currentVerticalAngle = row.v0;
    // Tells the widget whether a finger is on its area, independent of the gesture. The call for
    // up is needed too, because the row before has left it down.
    if (row.down) orbit->OnTouchDown();
    else orbit->OnTouchUp();
    // The gesture is made by hand, so this test covers the angle rules alone; the recogniser has a
    // test of its own below.
    eng::Gesture g;
    g.touchCount = row.fingers;
    g.deltaPosition = row.delta;
    orbit->OnSwipe(g);
    EXPECT_NEAR(orbit->currentHorizontalAngle, row.h, 1e-3f);
    EXPECT_NEAR(orbit->currentVerticalAngle, row.v, 1e-3f);
  }
}

// The same limits through the recogniser: presses and moves on the display's
// touch area at the fake clock's frame time, on a 1080-pixel-wide screen where
// 324 pixels of horizontal swipe turn 25 degrees (5000 * 1/60 / 1080 per
// pixel) and 576 pixels of vertical swipe tilt 25 degrees (over 1920).
TEST_F(ShopTest, SwipesOfTheGestureRecogniserTurnTheDisplayWithinItsLimits) {
  eng::RenderSystem::Get().SetScreenSize({1080, 1920});
  OpenShop();
  ShopDisplayTouchWidget* orbit = shop_->m_DisplayTouch.Get();
  ASSERT_TRUE(orbit);
  Frames(2);
  const glm::vec2 area = ScreenCentre(&orbit->Object());
  // A cell of the tweezer page serves as a starting point outside the display. Prop 9 is looked up
  // directly, so it must be on a built page.
  const glm::vec2 away = ScreenCentre(&CellOf(EProp::Tweezer, 9)->Object());
  ASSERT_GT(area.x, 0.0f);
  // The angles in the table are worked out for this frame time and would not hold for another.
  ASSERT_DOUBLE_EQ(eng::Clock::Get().UnscaledDeltaTime(), eng::Clock::kFakeStep);
  // Four moves of 81 pixels turn 6.25 degrees each, 25 together. The jump rows use a single move:
  // from 170, four of them would go 176.25, then past 180 to -180, and on from there to -167.5.
  struct Row {
    const char* what;
    float h0, v0;
    glm::vec2 swipe;  // in equal moves, a frame apart
    int moves;
    bool onArea;
    bool secondFinger;
    float h, v;
  } rows[] = {
      {"324 right turns 25", 0, 50, {324, 0}, 4, true, false, 25, 50},
      {"324 left turns -25", 10, 50, {-324, 0}, 4, true, false, -15, 50},
      {"past 180 jumps to -180", 170, 50, {324, 0}, 1, true, false, -180, 50},
      {"below -180 jumps to 180", -170, 50, {-324, 0}, 1, true, false, 180, 50},
      {"288 down tilts 12.5", 0, 50, {0, -288}, 4, true, false, 0, 62.5f},
      {"far up clamps to 35", 0, 50, {0, 1152}, 4, true, false, 0, 35},
      {"far down clamps to 85", 0, 50, {0, -1152}, 4, true, false, 0, 85},
      {"a swipe that began elsewhere: nothing", 0, 50, {324, 324}, 4, false, false, 0, 50},
      {"two fingers: nothing", 0, 50, {324, 324}, 4, true, true, 0, 50},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    orbit->currentHorizontalAngle = row.h0;
    orbit->currentVerticalAngle = row.v0;
    const glm::vec2 from = row.onArea ? area : away;
    const glm::vec2 other = area + glm::vec2(40, 40);
    if (row.secondFinger) {
      // The resting finger goes down first, 40 pixels beside the other one, so two touches are
      // present from the start of the swipe.
      Down(other, 2);
      Frames(1);
    }
    Down(from);
    Frames(1);
    for (int step = 1; step <= row.moves; ++step) {
      // Positions are reckoned from the start and not added up, so the last move ends exactly at
      // the release point and Up brings no further distance.
      Move(from + row.swipe * (static_cast<float>(step) / row.moves));
      Frames(1);
    }
    Up(from + row.swipe);
    if (row.secondFinger) Up(other, 2);
    // Lets the release reach the widget before the angles and the touch flag are read.
    Frames(2);
    EXPECT_NEAR(orbit->currentHorizontalAngle, row.h, 1e-2f);
    EXPECT_NEAR(orbit->currentVerticalAngle, row.v, 1e-2f);
    EXPECT_FALSE(orbit->m_IsRightZone) << "the finger is up";
  }
}

}  // namespace
