// One picture played through the game holder, seen from the data manager: the
// player's theme on the board, the run record shared by the board's advert
// pacing and the finish, and the finished flag on disk the moment it is set.
#include "tests/gameplay/PlayFixture.h"

#include <algorithm>
#include <set>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/board/PicutreContent.h"
#include "gameplay/data/DataManager.h"
#include "gameplay/ports/IAdsPlayController.h"
#include "gameplay/ports/IBoardAnalytics.h"
#include "gameplay/ports/NullPlayAnalytics.h"

namespace playtest {
namespace {

const eng::Color32 kRed{230, 40, 40, 255};
const eng::Color32 kBlue{40, 60, 230, 255};

float Now() { return static_cast<float>(eng::Clock::Get().Time()); }

// Notes each interstitial request and its time, then declines it as no advert would show.
class RecordingAds : public InterstitialOnlyAdsPlayController {
 public:
  struct Request {
    INTERSTITIAL_PLACE place;
    float at;
  };
  std::vector<Request> requests;
  void StartPlayInterstitial(INTERSTITIAL_PLACE place, std::function<void()> completeHandler) override {
    requests.push_back({place, Now()});
    eng::NullService<IAdsPlayController>::Get().StartPlayInterstitial(place, std::move(completeHandler));
  }
  int Count(INTERSTITIAL_PLACE place) const {
    return static_cast<int>(std::count_if(requests.begin(), requests.end(), [place](const Request& r) { return r.place == place; }));
  }
};

// Times the board and the finish measure from the painting start, with when each was sent.
struct Measured {
  float duration = -1.0f;
  float at = -1.0f;
};

class RecordingBoardAnalytics : public IBoardAnalytics {
 public:
  Measured colorDone;
  void Level1SetColorN(const std::string&, int, float totalTime) override {
    if (colorDone.at < 0.0f) colorDone = {totalTime, Now()};
  }
  void LevelProgress(const std::string&, const std::string&, const std::string&, const std::string&, float) override {}
};

class RecordingPlayAnalytics : public NullPlayAnalytics {
 public:
  Measured painting;
  void FinishPainting(const std::string&, int, const std::string&, float duration) override {
    painting = {duration, Now()};
  }
};

class RunRecordTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    // Materials named by their paths, so the test reads which theme each piece wears.
    auto named = [](const std::string& path) { return std::make_shared<eng::Material>(eng::shaders::kLit, path); };
    DedodiZavo::TileProxy::SetMaterialLoader(named);
    scene->SetMaterialLoader(named);
    picture = MakePicture(4, 4, [](int x, int) { return x < 2 ? kRed : kBlue; });
  }

  bool Filling() {
    BeadColorGame* g = Game();
    return g && g->CurrentPictureIndex() == 0 && !TouchMgr::Instance().isMovingGroup;
  }
  // Fills and irons everything; onPlayOver runs at the end of the frame that sent
  // "PlayOver", then the finish screen's request is awaited.
  void FinishPlay(const std::function<void()>& onPlayOver = nullptr) {
    const int overs = CountSent("PlayOver"), views = finishViews;
    ASSERT_TRUE(RunUntil([this] { return Filling(); }));
    eng::MessageBus::Get().Send("FillAll");
    ASSERT_TRUE(RunUntil([this] { return scene->IsIroning(); }));
    eng::MessageBus::Get().Send("IronAll");
    ASSERT_TRUE(RunUntil([this, overs] { return CountSent("PlayOver") > overs; }));
    if (onPlayOver) onPlayOver();
    ASSERT_TRUE(RunUntil([this, views] { return finishViews > views; }));
  }
  bool FinishedBefore() const { return std::any_cast<bool>(finishParams.at(2)); }
  // The flag as a process started after a kill would read it from the file.
  int FinishedOnDisk(const std::string& metaId) const {
    eng::KeyValueStore disk;
    if (!disk.Open((dir_ / "settings.db").string())) return -2;
    return disk.GetInt(metaId + "finished", -1);
  }
  static void ChooseTheme(int theme) {
    DataManager::Instance().UnlockProp(EProp::Theme, theme);
    DataManager::Instance().SetCurrentThemeId(theme);
  }
  std::set<std::string> TileMaterials() {
    std::set<std::string> names;
    for (auto* tile : Game()->Tiles()) names.insert(tile->MeshRenderer->GetMaterial()->Name());
    return names;
  }
};

