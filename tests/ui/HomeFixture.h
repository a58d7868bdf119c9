/*
 * Builds the services, templates and catalogue data that the home views look up, and takes them
 * down after each test. SetUp registers the fixture's own members as services, so a test steers
 * the screen and reads its results through those members. Callbacks from the advert fake are
 * mostly posted to the main thread, so their effects come after the call that caused them. SetUp
 * alone is enough for menu tests; those that need a board also call BuildBoardScene, and those
 * that need icons on disk call CacheImages, which uses the picture SetUp made.
 */
#pragma once
// The home screen in process: the interface test world (ViewFixture) with the
// kit's home templates and the shop, a stub play screen (fixtures/home), the
// built-in catalogue of the source tree, the board scene built in code with a
// pool that makes its pieces, pictures handed in as textures, an advert fake
// whose rewarded outcome a test sets, and the home analytics recorded.
#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ViewFixture.h"
#include "core/image/AsyncImageDownload.h"
#include "core/settings/LocalSetting.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/base/MainThread.h"
#include "engine/render/Camera.h"
#include "engine/render/ShaderLevels.h"
#include "gameplay/board/ProceduralBoardPool.h"
#include "gameplay/camera/CamMgr.h"
#include "gameplay/camera/TouchMgr.h"
#include "gameplay/data/DataManager.h"
#include "gameplay/data/GameAssetRecord.h"
#include "gameplay/data/PlayRunData.h"
#include "gameplay/play/BeadColorGame.h"
#include "gameplay/play/GameMgr.h"
#include "gameplay/play/PlaySceneTools.h"
#include "gameplay/ports/IAdsPlayController.h"
#include "gameplay/ports/IBoardPool.h"
#include "gameplay/ports/IPlayViews.h"
#include "gameplay/ports/IPopUpViews.h"
#include "gameplay/scene/BoardSceneContent.h"
#include "ui/home/LoadingView.h"
#include "ui/ports/IHomeAnalytics.h"
#include "ui/window/WindowPlayViews.h"
#include "ui/window/WindowPopUpViews.h"

namespace home_test {

// Each request is recorded before the outcome is looked at, so a test can count requests for a
// video that was unavailable too.
class FakeAds : public IAdsPlayController {
 public:
  // Earn runs start, then posts finish and complete. Close runs start and posts hidden alone.
  // Unavailable runs no callback and opens the OK dialog.
  enum class Outcome { Earn, Close, Unavailable };
  // The kit's Chinese table has this exact text, line break included, as a key, and I18nTests.cpp
  // looks it up; change them together.
  static constexpr const char* kUnavailable = "The video is not available.\nPlease try again later.";
  Outcome outcome = Outcome::Earn;
  std::vector<INTERSTITIAL_PLACE> interstitials;
  std::vector<REWARDED_PLACE> rewarded;

