// The home screen: picture cells in their states and their loads, the unlock
// dialog and the rewarded advert, the tabs and the embedded shop, the shelves,
// continue and the rating prompt, the scroll to a finished picture, and taps
// from a cell through the loading dialog to the play screen and back.
#include "HomeFixture.h"

#include "core/config/Global.h"
#include "engine/net/HttpTransport.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiScreenRect.h"
#include "engine/ui/RecycledItem.h"
#include "tools/testsupport/LoopbackCdn.h"
#include "core/util/CivilDays.h"
#include "ui/home/DailyCustomWidget.h"
#include "ui/home/DailyItemView.h"
#include "ui/home/HomeItemView.h"
#include "ui/home/MainMenuView.h"
#include "ui/home/PlateformWidget.h"
#include "ui/home/UnlockDialog.h"

namespace home_test {
namespace {

// Gives the tests a way from a picture id to a live cell, and checks that read what the engine
// shows, draws or projects, so a wrong flag in the view cannot hide a wrong screen.
class MainMenuTest : public HomeTest {
 protected:
  // Two frames pass so that the lists have their cells and rectangles before a test uses them.
  // Returns null when the view does not open.
  MainMenuView* OpenHome() {
    eng::SceneObject* view = WindowManagerV2::ShowView(MainMenuView::kViewName, {});
    Frames(2);
    return view ? view->GetComponent<MainMenuView>() : nullptr;
  }
  // The position in SelectedList is also the grid's item index, which CellOf relies on. Gives -1
  // for an id the list lacks.
  static int IndexOf(MainMenuView& home, const std::string& metaId) {
    const auto& list = home.SelectedList();
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i]->metaId == metaId) return static_cast<int>(i);
    }
    return -1;
  }
  // The cell showing metaId, the grid moved to it.
  static HomeItemView* CellOf(MainMenuView& home, const std::string& metaId) {
    const int index = IndexOf(home, metaId);
    if (index < 0) return nullptr;
    // The grid recycles its cells, so an item has an object only while it is shown: the grid moves
    // first, and a frame later the item can be asked for. Moving the grid again may hand the same
    // cell to another picture, so the pointer should not be kept across that.
    home.HomeGameListView->MoveToItemIndex(index);
    Frames(1);
    eng::RecycledItem* item = home.HomeGameListView->ShownItemOf(index);
    return item ? item->Object().GetComponent<HomeItemView>() : nullptr;
  }
  // Asks for the whole parent chain, so a mark that is on inside a hidden parent counts as not
  // shown. A null reference counts as not shown too.
  static bool Shown(const eng::Ref<eng::SceneObject>& o) { return o && o->ActiveInHierarchy(); }
  // An enabled image without a texture has no picture yet, so both are required. Unlike Shown,
  // this does not look at the parents.
  static bool Showing(const eng::Ref<eng::RawImage>& i) { return i && i->Enabled() && i->GetTexture(); }
  // The board flown in: 1.6 / map size, tilted to -25, at the cell's centre
  // plus 5 px, and far enough that its 1.6 world units just cover the cell.
  void ExpectFlownInto(eng::SceneObject& flip, eng::SceneObject& cell, int mapSize) {
    const eng::Transform& t = flip.GetTransform();
    // A map size of 32 gives 1.6 / 32 = 0.05, and 20 gives 0.08.
    EXPECT_NEAR(t.LocalScale().x, 1.6f / static_cast<float>(mapSize), 1e-4);
    const glm::vec3 euler = t.LocalEulerAngles();
    // Euler angles may come back in the range 0 to 360, where the tilt reads 335; taking off 360
    // gives the -25 to compare with.
    EXPECT_NEAR(euler.x > 180 ? euler.x - 360 : euler.x, -25.0f, 1e-2);
    const std::optional<eng::RectBox> rect = eng::ScreenRectOf(cell);
    ASSERT_TRUE(rect);
    const glm::vec3 at = camera->WorldToScreenPoint(t.Position());
    EXPECT_NEAR(at.x, rect->Center().x + 5.0f, 0.5f);
    EXPECT_NEAR(at.y, rect->Center().y, 0.5f);
    // At the near plane the board would be several screens across.
    EXPECT_GT(at.z, camera->NearClip() * 2.0f);
    // Half the board's extent to either side of its centre gives two edge points. Their distance
    // on the screen is the width the player sees, with the camera's perspective included.
    const glm::vec3 right = camera->GetTransform().Right() * (MainMenuView::kFlyInBoardExtent * 0.5f);
    const float across = glm::length(glm::vec2(camera->WorldToScreenPoint(t.Position() + right)) -
                                     glm::vec2(camera->WorldToScreenPoint(t.Position() - right)));
    // The shorter side decides: for a cell 300 wide and 340 high the board should measure 300
    // across, give or take 2 pixels.
    EXPECT_NEAR(across, std::min(rect->size.x, rect->size.y), 2.0f);
  }
  // Interface graphics drawn this frame under that object.
  static int DrawnUnder(const eng::SceneObject* root) {
    // Climbs from each graphic through its parents until it meets root, so root's own graphics
    // count as well. The break ends the climb at the match, and a null graphic never enters the
    // loop.
    int n = 0;
    for (const eng::UiLayer* layer : eng::UiSystem::Get().LayersInDrawOrder()) {
      for (const auto& graphic : layer->graphics) {
        for (const eng::SceneObject* o = graphic ? &graphic->Object() : nullptr; o; o = o->Parent()) {
          if (o != root) continue;
          ++n;
          break;
        }
      }
    }
    return n;
  }
  // The board scene's two cameras draw.
  bool SceneCamerasOn() const {
    // The second camera sits on the first child of the main camera's object.
    const eng::Camera* second = camera->Object().Child(0)->GetComponent<eng::Camera>();
    return camera->Enabled() && second->Enabled();
  }
  bool SceneCamerasOff() const {
    const eng::Camera* second = camera->Object().Child(0)->GetComponent<eng::Camera>();
    // Not the negation of SceneCamerasOn: with one camera on and the other off both helpers return
    // false, so a half-switched scene fails either check.
    return !camera->Enabled() && !second->Enabled();
  }
  static void SetDailyModule(bool on) {
    // Changes one switch on a copy of the current settings, so the others keep their values.
    ZovClient::ZovSwitcherConfig config = Global::RemoteConfig();
    config.showDailyModule = on;
    Global::SetRemoteConfig(config);
  }
};

