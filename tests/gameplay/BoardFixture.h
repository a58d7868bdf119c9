/*
 * Builds a PicutreContent board in a fresh test world and surrounds it with fakes that the fixture
 * owns. SetUp registers the fakes as services, Build runs the construction steps, and the fakes
 * count or store what the board asks of them. After RecordBus, bus handlers and fakes write into
 * one shared trace, so a test can check the order of messages, adverts and camera moves together.
 * The hold flags of the tweezer and the camera let a test stop between a request and its
 * completion. The board has to go before the registry and the world do.
 */
#pragma once
// Small boards with scriptable stand-ins for the game, the board scene, the
// tweezer, the world camera, adverts and analytics; tiles and beads come from a
// pool that builds them in code. The clock is fake and the bus is recorded.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/config/Env.h"
#include "core/config/Global.h"
#include "engine/app/Runtime.h"
#include "engine/base/Clock.h"
#include "engine/bus/MessageBus.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/step/Step.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/TweenEngine.h"
#include "gameplay/ports/IAdsPlayController.h"
#include "gameplay/ports/IBoardAnalytics.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/DetailLevels.h"
#include "engine/base/ServiceRegistry.h"
#include "gameplay/ports/IBoardPool.h"
#include "gameplay/board/BoardTally.h"
#include "gameplay/board/NodeProxyData.h"
#include "gameplay/board/NodeProxy.h"
#include "gameplay/board/PicutreContent.h"
#include "gameplay/board/ProceduralBoardPool.h"
#include "gameplay/board/TileProxy.h"
#include "gameplay/ports/IWorldCamera.h"
#include "gameplay/picture/PictureColors.h"
#include "gameplay/ports/IGameQueries.h"
#include "gameplay/data/PlayRunData.h"
#include "gameplay/ports/IPlanarShadow.h"
#include "gameplay/ports/ISceneProxy.h"
#include "gameplay/ports/ITweezer.h"
#include "tests/gameplay/TestWorld.h"

namespace boardtest {

// A component as well as a port, because the pool hook in SetUp attaches it to pieces with
// AddComponent.
class FakePlanarShadow : public eng::Component, public IPlanarShadow {
 public:
  void Init(std::shared_ptr<eng::PropertyBlock> block) override {
    block_ = std::move(block);
    ++inits;
  }
  bool Enabled() const override { return enabled_; }
  void SetEnabled(bool on) override { enabled_ = on; }
  int inits = 0;

 private:
  // Shared ownership keeps the block alive as long as this component.
  std::shared_ptr<eng::PropertyBlock> block_;
  bool enabled_ = true;
};

// The board reaches the game through this; the test moves group and colour.
class FakeGame : public IGameQueries {
 public:
  DedodiZavo::PicutreContent* board = nullptr;  // when set, group and colour come from it
  bool beadGame = true;
  // Read only while board is null. Build does not set that pointer, so a test either assigns it or
  // moves these by hand.
  int group = 0, color = 0;
  bool editMode = true;
  int saves = 0, finishes = 0, cursorHides = 0;
  // Not owned, and null until RecordBus sets it; before that only the counters move.
  std::vector<std::string>* trace = nullptr;

  bool IsBeadGame() const override { return beadGame; }
  int GetCurrentGroup() const override { return board ? board->GetCurrentGroupIndex() : group; }
  int GetCurrentColorIndex() const override { return board ? board->GetCurrentColorIndex() : color; }
  bool IsEditMode() const override { return editMode; }
  void SaveData(int, int) override { ++saves; }
  void BeginMoveToGroupCenter() override {
    ++finishes;
    if (trace) trace->push_back("GameFinish");
  }
  void HideRaycastHighlight() override { ++cursorHides; }
  bool IsCustom() const override { return false; }
  ProtobufData::PColor GetCurrentColor() const override { return {1, 1, 1, 1}; }
  const TileGroup* GetCurrentTileGroup() const override { return nullptr; }
  void ShowRaycastHighlight(int, int) override {}
};

// Puts at once (or holds the completion when hold is on) and records the calls.
class FakeTweezer : public ITweezer {
 public:
  bool hold = false;
  bool putAction = true;
  bool raycast = false;
  int puts = 0, resets = 0, moveBegins = 0, moveEnds = 0;
  // Completions in call order while hold is on. The test runs them itself, and nothing here
  // removes them.
  std::vector<PutCompletion> held;
  glm::vec3 lastPut{0.0f};

