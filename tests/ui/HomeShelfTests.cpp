// The My work shelves' tiles: the debug panel's icon switches and the reveal
// helpers; the titled horizontal row of tiles and the scroll it keeps per
// title; the shelf list back at a stored row.
#include "HomeFixture.h"

#include "core/resources/ResourcesManager.h"
#include "engine/bus/MessageBus.h"
#include "engine/ui/RecycledItem.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiScreenRect.h"
#include "engine/ui/UiSprites.h"
#include "ui/home/GameAssetScrollWidget.h"
#include "ui/home/GameAssetWidget.h"
#include "ui/home/MainMenuView.h"
#include "ui/home/PlateformWidget.h"

namespace home_test {
namespace {

class HomeShelfTest : public HomeTest {
 protected:
  // Gives null when the view does not open, so callers assert on the result before using it.
  MainMenuView* OpenHome() {
    eng::SceneObject* view = WindowManagerV2::ShowView(MainMenuView::kViewName, {});
    Frames(2);
    return view ? view->GetComponent<MainMenuView>() : nullptr;
  }
  // Home with the first `finished` catalogue pictures finished, on the My work tab.
  MainMenuView* OpenShelves(int finished) {
    auto& data = DataManager::Instance();
    std::vector<std::string> levels;
    // The index is not checked, so `finished` must not exceed the catalogue's size.
    for (int i = 0; i < finished; ++i) {
      const std::string& id = data.AllGameAssets()[static_cast<size_t>(i)]->metaId;
      levels.push_back(id);
      // This mark is what HasGetFinishReward reports, and the icon switches treat pictures with
      // and without it differently.
      data.SetFinishReward(id, true);
    }
    data.SetDisplayedLevels(levels);
    LocalSetting::SetBool(MainMenuView::kRateUs, true);
    // Done before the view opens, so the tiles find their icons on disk when they ask for them.
    CacheImages(data.AllGameAssets());
    eng::SceneObject* view = WindowManagerV2::ShowView(MainMenuView::kViewName, {});
    MainMenuView* home = view ? view->GetComponent<MainMenuView>() : nullptr;
    if (!home) return nullptr;
    Frames(2);
    // The tap is aimed at the toggle's place on the screen, so the layout needs the frames before
    // it. The frames after it let the tab change and the shelves fill.
    Tap(ScreenCentre(&home->MyWorkToggle->Object()));
    Frames(2);
    return home;
  }
  // Counts k from 0 within a shelf of three. Gives null for a row that the recycling list is not
  // showing at the moment, so scroll to a row before asking for its tile.
  static GameAssetWidget* TileOf(MainMenuView& home, int row, int k) {
    eng::RecycledItem* item = home.ListView->ShownItemOf(row);
    auto* shelf = item ? item->Object().GetComponent<PlateformWidget>() : nullptr;
    return shelf ? shelf->Tile(k) : nullptr;
  }
  // -1 lies outside the range of an alpha, so a missing object or graphic is not mistaken for a
  // transparent one.
  static float Alpha(eng::SceneObject* o) {
    auto* g = o ? o->GetComponent<eng::UiGraphic>() : nullptr;
    return g ? g->Color().a : -1.0f;
  }
  // Looks at the parents too: an active object under an inactive one counts as off.
  static bool On(const eng::Ref<eng::SceneObject>& o) { return o && o->ActiveInHierarchy(); }
  // Looks at the image component's own switch and not at whether its object is active, so it
  // differs from On.
  static bool IconOn(const GameAssetWidget& t) { return t.AssetIcon && t.AssetIcon->Enabled(); }
};

TEST_F(HomeShelfTest, TheDebugIconSwitchesReachTilesShowingAPictureOnly) {
  MainMenuView* home = OpenShelves(2);
  ASSERT_TRUE(home);
  GameAssetWidget* finished = TileOf(*home, 0, 0);
  // Two finished pictures on a shelf of three leave the third tile without one.
  GameAssetWidget* empty = TileOf(*home, 0, 2);
  ASSERT_TRUE(finished && empty);
  // The icon becomes ready over some frames, so the wait is bounded at 60 instead of assuming a
  // fixed number.
  ASSERT_TRUE(RunUntilTrue([finished] { return finished->isIconReady; }, 60));
  EXPECT_TRUE(IconOn(*finished));
  EXPECT_FALSE(On(finished->BG));
  // HideIcons shows finished pictures' icons and hides the rest.
  auto& bus = eng::MessageBus::Get();
  bus.Send(GameAssetWidget::kHideIcons);
  EXPECT_TRUE(IconOn(*finished));
  EXPECT_FALSE(On(finished->BG));
  EXPECT_TRUE(On(empty->BG));

  // An unfinished picture in a tile: hidden by HideIcons, shown by ShowIcons.
  GameAssetInfoPtr unfinished = DataManager::Instance().AllGameAssets()[10];
  // Only the first two pictures were marked finished. The assert catches a mark left on number 10,
  // which would turn the checks below around.
  ASSERT_FALSE(DataManager::Instance().HasGetFinishReward(unfinished->metaId));
  // The same tile gets another picture, so the switches must go by the picture it holds now and
  // not by its first one.
  finished->SetData(0, unfinished);
  bus.Send(GameAssetWidget::kShowIcons);
  EXPECT_TRUE(IconOn(*finished));
  EXPECT_FALSE(On(finished->BG));
  bus.Send(GameAssetWidget::kHideIcons);
  EXPECT_FALSE(IconOn(*finished));
  EXPECT_TRUE(On(finished->BG));

  // A tile showing nothing does not listen.
  finished->HideSelf();
  // The last message left the icon off, so a tile still listening would switch it on here.
  bus.Send(GameAssetWidget::kShowIcons);
  EXPECT_FALSE(IconOn(*finished));
  EXPECT_FALSE(IconOn(*empty));
  EXPECT_TRUE(On(empty->BG));
}

// The reveal has three calls: SetNewItem sets the start state, PlayNewItemStart fades the
// placeholder out, and PlayNewItem brings the icon in with its effects. Times are measured from
// the clock just before each animation starts.
TEST_F(HomeShelfTest, TheRevealFadesThePlaceholderOutAndTheIconInWithABounce) {
  MainMenuView* home = OpenShelves(1);
  ASSERT_TRUE(home);
  GameAssetWidget* tile = TileOf(*home, 0, 0);
  ASSERT_TRUE(tile);
  ASSERT_TRUE(RunUntilTrue([tile] { return tile->isIconReady; }, 60));
  // With no effects the loops over ShowFxs would pass without checking anything.
  ASSERT_FALSE(tile->ShowFxs.empty());
  eng::SceneObject* icon = &tile->AssetIcon->Object();
  eng::SceneObject* bg = tile->BG.Get();

  tile->SetNewItem();
  EXPECT_TRUE(On(tile->BG));
  EXPECT_FLOAT_EQ(Alpha(icon), 0.0f);
  double start = eng::Clock::Get().Time();
  tile->PlayNewItemStart();
  RunUntil(start + 0.25);
  // The wide bounds only ask that the fade is under way at 0.25 s, not which curve it follows; it
  // must be over by 0.51 s.
  EXPECT_GT(Alpha(bg), 0.05f);
  EXPECT_LT(Alpha(bg), 0.95f);
  RunUntil(start + 0.51);
  EXPECT_NEAR(Alpha(bg), 0.0f, 1e-3);

  // The clock has moved on during the first fade, so the second stage needs its own start time.
  start = eng::Clock::Get().Time();
  tile->PlayNewItem();
  for (const auto& fx : tile->ShowFxs) EXPECT_TRUE(On(fx));
  // The icon starts at 0.65 in the same call, not at the 0 that SetNewItem gave it, and is opaque
  // by 0.2 s.
  EXPECT_NEAR(Alpha(icon), 0.65f, 1e-3);
  RunUntil(start + 0.2);
  EXPECT_NEAR(Alpha(icon), 1.0f, 1e-3);
  RunUntil(start + 0.55);
  // The icon is 15 percent over its normal size here and back at 1 by 0.81 s.
  EXPECT_NEAR(icon->GetTransform().LocalScale().x, 1.15f, 1e-3);
  RunUntil(start + 0.81);
  EXPECT_NEAR(icon->GetTransform().LocalScale().x, 1.0f, 1e-3);

  // Reused mid-reveal: effects off, placeholder and icon opaque, the bounce ended.
  tile->PlayNewItem();
  // 0.3 s falls after the icon has turned opaque but before the bounce ends at about 0.8 s, so
  // SetData has to stop an animation that is still running.
  RunFor(0.3);
  tile->SetData(0, DataManager::Instance().AllGameAssets()[10]);
  for (const auto& fx : tile->ShowFxs) EXPECT_FALSE(On(fx));
  EXPECT_FLOAT_EQ(Alpha(icon), 1.0f);
  // The first stage faded the placeholder to 0. Without a reset, the next picture shown in this
  // tile would have an invisible one.
  EXPECT_FLOAT_EQ(Alpha(bg), 1.0f);
  EXPECT_NEAR(icon->GetTransform().LocalScale().x, 1.0f, 1e-4);
}

TEST_F(HomeShelfTest, AHorizontalRowKeepsItsScrollPerTitleAndSeeAllReportsItsRow) {
  MainMenuView* home = OpenHome();
  ASSERT_TRUE(home);
  // The row is made from its template and hung under the home page, so it is tested apart from the
  // lists that home fills itself.
  auto asset = ResourcesManager::Load(WindowManagerV2::TemplatePath("GameAssetScrollWidget"));
  ASSERT_TRUE(asset);
  eng::SceneObject* rowObj = ResourcesManager::Instantiate(asset, home->HomePage.Get());
  ASSERT_TRUE(rowObj);
  auto* row = rowObj->GetComponent<GameAssetScrollWidget>();
  ASSERT_TRUE(row);
  Frames(1);
  const auto& all = DataManager::Instance().AllGameAssets();
  // Needs a catalogue of at least 12 pictures; the same 12 come back in the count that See all
  // reports.
  std::vector<GameAssetInfoPtr> pictures(all.begin(), all.begin() + 12);
  // Two title sprites of the test's own.
  auto hot = eng::Sprite::Create(picture), other = eng::Sprite::Create(picture);
  // The row finds its title sprites by name, so they are registered before SetData needs them.
  // Both share one texture but are separate sprites, and the checks compare the sprites
  // themselves.
  eng::UiSprites::Register("Test/hot.png", hot);
  eng::UiSprites::Register("Test/other.png", other);
  // The results below fit a choice by row index over this list: 2 % 2 is 0 for "Hot", 3 % 2 is 1
  // for "Animals".
  row->TitleIconSprites = {"Test/hot.png", "Test/other.png"};
  std::vector<std::string> seen;
  auto seeAll = [&seen](const std::string& title, const std::vector<GameAssetInfoPtr>& list) {
    seen.push_back(title + " " + std::to_string(list.size()));
  };
  row->SetData(2, "Hot", pictures, seeAll);
  Frames(1);
  // SetData names the object after its row index.
  EXPECT_EQ(rowObj->Name(), "2");
  EXPECT_EQ(row->Title->Text(), "Hot");
  EXPECT_EQ(row->TitleIcon->GetSprite(), hot);
  eng::RecycledItem* first = row->HorizonScrollRect->ShownItemOf(0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Object().GetComponent<GameAssetWidget>()->GameAsset, pictures[0]);

  // Scrolled and switched off: the place is kept under the title.
  eng::RecyclingGridView* grid = row->HorizonScrollRect.Get();
  grid->SetContentPosition({-700.0f, grid->ContentPosition().y});
  Frames(1);
  // Read back after a frame, because the grid may settle at another place than the -700 asked for;
  // later checks compare with this value.
  const glm::vec2 left = grid->ContentPosition();
  rowObj->SetActive(false);
  // Switching off alone must save the place, under the title followed by "_Offset_x".
  EXPECT_FLOAT_EQ(LocalSetting::GetFloat("Hot_Offset_x", 0.0f), left.x);
  rowObj->SetActive(true);

  // Another title starts at the start, with the other title sprite.
  row->SetData(3, "Animals", pictures, seeAll);
  Frames(1);
  // The same grid was just scrolled for "Hot", so it must be moved back and not keep the old
  // title's place.
  EXPECT_NEAR(grid->ContentPosition().x, 0.0f, 0.5f);
  EXPECT_EQ(row->TitleIcon->GetSprite(), other);
  // Back to "Hot": where it was left.
  row->SetData(2, "Hot", pictures, seeAll);
  Frames(1);
  EXPECT_NEAR(grid->ContentPosition().x, left.x, 0.5f);

  Tap(ScreenCentre(row->SeeAllButton.Get()));
  // The callback gets the title and list set last; "Animals" must not appear, though the row held
  // it in between.
  EXPECT_EQ(seen, std::vector<std::string>{"Hot 12"});
  // The stored index is the row number passed to SetData.
  EXPECT_EQ(DataManager::TempGameData.LastSeeAllIndex, 2);
}

TEST_F(HomeShelfTest, TheShelfListGoesBackToTheStoredRowAndAnOutOfRangeRowIsClamped) {
  MainMenuView* home = OpenShelves(30);
  ASSERT_TRUE(home);
  // Thirty finished pictures at three to a shelf make ten rows, so row 5 is in range below.
  ASSERT_EQ(home->ListView->ItemCount(), 10);
  const std::optional<eng::RectBox> view = eng::ScreenRectOf(home->ListView->Object());
  ASSERT_TRUE(view);
  // Gives the top edge of a row on the screen, where y grows upwards and the top is therefore
  // Max().y. -1 means the row is not shown now.
  auto topOf = [home](int row) -> float {
    eng::RecycledItem* item = home->ListView->ShownItemOf(row);
    const std::optional<eng::RectBox> r = item ? eng::ScreenRectOf(item->Object()) : std::nullopt;
    return r ? r->Max().y : -1.0f;
  };
  LocalSetting::SetInt(MainMenuView::kScrollIndex, 5);
  LocalSetting::SetFloat(MainMenuView::kScrollOffset, 30.0f);
  home->loadLastPos();
  Frames(1);
  // The offset is the distance from the view's top down to the row's top, so row 5 starts 30 below
  // the edge.
  EXPECT_NEAR(topOf(5), view->Max().y - 30.0f, 1.0f);

  // Starts after the valid restore, so the message found below can only come from the bad row.
  eng::LogCapture log;
  LocalSetting::SetInt(MainMenuView::kScrollIndex, -3);
  LocalSetting::SetFloat(MainMenuView::kScrollOffset, 0.0f);
  home->loadLastPos();
  Frames(1);
  // The log names the stored value, -3, while the list itself goes to row 0.
  EXPECT_TRUE(log.Contains("stored shelf row -3"));
  EXPECT_NEAR(topOf(0), view->Max().y, 1.0f);
}

}  // namespace
}  // namespace home_test