TEST_F(MainMenuTest, CellsShowFinishedUnfinishedAdvertAndNewStates) {
  auto& data = DataManager::Instance();
  CacheImages(data.AllGameAssets());
  data.SetFinishReward("heart0101", true);
  // Set on the record itself and not on a clone, so that the grid's cells see the badge state.
  Picture("heart0101")->isNew = true;
  Picture("star1228")->isNew = true;
  MainMenuView* home = OpenHome();
  ASSERT_TRUE(home);
  struct Case {
    std::string id;
    bool finished, question, advert, isNew;
  };
  // The question mark depends on the picture being unfinished, and the advert mark comes on top of
  // it: castle1231 carries both.
  const Case cases[] = {
      {"heart0101", true, false, false, false},  // new but finished: no badge
      {"cat0112", false, true, false, false},
      {"castle1231", false, true, true, false},
      {"star1228", false, true, false, true},
  };
  for (const Case& c : cases) {
    HomeItemView* cell = CellOf(*home, c.id);
    ASSERT_TRUE(cell) << c.id;
    ASSERT_TRUE(RunUntilTrue([cell] { return cell->isIconReady; }, 60)) << c.id;
    // The two images exclude each other: a finished picture shows its icon, an unfinished one its
    // preview.
    EXPECT_EQ(Showing(cell->icon), c.finished) << c.id;
    EXPECT_EQ(Showing(cell->preview), !c.finished) << c.id;
    EXPECT_EQ(Shown(cell->questionView), c.question) << c.id;
    EXPECT_EQ(Shown(cell->adView), c.advert) << c.id;
    EXPECT_EQ(Shown(cell->newView), c.isNew) << c.id;
  }
}

