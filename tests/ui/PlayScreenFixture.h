/*
 * Puts the shipped views over registered fakes and turns what they do into plain records a test
 * can compare. SetUp installs templates and services before any view is opened, and its
 * subscriptions write every payload into one map as integers. Input goes in through Press,
 * RefreshToggle or the bus; results come back through the fakes and through Sent, which ClearSent
 * resets. The banner settings and the leave flag outlive a single test, so TearDown puts them
 * back.
 */
#pragma once
// The play, finish and prop-unlock screens as the game ships them, over the
// fakes of PlayScreenFakes.h, with a recorder of the bus messages they send.
#include <map>
#include <string>
#include <vector>

#include "PlayScreenFakes.h"
#include "ViewFixture.h"
#include "core/config/Global.h"
#include "engine/bus/MessageBus.h"
#include "engine/ui/UiText.h"
#include "gameplay/board/PicutreContent.h"
#include "gameplay/data/DataManager.h"
#include "ui/finish/FinishView.h"
#include "ui/play/GameView.h"

namespace view_test {

class PlayScreenTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    UseTemplates({{"GameView", KitTemplate("GameView")},
                  {"ColorToggle", KitTemplate("ColorToggle")},
                  {"FinishView", KitTemplate("FinishView")},
                  {"UnlockPropView", KitTemplate("UnlockPropView")},
                  {"MaskView", KitTemplate("MaskView")},
                  {"HomeDialog", KitTemplate("HomeDialog")}});
    eng::ServiceRegistry::Register<IPlayScreenGame>(&game_);
    eng::ServiceRegistry::Register<IAdsPlayController>(&ads_);
    eng::ServiceRegistry::Register<IScreenAnalytics>(&analytics_);
    Global::SetBottomBannerAdUnitId("");
    Global::SetIsBannerLoaded(false);
    auto& bus = eng::MessageBus::Get();
    for (const char* name : {"StopTips", "hideCustomProgress", "RestartGame", "UpdateTheme", "UpdateBg", "hideCustomPreview"}) {
      // The lambda outlives the loop variable, so it keeps its own copy of the name. These
      // messages carry no payload; -1 marks one arrival, so the vector's size is the count.
      const std::string n = name;
      bus.Subscribe<>(n, [this, n] { sent_[n].push_back(-1); }, this);
    }
    bus.Subscribe<int>("SetCurrentColorIndex", [this](int v) { sent_["SetCurrentColorIndex"].push_back(v); }, this);
    bus.Subscribe<bool>("PlayOver", [this](bool v) { sent_["PlayOver"].push_back(v ? 1 : 0); }, this);
  }
  void TearDown() override {
    Global::SetBottomBannerAdUnitId("");
    Global::SetIsBannerLoaded(false);
    DataManager::TempGameData.CanBackFromGame = false;
    ViewTest::TearDown();
  }

  // A name that was never sent gives an empty vector. The result is a copy and does not change
  // when ClearSent runs.
  std::vector<int> Sent(const std::string& name) { return sent_[name]; }
  void ClearSent() { sent_.clear(); }

  GameView* OpenPlay(bool daily = false, bool guide = false) {
    eng::SceneObject* view = WindowManagerV2::ShowView("GameView", {daily, std::string(), guide});
    Frames(1);
    return view ? view->GetComponent<GameView>() : nullptr;
  }
  FinishView* OpenFinish(const ViewParams& params) {
    eng::SceneObject* view = WindowManagerV2::ShowView("FinishView", params);
    Frames(1);
    return view ? view->GetComponent<FinishView>() : nullptr;
  }
  static ViewParams FinishParams(const std::string& id, bool daily = false, float accuracy = 1.0f) {
    return {id, 10, false, daily, accuracy};
  }

  // The board's palette message: colours, and per colour index that many tiles.
  static void RefreshToggle(const std::vector<ProtobufData::PColor>& colors, const std::map<int, int>& tiles) {
    // Each colour gets that many default-made refs, as the count is all the palette tests need. A
    // count of 0 still makes a key with an empty vector, which is how a colour without tiles is
    // described.
    DedodiZavo::ColorTileRefs refs;
    for (const auto& [color, count] : tiles) refs[color] = std::vector<eng::Ref<DedodiZavo::TileProxy>>(count);
    eng::MessageBus::Get().Send<std::vector<ProtobufData::PColor>, DedodiZavo::ColorTileRefs>("RefreshToggle", colors, refs);
    Frames(1);
  }
  static bool Shown(eng::SceneObject* view, const std::string& path) {
    eng::SceneObject* node = view ? view->FindChild(path) : nullptr;
    return node && node->ActiveInHierarchy();
  }
  // A missing view, node or text component reads as <missing>, so it cannot be mistaken for a text
  // that is empty.
  static std::string TextOf(eng::SceneObject* view, const std::string& path) {
    eng::SceneObject* node = view ? view->FindChild(path) : nullptr;
    auto* text = node ? node->GetComponent<eng::UiText>() : nullptr;
    return text ? text->Text() : "<missing>";
  }
  // The path must exist, since the found node is used without a check.
  void Press(eng::SceneObject* view, const std::string& path) { Tap(ScreenCentre(view->FindChild(path))); }

  FakePlayGame game_;
  FakeAds ads_;
  FakeScreenAnalytics analytics_;
  std::map<std::string, std::vector<int>> sent_;
};

}  // namespace view_test