TEST_F(RunRecordTest, TheBoardWearsThePlayersThemeFromTheStartAndAfterUpdateTheme) {
  ChooseTheme(2);  // chosen in the shop before the board's scene started
  ASSERT_TRUE(GameMgr::Instance().CreateBeanGame(Record("theme"), nullptr));
  ASSERT_TRUE(RunUntil([this] { return Filling(); }));
  EXPECT_EQ(TileMaterials(), std::set<std::string>{"Main/Material/BeadOcean.mat"});
  EXPECT_EQ(scene->floor->GetMaterial()->Name(), "Main/Material/BeadOcean.mat");
  EXPECT_EQ(scene->Plane->GetMaterial()->Name(), "Main/Material/ocean.mat");

  ChooseTheme(1);
  eng::MessageBus::Get().Send("UpdateTheme");
  EXPECT_EQ(TileMaterials(), std::set<std::string>{"Main/Material/BeadWood.mat"});
  EXPECT_EQ(scene->floor->GetMaterial()->Name(), "Main/Material/BeadWood.mat");
  EXPECT_EQ(scene->Plane->GetMaterial()->Name(), "Main/Material/wood.mat");
}

TEST_F(RunRecordTest, TheBoardsAdvertPacingAndTheFinishReadOneRunRecord) {
  RecordingAds ads;
  RecordingBoardAnalytics boardAnalytics;
  RecordingPlayAnalytics playAnalytics;
  eng::ServiceRegistry::Register<IAdsPlayController>(&ads);
  eng::ServiceRegistry::Register<IBoardAnalytics>(&boardAnalytics);
  eng::ServiceRegistry::Register<IPlayAnalytics>(&playAnalytics);
  auto& config = Global::RemoteConfig();
  config.InPaintingAdCount = 1;
  config.In_Painting_Interstitial_Interval = 30;

  Frames(30);  // start away from time 0, where an unset start would pass for the right one
  ASSERT_TRUE(GameMgr::Instance().CreateBeanGame(Record("pacing"), nullptr));
  const float startedAt = Now();  // the creation steps begin at once
  ASSERT_GT(startedAt, 0.0f);
  ASSERT_TRUE(RunUntil([this] { return Filling(); }));
  auto& data = DataManager::Instance();
  EXPECT_EQ(data.currentMetaId(), "pacing");
  EXPECT_FLOAT_EQ(data.startPaintTime(), startedAt);
  EXPECT_EQ(data.showIntervalAd(), 0);

  // Past the interval, completing the first colour asks for one in-painting advert.
  eng::Clock::Get().Advance(40.0);
  DedodiZavo::PicutreContent* board = Game()->Content(0);
  const auto tiles = *board->FindList(board->currentGroup, board->CurrentColorIndex);
  for (auto* tile : tiles) tile->RayClick();
  ASSERT_TRUE(RunUntil([&] { return ads.Count(INTERSTITIAL_PLACE::InPaintingInterval) > 0; }, 120));
  ASSERT_EQ(ads.Count(INTERSTITIAL_PLACE::InPaintingInterval), 1);
  const float adAt = ads.requests.back().at;
  EXPECT_FLOAT_EQ(data.lastPaintAdTime(), adAt) << "the data manager sees the board's pacing";
  EXPECT_EQ(data.showIntervalAd(), 1);
  EXPECT_FLOAT_EQ(boardAnalytics.colorDone.duration, boardAnalytics.colorDone.at - startedAt);

  FinishPlay();
  ASSERT_GE(playAnalytics.painting.at, 0.0f);
  EXPECT_FLOAT_EQ(playAnalytics.painting.duration, playAnalytics.painting.at - startedAt)
      << "the finish measures from the start the board measured from";
  EXPECT_EQ(ads.Count(INTERSTITIAL_PLACE::InPaintingInterval), 1) << "the count is used up";
  GameMgr::Instance().Close();
  EXPECT_EQ(data.currentMetaId(), "");
  EXPECT_FLOAT_EQ(data.startPaintTime(), 0.0f);
}

TEST_F(RunRecordTest, TheFinishedFlagIsOnDiskTheMomentPlayOverIsSent) {
  ASSERT_TRUE(GameMgr::Instance().CreateBeanGame(Record("kill"), nullptr));
  int atPlayOver = -1;
  FinishPlay([&] { atPlayOver = FinishedOnDisk("kill"); });
  EXPECT_EQ(atPlayOver, 1) << "a kill right after the finish would forget it";
  EXPECT_FALSE(FinishedBefore());

  // The same picture again, without a restart: finished before.
  ASSERT_TRUE(GameMgr::Instance().CreateBeanGame(Record("kill"), nullptr));
  FinishPlay();
  EXPECT_TRUE(FinishedBefore());

  // A restart from the finish screen clears the flag, on disk too.
  eng::MessageBus::Get().Send("RestartGame");
  EXPECT_EQ(FinishedOnDisk("kill"), 0);
  FinishPlay();
  EXPECT_FALSE(FinishedBefore());
  EXPECT_EQ(FinishedOnDisk("kill"), 1);
}

}  // namespace
}  // namespace playtest