TEST_F(MainMenuTest, TapsBeforeTheImageShowsDoNothing) {
  MainMenuView* home = OpenHome();  // nothing cached: the images never arrive
  HomeItemView* cell = CellOf(*home, "cat0112");
  ASSERT_TRUE(cell);
  Frames(30);
  EXPECT_FALSE(cell->isIconReady);
  Tap(ScreenCentre(&cell->Object()));
  Frames(2);
  EXPECT_FALSE(Open(LoadingView::kDialogName, -1));
  // The start event is logged by GotoGame, so an empty list shows that the tap did not get that
  // far.
  EXPECT_TRUE(analytics.events.empty());
}

TEST_F(MainMenuTest, ARecycledCellNeverShowsItsOldPicturesLateImage) {
  testsupport::LoopbackCdn cdn((view_test::fs::path(PIXOLET_SOURCE_DIR) / "content/cdn").string());
  ASSERT_TRUE(cdn.Start());
  // The stall holds the preview's answer back until ReleaseStalls, which keeps the first request
  // open while the cell changes its picture.
  cdn.SetFault("preview/cat0112.png", testsupport::LoopbackCdn::Fault::Stall);
  auto slow = Picture("cat0112")->clone();
  slow->previewURL = cdn.BaseUrl() + "preview/cat0112.png";
  slow->iconURL = cdn.BaseUrl() + "icon/cat0112.png";
  slow->imageURL = cdn.BaseUrl() + "img/cat0112.png";
  const GameAssetInfoPtr quick = Picture("fish0203");
  CacheImages({quick});
  MainMenuView* home = OpenHome();
  HomeItemView* cell = CellOf(*home, "cat0112");
  ASSERT_TRUE(cell);
  // The same cell is given two pictures by hand, which is what recycling does to it while the grid
  // scrolls.
  cell->SetData(0, slow);
  // The request must have reached the server before the cell changes. Otherwise no late answer
  // would exist and the test would pass without checking anything.
  ASSERT_TRUE(cdn.WaitForHits("preview/cat0112.png", 1, 10.0));
  cell->SetData(0, quick);
  ASSERT_TRUE(RunUntilTrue([cell] { return cell->isIconReady; }, 60));
  // Remembered before the stall is released, so that a later swap of the texture shows up as a
  // difference.
  const auto shown = cell->preview->GetTexture();
  cdn.ReleaseStalls();
  cdn.ClearFaults();
  // Real network work and frames take turns, so the late answer can both arrive and be handled by
  // the cell.
  for (int i = 0; i < 120; ++i) {
    eng::HttpTransport::Get().WaitIdle(0.05);
    Frames(1);
  }
  EXPECT_EQ(cell->preview->GetTexture(), shown);
  EXPECT_EQ(cell->GameAsset, quick);
  cdn.Stop();
}

TEST_F(MainMenuTest, TheUnlockDialogUnlocksOnlyWhenTheRewardIsEarned) {
  CacheImages(DataManager::Instance().AllGameAssets());
  struct Case {
    FakeAds::Outcome outcome;
    bool closeButton;
    bool unlocked;
  };
  // The case that unlocks comes last because nothing in the loop takes the unlock back. In the
  // third case the reward would be earned, but the dialog is closed without watching, so the
  // picture stays locked.
  for (const Case c : {Case{FakeAds::Outcome::Close, false, false}, Case{FakeAds::Outcome::Unavailable, false, false},
                       Case{FakeAds::Outcome::Earn, true, false}, Case{FakeAds::Outcome::Earn, false, true}}) {
    MainMenuView* home = OpenHome();
    HomeItemView* cell = CellOf(*home, "castle1231");
    ASSERT_TRUE(cell);
    ASSERT_TRUE(RunUntilTrue([cell] { return cell->isIconReady; }, 60));
    ads.outcome = c.outcome;
    cell->onItemClick();
    eng::SceneObject* dialog = WindowManagerV2::GetView("UnlockDialog", -1);
    ASSERT_TRUE(dialog);
    Frames(30);
    if (c.closeButton) {
      Tap(ScreenCentre(dialog->FindChild("Panel/CloseButton")));
    } else {
      Tap(ScreenCentre(dialog->FindChild("Panel/ADLayout/WatchButton")));
    }
    Frames(3);
    const bool unlocked = DataManager::Instance().IsGamePlayAdUnlock("castle1231");
    EXPECT_EQ(unlocked, c.unlocked);
    // The dialog stays open when the advert was asked for and brought no reward, so the player can
    // try again. The close button and a successful unlock both take it away.
    EXPECT_EQ(Open("UnlockDialog", -1), !c.unlocked && !c.closeButton);
    EXPECT_EQ(Open("OKDialog", -1), c.outcome == FakeAds::Outcome::Unavailable);
    EXPECT_EQ(Shown(cell->adView), !c.unlocked);
    EXPECT_EQ(Open(LoadingView::kDialogName, -1), c.unlocked);
    // Unlocked by the advert, it starts without the interstitial.
    EXPECT_EQ(ads.BeginPaintings(), 0);
    // Windows at both distances and the flow itself are cleared, or the next case would find this
    // one's dialogs still open.
    WindowManagerV2::CloseAllViews(-1);
    WindowManagerV2::CloseAllViews(5);
    LoadingView::ResetForTests();
    Frames(2);
  }
}