  void Put(const glm::vec3& position, PutCompletion completion) override {
    ++puts;
    lastPut = position;
    if (hold) {
      held.push_back(std::move(completion));
    } else {
      // Runs before Put returns, so the caller sees its put finished inside the same call. A put
      // at (2, 0, 3) completes with (2, 1, 3) and the fixed second vector (-60, 0, 0).
      completion(position + glm::vec3(0, 1, 0), glm::vec3(-60, 0, 0));
    }
  }
  void SetEnableRaycast(bool on) override { raycast = on; }
  bool EnablePutAction() const override { return putAction; }
  void resetCustom() override { ++resets; }
  void cameraMoveBegin() override { ++moveBegins; }
  void cameraMoveEnd() override { ++moveEnds; }
  bool IsOnTouch() const override { return false; }
  bool IsChanging() const override { return false; }
  glm::vec3 Position() const override { return glm::vec3(0.0f); }
};

class FakeScene : public ISceneProxy {
 public:
  bool ironing = false;
  // Turning this or hasTweezer off makes the matching getter return null, for boards that must
  // cope without the part.
  bool hasTemplate = true;
  bool hasTweezer = true;
  FakeTweezer tweezer;
  // Roots in the order they were handed out. They are plain pointers, so an entry stays here even
  // after its object is destroyed.
  std::vector<eng::SceneObject*> overlays;

  bool IsIroning() const override { return ironing; }
  eng::SceneObject* CreateHighLight() override {
    if (!hasTemplate) return nullptr;
    auto* root = eng::SceneObject::Create("HighLight");
    auto material = std::make_shared<eng::Material>(eng::shaders::kUnlit, "Overlay");
    // The quads are given the same material instance, and each can be looked up by its name under
    // the root.
    for (const char* name : {"Hint", "Preview", "Cursor", "Guide"}) {
      auto* child = eng::SceneObject::Create(name, root);
      auto* r = child->AddComponent<eng::MeshRenderer>();
      r->SetMesh(eng::MeshFactory::Quad());
      r->SetMaterial(material);
    }
    overlays.push_back(root);
    return root;
  }
  ITweezer* Tweezer() override { return hasTweezer ? &tweezer : nullptr; }
};

// Arrives at once unless hold is on; then Arrive() runs the held arrival.
class FakeCamera : public IWorldCamera {
 public:
  bool hold = false;
  int resets = 0;
  std::vector<glm::vec3> targets;
  std::vector<float> widths;
  // Room for one arrival only: a second held move replaces the first, whose callback then never
  // runs.
  std::function<void()> pending;
  std::vector<std::string>* trace = nullptr;