  using IAdsPlayController::StartPlayRewarded;
  // Interstitials ignore the outcome: a complete that is set is posted, an empty one is skipped.
  void StartPlayInterstitial(INTERSTITIAL_PLACE place, Action complete) override {
    interstitials.push_back(place);
    if (complete) eng::MainThread::Post(std::move(complete));
  }
  // The outcome is read during the call, so a test must set it before the tap that asks for the
  // video. Only start runs inside the call; the other callbacks are posted.
  void StartPlayRewarded(REWARDED_PLACE place, Action complete, Action hidden, Action start, Action finish) override {
    rewarded.push_back(place);
    if (outcome == Outcome::Unavailable) {
      eng::ServiceRegistry::Get<IPopUpViews>().ShowPopUpView("OKDialog", {std::string(kUnavailable)});
      return;
    }
    if (start) start();
    if (outcome == Outcome::Earn) {
      // Captured by copy because the posted task outlives this call's parameters. finish runs
      // before complete, and either may be empty.
      eng::MainThread::Post([complete, finish] {
        if (finish) finish();
        if (complete) complete();
      });
    } else if (hidden) {
      eng::MainThread::Post(hidden);
    }
  }
  void ShowBanner() override {}
  void HideBanner() override {}
  void DestroyBanner() override {}
  // The callback is dropped, as no banner ever loads here, and the id 0 is ignored by
  // UnsubscribeBannerLoaded.
  int SubscribeBannerLoaded(Action) override { return 0; }
  void UnsubscribeBannerLoaded(int) override {}
  int BeginPaintings() const {
    int n = 0;
    for (auto p : interstitials) n += p == INTERSTITIAL_PLACE::BeginPainting ? 1 : 0;
    return n;
  }
};

// Keeps one string per call in call order, so a test can compare a whole sequence and not only
// counts.
class RecordingAnalytics : public IHomeAnalytics {
 public:
  std::vector<std::string> events;
  void StartGame() override { events.push_back("StartGame"); }
  void DailyModStart() override { events.push_back("DailyModStart"); }
  // The id follows a space: ReplayGame("a1") is kept as "ReplayGame a1".
  void ReplayGame(const std::string& id) override { events.push_back("ReplayGame " + id); }
  void EnterDaily() override { events.push_back("EnterDaily"); }
  void EnterShop() override { events.push_back("EnterShop"); }
  // The three page clicks are kept in snake case, unlike the events above, and tests must match
  // that spelling.
  void ClickHomePage() override { events.push_back("click_home_page"); }
  void ClickCabinetPage() override { events.push_back("click_cabinet_page"); }
  void ClickCollectionPage() override { events.push_back("click_collection_page"); }
};

// Fixture("GameView") reads tests/ui/fixtures/home/GameView.prefab under the source directory.
inline std::string Fixture(const std::string& name) {
  return view_test::ReadText(view_test::fs::path(PIXOLET_SOURCE_DIR) / "tests/ui/fixtures/home" / (name + ".prefab"));
}

// GoogleTest makes a new object for each test, so the recorded adverts and events start empty. The
// services are registered by address and must not be used after the object is gone.
class HomeTest : public view_test::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    eng::BuiltinResources::SetRoot((view_test::fs::path(PIXOLET_SOURCE_DIR) / "content/catalogue").string());
    LocalSetting::SetInt("ABMODE", 0);
    // These caches and levels are shared by the whole process, so what an earlier test left in
    // them is cleared here.
    GameAssetRecord::ClearCaches();
    eng::ShaderLevels::Reset();
    LoadingView::ResetForTests();
    eng::ServiceRegistry::Register<IAdsPlayController>(&ads);
    eng::ServiceRegistry::Register<IHomeAnalytics>(&analytics);
    eng::ServiceRegistry::Register<IPopUpViews>(&popUps);
    eng::ServiceRegistry::Register<IPlayViews>(&playViews);
    eng::ServiceRegistry::Register<PlayRunData>(&run);
    eng::ServiceRegistry::Register<IBoardPool>(&pool);
    std::map<std::string, std::string> templates;
    for (const char* kit : {"MainMenuView", "category", "HomeItemView", "TextView", "DailyItemView", "plateform", "BG",
                            "UnlockDialog", "BonusLevelDialog", "LoadingDialog", "OKDialog", "OKCancelDialog",
                            "RateView", "HomeDialog", "GameAssetWidget", "GameAssetScrollWidget"}) {
      templates[kit] = view_test::KitTemplate(kit);
    }
    // The real shop; the play screen stays a stub (the real one needs a running board).
    for (const char* kit : {"ShopView", "PageItem"}) templates[kit] = view_test::KitTemplate(kit);
    // The one template taken from fixtures/home instead of the kit.
    templates["GameView"] = Fixture("GameView");
    UseTemplates(templates);
    auto& data = DataManager::Instance();
    // Set before InitDataManager so that the choice is already in place when the data is set up.
    data.useLocalConfig = true;
    data.InitDataManager();
    data.LoadLocalConfigIfRemoteFailed(false);
    // The first source reads the picture member when it is called, so it can be installed before
    // the texture below exists, and a test may swap the texture later. It holds a pointer to this
    // fixture, which is why TearDown removes it.
    BeadColorGame::SetPictureSources([this](const GameAssetInfo&) { return picture; },
                                     [](const std::string&, const GameAssetInfo&) -> std::optional<std::string> {
                                       return std::string(
                                           R"(<svg viewBox="0 0 4 4"><circle cx="1" cy="1" r="1" fill="#f00"/></svg>)");
                                     });
    picture = std::make_shared<eng::Texture>(6, 6);
    for (int y = 0; y < 6; ++y) {
      // Red rises by 40 per column, from 0 at x = 0 to 200 at x = 5, so the columns differ and the
      // value fits in a byte.
      for (int x = 0; x < 6; ++x) picture->SetPixel(x, y, eng::Color32{static_cast<uint8_t>(40 * x), 90, 200, 255});
    }
  }
  void TearDown() override {
    // The game closes first, while the picture sources and the base world are still there.
    GameMgr::Instance().Close();
    LoadingView::ResetForTests();
    // The source set in SetUp captures this fixture and would dangle in the next test.
    BeadColorGame::SetPictureSources(nullptr, nullptr);
    eng::BuiltinResources::SetRoot("");
    ViewTest::TearDown();
  }

  // The board scene, its camera and tools, as the play screen stands on them.
  void BuildBoardScene() {
    auto* camObj = eng::SceneObject::Create("Main Camera");
    camera = camObj->AddComponent<eng::Camera>();
    camera->SetAsMain();
    camera->SetClipPlanes(0.3f, 1000.0f);
    // A child of the main camera, so it moves with it; only the parent is set as main.
    eng::SceneObject::Create("Camera2", camObj)->AddComponent<eng::Camera>();
    BoardSceneContent::Build();
    PlaySceneTools::Install();
    TouchMgr::Instance().Init();
    CamMgr::Instance().camera = camera;
  }
  // Every catalogue picture's images in the disk cache, as a warm start has them.
  void CacheImages(const std::vector<GameAssetInfoPtr>& pictures) {
    auto& images = AsyncImageDownload::Instance();
    for (const auto& p : pictures) {
      for (const std::string* url : {&p->iconURL, &p->previewURL, &p->imageURL}) {
        // Writes the same texture under each address. Empty addresses are skipped, and picture
        // must be set, so call this after SetUp.
        if (!url->empty()) images.SaveLocalImage(*url, *picture);
      }
    }
  }
  // Searches the catalogue before the custom pictures, so the catalogue wins on an equal id. Gives
  // null for an unknown id.
  static GameAssetInfoPtr Picture(const std::string& metaId) {
    auto& data = DataManager::Instance();
    for (const auto& p : data.AllGameAssets()) {
      if (p->metaId == metaId) return p;
    }
    for (const auto& p : data.AllCustomGameAssets()) {
      if (p->metaId == metaId) return p;
    }
    return nullptr;
  }
  static bool Open(const std::string& view, int distance) { return WindowManagerV2::GetView(view, distance) != nullptr; }
  // Tests the condition before each frame and once more after the last. A condition already true
  // costs no frame, and limit 60 means at most 60 frames with 61 checks.
  static bool RunUntilTrue(const std::function<bool()>& done, int limit = 1200) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  FakeAds ads;
  RecordingAnalytics analytics;
  WindowPopUpViews popUps;
  WindowPlayViews playViews;
  PlayRunData run;
  ProceduralBoardPool pool;
  // Null until BuildBoardScene has run.
  eng::Camera* camera = nullptr;
  std::shared_ptr<eng::Texture> picture;
};

}  // namespace home_test