TEST_F(MainMenuTest, TabsByTheDailySwitchAndTheShopEmbeddedOneDistanceNearer) {
  for (const bool daily : {false, true}) {
    SetDailyModule(daily);
    MainMenuView* home = OpenHome();
    ASSERT_TRUE(home);
    EXPECT_EQ(home->ButtonGroup4->ActiveInHierarchy(), daily);
    EXPECT_EQ(home->ButtonGroup3->ActiveInHierarchy(), !daily);
    // The two tab bars have toggles of their own; those ending in 1 belong to the bar with the
    // daily tab.
    eng::Toggle* shop = daily ? home->ShopToggle1.Get() : home->ShopToggle.Get();
    eng::Toggle* homeTab = daily ? home->HomeToggle1.Get() : home->HomeToggle.Get();
    analytics.events.clear();
    Tap(ScreenCentre(&shop->Object()));
    EXPECT_TRUE(Open(MainMenuView::kShopView, MainMenuView::kShopDistance));
    // Compares the order as well: entering the shop is logged before the click on the page.
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"EnterShop", "click_cabinet_page"}));
    // Inside the tab the tab bar leads away: the shop's own back button is hidden.
    eng::SceneObject* shopView = WindowManagerV2::GetView(MainMenuView::kShopView, MainMenuView::kShopDistance);
    ASSERT_TRUE(shopView && shopView->FindChild("Header/Back"));
    EXPECT_FALSE(shopView->FindChild("Header/Back")->ActiveInHierarchy());
    // The tab bar still takes the tap that closes the shop.
    Frames(40);
    Tap(ScreenCentre(&homeTab->Object()));
    EXPECT_FALSE(Open(MainMenuView::kShopView, MainMenuView::kShopDistance));
    EXPECT_TRUE(homeTab->IsOn());
    // Without the daily module the visible bar has no daily tab to tap.
    if (daily) {
      Frames(40);
      Tap(ScreenCentre(&home->DailyToggle1->Object()));
      EXPECT_TRUE(home->DailyPage->ActiveInHierarchy());
    }
    WindowManagerV2::CloseAllViews(5);
    Frames(2);
  }
}