  void ResetLastTweezerPutPos() override { ++resets; }
  void MoveToOtherGroup(MapType, const glm::vec3& target, float width, std::function<void()> onArrived) override {
    targets.push_back(target);
    widths.push_back(width);
    // Traced before the arrival runs, so whatever the callback adds comes after CameraMove.
    if (trace) trace->push_back("CameraMove");
    if (hold) {
      pending = std::move(onArrived);
    } else if (onArrived) {
      onArrived();
    }
  }
  void Arrive() {
    auto f = std::move(pending);
    // A moved-from function has no guaranteed state, hence the explicit null. Clearing before the
    // call also matters: the callback may start another held move, which would be wiped if this
    // came afterwards.
    pending = nullptr;
    if (f) f();
  }
  glm::vec3 CustomOffset() const override { return {0.0f, 0.0f, -2.0f}; }
};

class FakeAds : public InterstitialOnlyAdsPlayController {
 public:
  struct Request {
    INTERSTITIAL_PLACE place;
    double time;
  };
  std::vector<Request> requests;
  std::vector<std::string>* trace = nullptr;
  void StartPlayInterstitial(INTERSTITIAL_PLACE place, std::function<void()> done) override {
    // The time comes from the fake clock, so a test can compare the gaps between requests exactly
    // as it stepped them.
    requests.push_back({place, eng::Clock::Get().Time()});
    if (trace) trace->push_back(fmt::format("Ad({})", static_cast<int>(place)));
    // Comes after the request is stored, so an advert asked for inside done is listed second.
    if (done) done();
  }
  int Count(INTERSTITIAL_PLACE place) const {
    int n = 0;
    for (const auto& r : requests) n += r.place == place ? 1 : 0;
    return n;
  }
};

class FakeAnalytics : public IBoardAnalytics {
 public:
  std::vector<std::string> events;
  std::vector<std::string>* trace = nullptr;
  void Level1SetColorN(const std::string& metaId, int n, float) override {
    events.push_back(fmt::format("SetColor{}", n));
    if (trace) trace->push_back(events.back());
  }
  // Goes into events only, not into the shared trace, so progress reports do not appear between
  // the entries a test compares in order. Mode "x" at 0.5 gives Progress(x,0.5).
  void LevelProgress(const std::string&, const std::string&, const std::string&, const std::string& mode,
                     float progress) override {
    events.push_back(fmt::format("Progress({},{})", mode, progress));
  }
};

class BoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = gameplay_test::TestFolder("pixolet_board");
    // A failed start returns here, before anything is registered.
    ASSERT_TRUE(gameplay_test::StartWorld(dir_));
    // Drops whatever an earlier test registered, so lookups find only the fakes below.
    eng::ServiceRegistry::Reset();
    eng::ServiceRegistry::Register<IGameQueries>(&game);
    eng::ServiceRegistry::Register<ISceneProxy>(&scene);
    eng::ServiceRegistry::Register<IWorldCamera>(&camera);
    eng::ServiceRegistry::Register<IAdsPlayController>(&ads);
    eng::ServiceRegistry::Register<IBoardAnalytics>(&analytics);
    eng::ServiceRegistry::Register<PlayRunData>(&run);
    eng::ServiceRegistry::Register<IBoardPool>(&pool);
    // Set before Build draws pieces from the pool; a piece made earlier would have no shadow
    // component.
    pool.onMade = [](eng::SceneObject& obj) { obj.AddComponent<FakePlanarShadow>(); };
    // Makes a new lit material for whatever path is asked, so no material files are needed.
    DedodiZavo::TileProxy::SetMaterialLoader([](const std::string& path) {
      return std::make_shared<eng::Material>(eng::shaders::kLit, path);
    });
  }
  void TearDown() override {
    // The board goes first, while its services and the world still exist; its destructor would
    // otherwise run after both are gone.
    board.reset();
    eng::ServiceRegistry::Reset();
    gameplay_test::EndWorld(dir_);
  }

  // The tests take 15 frames for a quarter of a second, so one frame is a sixtieth.
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) eng::Runtime::Get().RunFrame();
  }

  // A texture from rows given top first, one character per pixel; legend maps a
  // character to its pixel ('.' is transparent).
  static std::shared_ptr<eng::Texture> Picture(const std::vector<std::string>& rowsTopFirst,
                                               const std::map<char, eng::Color32>& legend) {
    const int h = static_cast<int>(rowsTopFirst.size());
    // Needs at least one row, and no row shorter than the first, which sets the width.
    const int w = static_cast<int>(rowsTopFirst.front().size());
    auto tex = eng::Texture::Create(w, h);
    for (int row = 0; row < h; ++row) {
      for (int x = 0; x < w; ++x) {
        char ch = rowsTopFirst[row][x];
        // Any character missing from the legend stays clear, not just the dot.
        eng::Color32 c{0, 0, 0, 0};
        if (auto it = legend.find(ch); it != legend.end()) c = it->second;
        // Texture rows count from the bottom. In {"rb", "rr"} the b has row 0 and x 1, and with h
        // = 2 it lands on pixel (1, 1).
        tex->SetPixel(x, h - 1 - row, c);
      }
    }
    return tex;
  }
  static std::shared_ptr<eng::Texture> Solid(int w, int h, eng::Color32 c) {
    auto tex = eng::Texture::Create(w, h);
    tex->Fill(c);
    return tex;
  }

  // Runs the construction steps in the play loop's order, up to SetGroup.
  bool Build(const std::shared_ptr<eng::Texture>& tex, bool daily = false, float aspect = 0.0f, bool guide = false) {
    // On a repeated call the new board is constructed before the old one is destroyed, so both
    // exist for a moment.
    board = std::make_unique<DedodiZavo::PicutreContent>(0);
    board->metaId = "pic1";
    board->Type = MapType::image;
    board->AspectRatio = aspect;
    // Marks the board alone; FakeGame::IsCustom goes on answering false.
    board->isCustom = daily;
    board->isGuide = guide;
    // A null texture is allowed and reaches CreateNodes as a null pointer, so a test can check its
    // answer.
    if (tex) board->Picture.ColorTypes = PictureColors::Palette(*tex);
    std::vector<DedodiZavo::TileProxy*> tiles;
    // On false the board stays set but has no groups and no selected colour. The tile list is
    // dropped either way; tests reach tiles through TileAtCell.
    if (!board->CreateNodes(tex.get(), 7.0f, tiles)) return false;
    board->CaculateGroupBound();
    board->NodesInitState();
    board->DivideColorsInGroups();
    board->SetGroup(0, 0, nullptr);
    return true;
  }

  // Records the play messages in order as "Name(args)".
  void RecordBus() {
    auto& bus = eng::MessageBus::Get();
    auto add = [this](std::string s) { trace.push_back(std::move(s)); };
    // The owner is the fixture, while ForwardTileMessages uses the address of board, so renewing
    // the forwards leaves the recording in place.
    bus.Subscribe<>("ClearToggles", [add] { add("ClearToggles"); }, this);
    bus.Subscribe<std::vector<ProtobufData::PColor>, DedodiZavo::ColorTileRefs>(
        "RefreshToggle", [add](std::vector<ProtobufData::PColor> p, DedodiZavo::ColorTileRefs m) {
          // Keeps the sizes only: 2 colours and 4 tile references give RefreshToggle(2,4).
          add(fmt::format("RefreshToggle({},{})", p.size(), m.size()));
        },
        this);
    bus.Subscribe<int>("UpdateColorToggle", [add](int c) { add(fmt::format("UpdateColorToggle({})", c)); }, this);
    bus.Subscribe<int, bool>("HideColorToggle",
                             [add](int c, bool init) { add(fmt::format("HideColorToggle({},{})", c, init)); }, this);
    bus.Subscribe<int, int>("UpdateToggleProgress",
                            [add](int c, int n) { add(fmt::format("UpdateToggleProgress({},{})", c, n)); }, this);
    bus.Subscribe<int>("GuideStep", [add](int s) { add(fmt::format("GuideStep({})", s)); }, this);
    bus.Subscribe<bool>("NotifyCustomComplete",
                        [add](bool d) { add(fmt::format("NotifyCustomComplete({})", d)); }, this);
    // From here the fakes share the vector with the handlers above; what they did earlier is not
    // in it.
    game.trace = &trace;
    camera.trace = &trace;
    ads.trace = &trace;
    analytics.trace = &trace;
  }

  // The play loop's forwarding of the tiles' messages to the board.
  void ForwardTileMessages() {
    auto& bus = eng::MessageBus::Get();
    // Without this a second call would forward each message twice. The owner is the address of the
    // fixture's pointer, not of the board, so it stays the same across rebuilds.
    bus.UnsubscribeOwner(&board);
    // The handlers look board up at each message, so after another Build they reach the new one.
    // It must not be null when a message comes.
    bus.Subscribe<int, int>("ClearProxyColor", [this](int x, int y) { board->ClearProxyColor(x, y); }, &board);
    bus.Subscribe<int>("CheckLastCount", [this](int c) { board->CheckLastCount(c); }, &board);
    bus.Subscribe<int>("IncreaseColorCount", [this](int c) { board->increaseColorColor(c); }, &board);
    bus.Subscribe<int>("DecreaseColorCount", [this](int c) { board->decreaseColorColor(c); }, &board);
    bus.Subscribe<int, int>("ResetProxyColor", [this](int x, int y) { board->ResetProxyColor(x, y); }, &board);
  }

  // The last entry starting with prefix, or empty.
  std::string Last(const std::string& prefix) const {
    for (auto it = trace.rbegin(); it != trace.rend(); ++it) {
      // Matches only at the start of an entry, and the backward walk makes the newest match win.
      if (it->rfind(prefix, 0) == 0) return *it;
    }
    return {};
  }
  // Compares whole entries, arguments included, unlike Last.
  int Count(const std::string& entry) const { return static_cast<int>(std::count(trace.begin(), trace.end(), entry)); }

  std::filesystem::path dir_;
  // The registry is given plain pointers to these members, so TearDown resets it while they still
  // exist.
  FakeGame game;
  FakeScene scene;
  FakeCamera camera;
  FakeAds ads;
  FakeAnalytics analytics;
  PlayRunData run;
  ProceduralBoardPool pool;
  // Declared after the fakes, so member destruction too would drop it before them.
  std::unique_ptr<DedodiZavo::PicutreContent> board;
  std::vector<std::string> trace;
};

}  // namespace boardtest
