/*
 * Stands up a world, a board scene and the services a game looks up before each test, and takes
 * them down after it. Run data, pool and views are plain members registered by address, so
 * TearDown empties the registry before they are destroyed. A test sets picture or svgText, creates
 * a game from a Record, then lets time pass with Frames or RunUntil. What the game does comes back
 * through sent, finishViews and finishParams, which the bus observer and the finish callback from
 * SetUp fill.
 */
#pragma once
// One picture played in process: the board scene built in code, tiles and beads
// from a pool that makes them, the world camera and the real tools, pictures
// handed in as textures, the fake clock driven frame by frame, the bus recorded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/config/Env.h"
#include "core/config/Global.h"
#include "engine/app/Runtime.h"
#include "engine/base/Clock.h"
#include "engine/base/MainThread.h"
#include "engine/bus/MessageBus.h"
#include "engine/input/GestureRecognizer.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/World.h"
#include "engine/step/Step.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/TweenEngine.h"
#include "engine/base/ServiceRegistry.h"
#include "gameplay/ports/IBoardPool.h"
#include "gameplay/board/ProceduralBoardPool.h"
#include "gameplay/board/TileProxy.h"
#include "gameplay/camera/CamMgr.h"
#include "gameplay/camera/TouchMgr.h"
#include "gameplay/play/BeadColorGame.h"
#include "gameplay/play/GameMgr.h"
#include "gameplay/ports/IPlayViews.h"
#include "gameplay/data/PlayRunData.h"
#include "gameplay/play/PlaySceneTools.h"
#include "gameplay/scene/BoardSceneContent.h"
#include "gameplay/scene/SceneProxy.h"
#include "tests/gameplay/TestWorld.h"

namespace playtest {

// No screen is open; opening "FinishView" calls onFinishView.
class FinishRecordingViews : public IPlayViews {
 public:
  std::function<void(const std::vector<std::any>& params)> onFinishView;

  bool IsViewOpen(const std::string&, int) override { return false; }
  void OpenView(const std::string& viewName, const std::vector<std::any>& params) override {
    if (viewName == "FinishView" && onFinishView) onFinishView(params);
  }
  // The callback is dropped, so nothing that waits for it goes on under this fixture.
  void ShowAdMask(std::function<void()>) override {}
  void HideAdMask() override {}
  std::optional<glm::vec2> SelectedColorTogglePoint() override { return std::nullopt; }
  std::optional<std::string> SelectedCategory() override { return std::nullopt; }
};

// A texture of w x h from a pixel function (row 0 at the bottom).
inline std::shared_ptr<eng::Texture> MakePicture(int w, int h, const std::function<eng::Color32(int, int)>& pixel) {
  // Calls pixel once for each cell, row by row from y = 0 with x running fastest, which matters
  // only to a function that keeps state.
  auto t = std::make_shared<eng::Texture>(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) t->SetPixel(x, y, pixel(x, y));
  }
  return t;
}

class PlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = gameplay_test::TestFolder("pixolet_play");
    // A fatal failure here ends SetUp and skips the test body, but TearDown still runs.
    ASSERT_TRUE(gameplay_test::StartWorld(dir_));
    eng::GestureRecognizer::Get().Reset();
    eng::Input::Get().Reset();
    eng::ServiceRegistry::Reset();
        eng::ServiceRegistry::Register<PlayRunData>(&run);
    eng::ServiceRegistry::Register<IBoardPool>(&pool);
    auto* camObj = eng::SceneObject::Create("Main Camera");
    camera = camObj->AddComponent<eng::Camera>();
    camera->SetAsMain();
    eng::SceneObject::Create("Camera2", camObj)->AddComponent<eng::Camera>();
    scene = BoardSceneContent::Build();
    PlaySceneTools::Install();
    TouchMgr::Instance().Init();
    CamMgr::Instance().camera = camera;
    eng::MessageBus::Get().SetArgsObserver([this](std::string_view name, const std::vector<std::string>& args) {
      sent.push_back(std::string(name));
    });
    views.onFinishView = [this](const std::vector<std::any>& params) {
      ++finishViews;
      finishParams = params;
    };
    eng::ServiceRegistry::Register<IPlayViews>(&views);
    // Both sources read the members when asked, not now, so a test sets picture or svgText after
    // SetUp and may change them between two games.
    BeadColorGame::SetPictureSources([this](const GameAssetInfo&) { return picture; },
                                     [this](const std::string&, const GameAssetInfo&) { return svgText; });
  }

  void TearDown() override {
    // The game goes first, while the bus, the registry and the world it uses still stand; the
    // observer, which holds this, is cleared next.
    GameMgr::Instance().Close();
    eng::MessageBus::Get().SetArgsObserver(nullptr);
        eng::ServiceRegistry::Reset();
    gameplay_test::EndWorld(dir_);
  }

  GameAssetInfoPtr Record(const std::string& id, const std::string& mapType = "image", bool daily = false) {
    auto info = std::make_shared<GameAssetInfo>();
    info->metaId = id;
    info->mapType = mapType;
    // Only a filled-in field: the pixels come from the sources set in SetUp.
    info->imageURL = "http://pictures.invalid/" + id + ".png";
    info->isCustom = daily;
    if (daily) info->customId = "2026_1_1";
    return info;
  }

  BeadColorGame* Game() { return GameMgr::Instance().GetCurrentGame<BeadColorGame>(); }

  void Frames(int n) {
    // Each round runs one frame, then one physics step of kFakeStep by hand, so physics follows
    // what the frame has just moved.
    for (int i = 0; i < n; ++i) {
      eng::Runtime::Get().RunFrame();
      eng::PhysicsWorld::Get().Step(eng::Clock::kFakeStep);
    }
  }
  // Runs frames until done() or the limit; true when done.
  bool RunUntil(const std::function<bool()>& done, int limit = 3000) {
    // The condition is asked before each frame, so one that already holds costs no frame. A limit
    // of 3000 gives at most 3000 frames and 3001 checks, the last after the final frame.
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  int CountSent(const std::string& name) const { return static_cast<int>(std::count(sent.begin(), sent.end(), name)); }

  std::filesystem::path dir_;
  PlayRunData run;
  ProceduralBoardPool pool;
  FinishRecordingViews views;
  eng::Camera* camera = nullptr;
  SceneProxy* scene = nullptr;
  std::shared_ptr<eng::Texture> picture;
  std::optional<std::string> svgText;
  std::vector<std::string> sent;
  int finishViews = 0;
  // Holds the parameters of the latest opening only; finishViews tells how many there were.
  std::vector<std::any> finishParams;
};

}  // namespace playtest