TEST_F(MainMenuTest, OnlyTheChosenTabsPageDrawsAndAHiddenGridLeavesItsCellsAlone) {
  CacheImages(DataManager::Instance().AllGameAssets());
  BuildBoardScene();
  SetDailyModule(true);
  MainMenuView* home = OpenHome();
  ASSERT_TRUE(home);
  eng::SceneObject* const pages[] = {home->HomePage.Get(), home->DailyPage.Get(), home->CollectionPage.Get()};
  struct Case {
    const char* tab;
    eng::Toggle* toggle;
    eng::SceneObject* page;
  };
  // My work is reached once from Daily and once from Home. It also comes last, so that the Home
  // page and its grid are hidden when the flight below begins.
  const Case cases[] = {{"Daily", home->DailyToggle1.Get(), pages[1]},
                        {"My work", home->MyWorkToggle1.Get(), pages[2]},
                        {"Home", home->HomeToggle1.Get(), pages[0]},
                        {"My work again", home->MyWorkToggle1.Get(), pages[2]}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    Frames(40);
    Tap(ScreenCentre(&c.toggle->Object()));
    Frames(2);
    // All three pages are counted for each tab, so a page left drawing under the chosen one is
    // caught as well.
    for (eng::SceneObject* page : pages) {
      if (page == c.page) {
        EXPECT_GT(DrawnUnder(page), 0) << page->Name();
      } else {
        EXPECT_EQ(DrawnUnder(page), 0) << page->Name();
      }
    }
    // The backdrop behind the Home page's lists goes with it.
    EXPECT_EQ(DrawnUnder(home->Object().FindChild("Background")) > 0, c.page == pages[0]);
    // Hidden, the grid is out of the frame's updates and its cells with it.
    EXPECT_EQ(home->HomeGameListView->IsActiveAndEnabled(), c.page == pages[0]);
  }

  // A picture finished from My work still flies into its grid cell; the page
  // goes back under the shelves afterwards.
  const std::string target = home->SelectedList()[7]->metaId;
  eng::SceneObject* flip = eng::SceneObject::Create("FlipRoot");
  flip->GetTransform().SetLocalScale(glm::vec3(1.0f));
  // The view gets its board through flipRootSource, so a bare object with a transform is enough to
  // watch the flight.
  home->flipRootSource = [flip] { return flip; };
  run.CurrentMapSize = 32;
  const double start = eng::Clock::Get().Time();
  home->StartStep(home->ScrollToItem(target));
  Frames(1);
  eng::RecycledItem* item = home->HomeGameListView->ShownItemOf(7);
  ASSERT_TRUE(item);
  // The flight ends 0.51 + 0.3 = 0.81 s after the start, so at 0.85 the board rests at the cell.
  RunUntil(start + 0.85);
  ExpectFlownInto(*flip, item->Object(), 32);
  RunFor(0.5);
  // By now the page shown for the flight is switched off again, and the shelves are the ones that
  // draw.
  EXPECT_FALSE(home->HomePage->ActiveSelf());
  EXPECT_EQ(DrawnUnder(pages[0]), 0);
  EXPECT_GT(DrawnUnder(pages[2]), 0);
}

TEST_F(MainMenuTest, TheShelvesHoldFinishedPicturesInRowsOfThreeWithBackgroundPages) {
  auto& data = DataManager::Instance();
  struct Case {
    int finished, rows, pages;
    bool prompt;
  };
  // Sixteen pictures in threes fill five rows and start a sixth, and six rows need a second
  // background page. With nothing finished there are still five empty rows on one page.
  for (const Case c : {Case{0, 5, 1, false}, Case{16, 6, 2, true}}) {
    std::vector<std::string> levels;
    for (int i = 0; i < c.finished; ++i) levels.push_back(data.AllGameAssets()[static_cast<size_t>(i)]->metaId);
    data.SetDisplayedLevels(levels);
    // Marks the rating prompt as not yet asked, so the second case does not depend on what the
    // first one stored.
    LocalSetting::SetBool(MainMenuView::kRateUs, false);
    MainMenuView* home = OpenHome();
    ASSERT_TRUE(home);
    EXPECT_EQ(home->plateform_count, c.rows) << c.finished;
    EXPECT_EQ(home->bg_count, c.pages) << c.finished;
    EXPECT_EQ(home->ListView->ItemCount(), c.rows);
    EXPECT_EQ(home->BGListView->ItemCount(), c.pages);
    EXPECT_EQ(Open("RateView", -1), c.prompt) << c.finished;
    WindowManagerV2::CloseAllViews(-1);
    WindowManagerV2::CloseAllViews(5);
    Frames(2);
    // Asked once only.
    home = OpenHome();
    EXPECT_FALSE(Open("RateView", -1));
    WindowManagerV2::CloseAllViews(5);
    Frames(2);
  }
}

TEST_F(MainMenuTest, ContinueTakesTheRecentPictureElseTheNextAndLogsWhenNoneIsLeft) {
  auto& data = DataManager::Instance();
  MainMenuView* home = OpenHome();
  // Stored after the home screen has opened, so the button has to read the record when it is
  // pressed.
  LocalSetting::SetObject(LoadingView::kRecentGame, *Picture("fish0203"));
  home->OnBtnStartNext();
  EXPECT_EQ(analytics.events, std::vector<std::string>{"StartGame"});
  EXPECT_TRUE(LoadingView::IsBusy());
  // Ends the flow without playing it. While it is busy, the next press could be ignored.
  LoadingView::ResetForTests();
  WindowManagerV2::CloseAllViews(-1);

  // A broken record falls back to the next picture.
  LocalSetting::SetString(LoadingView::kRecentGame, "{not json");
  analytics.events.clear();
  home->OnBtnStartNext();
  // Which picture comes next is left open here; one start event shows that the unreadable record
  // did not stop the button.
  EXPECT_EQ(analytics.events.size(), 1u);
  LoadingView::ResetForTests();
  WindowManagerV2::CloseAllViews(-1);

  // The unreadable record is still stored, so with each picture finished neither a recent one nor
  // a next one is left.
  for (const auto& p : data.AllGameAssets()) data.SetFinishReward(p->metaId, true);
  eng::LogCapture log;
  analytics.events.clear();
  home->OnBtnStartNext();
  EXPECT_TRUE(log.Contains(MainMenuView::kNothingToContinue));
  EXPECT_TRUE(analytics.events.empty());
  EXPECT_FALSE(LoadingView::IsBusy());
}

TEST_F(MainMenuTest, ScrollToItemShowsTheCellAndFliesTheBoardIntoIt) {
  CacheImages(DataManager::Instance().AllGameAssets());
  BuildBoardScene();
  MainMenuView* home = OpenHome();
  ASSERT_TRUE(home);
  const std::string target = home->SelectedList()[29]->metaId;
  eng::SceneObject* flip = eng::SceneObject::Create("FlipRoot");
  flip->GetTransform().SetLocalScale(glm::vec3(1.0f));
  home->flipRootSource = [flip] { return flip; };
  run.CurrentMapSize = 32;
  // Finished just now: the cell turns to the finished icon at the end.
  DataManager::Instance().SetFinishReward(target, true);
  // Taken before the step starts, so the times below count from the beginning of the animation.
  const double start = eng::Clock::Get().Time();
  home->StartStep(home->ScrollToItem(target));
  Frames(1);
  // Found after a single frame: the grid jumps to the item at once instead of gliding there.
  eng::RecycledItem* item = home->HomeGameListView->ShownItemOf(29);
  ASSERT_TRUE(item);
  auto* cell = item->Object().GetComponent<HomeItemView>();
  EXPECT_EQ(cell->GameAsset->metaId, target);
  // Up by 0.15 in 0.5 s; then, from 0.51 s, to the cell in 0.3 s.
  RunUntil(start + 0.5);
  // The board starts at scale 1, so the rise of 0.15 ends at 1.15.
  EXPECT_NEAR(flip->GetTransform().LocalScale().x, 1.15f, 1e-3);
  // The board is drawn while it flies, home or no home over the scene.
  EXPECT_TRUE(SceneCamerasOn());
  RunUntil(start + 0.85);
  ExpectFlownInto(*flip, cell->Object(), 32);
  Frames(2);
  // The flight is over after 0.81 s, so the opaque home screen hides the scene again and the
  // cameras go off.
  EXPECT_TRUE(SceneCamerasOff());
  // The cell redraws as the finished picture.
  ASSERT_TRUE(RunUntilTrue([cell] { return cell->isIconReady; }, 60));
  EXPECT_TRUE(Showing(cell->icon));
  EXPECT_FALSE(Shown(cell->questionView));
}

TEST_F(MainMenuTest, ScrollToCustomItemShowsTheSlotAndFliesTheBoardIntoIt) {
  eng::Clock::Get().SetFakeDate(2026, 3, 10);
  LocalSetting::SetString(DataManager::kFistLaunchTime, std::to_string(LocalWallSeconds()));
  // The key is the slot id and the value the metaId of the picture handed out for that day.
  LocalSetting::SetString("2026_3_3", "bee0316");
  SetDailyModule(true);
  BuildBoardScene();
  MainMenuView* home = OpenHome();
  ASSERT_TRUE(home);
  Tap(ScreenCentre(&home->DailyToggle1->Object()));
  Frames(2);
  eng::SceneObject* flip = eng::SceneObject::Create("FlipRoot");
  flip->GetTransform().SetLocalScale(glm::vec3(1.0f));
  home->flipRootSource = [flip] { return flip; };
  run.CurrentMapSize = 20;
  // The day was just finished: its capture is in the image cache under the slot id.
  DataManager::Instance().SetFinishReward("2026_3_3", true);
  // Saved under the slot id and not under bee0316, since the same picture can fill more than one
  // day.
  ASSERT_TRUE(AsyncImageDownload::Instance().SaveLocalImage("2026_3_3", *picture));
  // 2026_3_10 and 9 in row 1, 8 and 7 in row 2, 6 and 5 in row 3, 4 and 3 in row 4: the right-hand slot.
  const double start = eng::Clock::Get().Time();
  home->StartStep(home->ScrollToCustomItem("2026_3_3"));
  Frames(1);
  eng::RecycledItem* item = home->DailyList->ShownItemOf(4);
  ASSERT_TRUE(item);
  // Row r holds the days 10 - 2(r - 1) on the left and one less on the right. Row 4 gives 4 and 3,
  // so slot 1 is 2026_3_3.
  DailyCustomWidget* slot = item->Object().GetComponent<DailyItemView>()->Slot(1);
  ASSERT_TRUE(slot);
  EXPECT_EQ(slot->CustomGameAssetInfo->CustomId(), "2026_3_3");
  RunUntil(start + 0.5);
  EXPECT_NEAR(flip->GetTransform().LocalScale().x, 1.15f, 1e-3);
  RunUntil(start + 0.85);
  ExpectFlownInto(*flip, slot->Object(), 20);
  // The slot redraws with the capture in place of the day number.
  ASSERT_TRUE(RunUntilTrue([slot] { return slot->icon->Enabled(); }, 60));
  EXPECT_TRUE(slot->icon->GetTexture());
  EXPECT_FALSE(slot->dayText->Object().ActiveInHierarchy());

  // An id the list lacks scrolls to the first row and still ends.
  home->StartStep(home->ScrollToCustomItem("2025_1_1"));
  // One second is longer than the 0.81 s of the rise and the flight together.
  RunFor(1.0);
  EXPECT_TRUE(home->DailyList->ShownItemOf(0));
}

TEST_F(MainMenuTest, ATapOnAFreeCellOpensThePlayScreenAndItsBackReturnsHome) {
  CacheImages(DataManager::Instance().AllGameAssets());
  BuildBoardScene();
  MainMenuView* home = OpenHome();
  // The opaque home screen hides the board scene: its cameras do not draw.
  EXPECT_TRUE(SceneCamerasOff());
  HomeItemView* cell = CellOf(*home, "cat0112");
  ASSERT_TRUE(cell);
  ASSERT_TRUE(RunUntilTrue([cell] { return cell->isIconReady; }, 60));
  Tap(ScreenCentre(&cell->Object()));
  EXPECT_TRUE(Open(LoadingView::kDialogName, -1));
  // On from the tap: the board is made while the loading dialog shows.
  EXPECT_TRUE(SceneCamerasOn());
  // Gathers the answer over each frame of the wait: one frame with a camera off leaves it false
  // for good, even if the camera is on again at the end.
  bool onThroughout = true;
  ASSERT_TRUE(RunUntilTrue([this, &onThroughout] {
    onThroughout = onThroughout && SceneCamerasOn();
    return Open(LoadingView::kGameViewName, 5);
  }));
  EXPECT_TRUE(onThroughout);
  eng::SceneObject* game = WindowManagerV2::GetView(LoadingView::kGameViewName, 5);
  // The home screen stays alive under the play screen and only its canvas is switched off, which
  // is why home can still be used after the way back.
  EXPECT_FALSE(home->Object().GetComponent<eng::Canvas>()->Enabled());
  Frames(40);
  EXPECT_TRUE(SceneCamerasOn());
  Tap(ScreenCentre(game->FindChild("Back")));
  Frames(2);
  EXPECT_FALSE(Open(LoadingView::kGameViewName, 5));
  EXPECT_TRUE(home->Object().GetComponent<eng::Canvas>()->Enabled());
  EXPECT_TRUE(SceneCamerasOff());
}

TEST_F(MainMenuTest, AnAdvertCellStartsThroughTheUnlockDialogAndTheReward) {
  CacheImages(DataManager::Instance().AllGameAssets());
  BuildBoardScene();
  MainMenuView* home = OpenHome();
  HomeItemView* cell = CellOf(*home, "whale0103");
  ASSERT_TRUE(cell);
  ASSERT_TRUE(RunUntilTrue([cell] { return cell->isIconReady; }, 60));
  Tap(ScreenCentre(&cell->Object()));
  eng::SceneObject* dialog = WindowManagerV2::GetView("UnlockDialog", -1);
  ASSERT_TRUE(dialog);
  Frames(40);
  Tap(ScreenCentre(dialog->FindChild("Panel/ADLayout/WatchButton")));
  ASSERT_TRUE(RunUntilTrue([] { return Open(LoadingView::kGameViewName, 5); }));
  // The whole list is compared, so a second advert or one asked for at another place fails.
  EXPECT_EQ(ads.rewarded, std::vector<REWARDED_PLACE>{REWARDED_PLACE::UnlockPicture});
  EXPECT_EQ(ads.BeginPaintings(), 0);
  EXPECT_TRUE(DataManager::Instance().IsGamePlayAdUnlock("whale0103"));
}

TEST_F(MainMenuTest, DailySlotsShowTheirStoredPicturesAndAStaleIdGetsANewPictureOnTap) {
  eng::Clock::Get().SetFakeDate(2026, 3, 10);
  LocalSetting::SetString(DataManager::kFistLaunchTime, std::to_string(LocalWallSeconds()));
  // No picture has this id, so the slot opens empty, while 2026_3_8 resolves to a real one.
  LocalSetting::SetString("2026_3_9", "nosuch0000");
  LocalSetting::SetString("2026_3_8", "bee0316");
  // A reward taken with no capture on disk: the day number stays.
  DataManager::Instance().SetFinishReward("2026_3_10", true);
  SetDailyModule(true);
  MainMenuView* home = OpenHome();
  ASSERT_TRUE(home);
  // Holds the same shared pointers as the view's rows, so a picture given to a slot by a later tap
  // can be seen through this map.
  std::map<std::string, CustomGameAssetInfoPtr> slots;
  for (const auto& row : home->DailyCustomInfos) {
    // The daily list also has rows that are not days, and these carry no slots to collect.
    if (row.customType != CustomType::CustomGame) continue;
    for (const auto& slot : row.CustomGameAssetInfos) slots[slot->CustomId()] = slot;
  }
  // Counted before the lookups below, because operator[] adds an empty entry for an id that is
  // missing.
  ASSERT_EQ(slots.size(), 11u);
  EXPECT_FALSE(slots["2026_3_9"]->gameAssetInfo);
  ASSERT_TRUE(slots["2026_3_8"]->gameAssetInfo);
  EXPECT_EQ(slots["2026_3_8"]->gameAssetInfo->metaId, "bee0316");
  EXPECT_EQ(slots["2026_3_8"]->gameAssetInfo->customId, "2026_3_8");

  Tap(ScreenCentre(&home->DailyToggle1->Object()));
  Frames(2);
  // Item 1 is the first row of days: the 10th, which is today, on the left and the 9th on the
  // right.
  auto* row = home->DailyList->ShownItemOf(1)->Object().GetComponent<DailyItemView>();
  ASSERT_TRUE(row);
  DailyCustomWidget* today = row->Slot(0);
  DailyCustomWidget* yesterday = row->Slot(1);
  EXPECT_TRUE(today->todayTag->ActiveInHierarchy());
  EXPECT_FALSE(yesterday->todayTag->ActiveInHierarchy());
  EXPECT_TRUE(today->dayText->Object().ActiveInHierarchy());
  EXPECT_EQ(today->dayText->Text(), "10");

  analytics.events.clear();
  yesterday->OnClick();
  ASSERT_TRUE(slots["2026_3_9"]->gameAssetInfo);
  const std::string handedOut = slots["2026_3_9"]->gameAssetInfo->metaId;
  // The new picture replaces the stale id in the settings, so the slot's stored record and the
  // picture it now holds agree.
  EXPECT_EQ(LocalSetting::GetString("2026_3_9"), handedOut);
  EXPECT_EQ(slots["2026_3_9"]->gameAssetInfo->customId, "2026_3_9");
  EXPECT_EQ(analytics.events, std::vector<std::string>{"DailyModStart"});
}

}  // namespace
}  // namespace home_test
