/*
 * Runs one picture from its record to the finish screen. Start checks the record, BuildPicture
 * makes the board, and the CreateSteps coroutine sets up camera, groups and colours over several
 * frames. Filling ends in EndFilling, which leads to ironing; CheckIroningFinish then leads
 * through the advert and the scene's finish to the analytics and the delayed finish screen. The
 * flags hasfill, finishStarted_, showFinishIronAd, playOverSent_ and finishViewRequested_ keep a
 * stage from running twice in one play, and Restart clears them.
 */
#include "gameplay/play/BeadColorGame.h"

#include <algorithm>
#include <cmath>

#include "core/resources/ResourcesManager.h"
#include "core/singleton/CoroMgr.h"
#include "engine/assets/SvgReader.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/VectorPicture.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/bus/MessageBus.h"
#include "core/config/Global.h"
#include "core/pool/MonoPoolMgr.h"
#include "engine/render/Texture.h"
#include "gameplay/ports/IAdsPlayController.h"
#include "engine/base/ServiceRegistry.h"
#include "gameplay/ports/IGameQueries.h"
#include "gameplay/board/NodeProxy.h"
#include "gameplay/board/PicutreContent.h"
#include "gameplay/ports/IBoardPool.h"
#include "gameplay/board/TileProxy.h"
#include "gameplay/data/DataManager.h"
#include "gameplay/data/GameAssetRecord.h"
#include "gameplay/picture/PictureColors.h"
#include "gameplay/ports/IPlayAnalytics.h"
#include "gameplay/ports/IPlayCamera.h"
#include "gameplay/ports/IPlayViews.h"
#include "gameplay/scene/SceneProxy.h"

using DedodiZavo::PicutreContent;
using DedodiZavo::TileProxy;

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("BeadColorGame");
  return log;
}

// Holds the bitmap source shared by the whole process. The static is built on first use, and
// returning a reference lets SetPictureSources replace it.
BeadColorGame::TextureSource& TextureSourceFn() {
  static BeadColorGame::TextureSource source = [](const GameAssetInfo& info) {
    return GameAssetRecord::GetAssetIconByURL(info.imageURL);
  };
  return source;
}

// The default tries the asset as a vector picture first, then as plain text. A missing asset or
// one of neither kind gives nullopt, which BuildPicture turns into a refusal.
BeadColorGame::SvgSource& SvgSourceFn() {
  static BeadColorGame::SvgSource source = [](const std::string& path,
                                              const GameAssetInfo&) -> std::optional<std::string> {
    auto asset = ResourcesManager::Load(path);
    if (!asset) return std::nullopt;
    if (auto vector = asset->As<eng::VectorPicture>()) return vector->svg;
    if (auto text = asset->As<eng::TextAsset>()) return text->text;
    return std::nullopt;
  };
  return source;
}

SceneProxy* Scene() { return SceneProxy::Instance(); }

IPlayCamera& PlayCamera() { return eng::ServiceRegistry::Get<IPlayCamera>(); }

float Now() { return static_cast<float>(eng::Clock::Get().Time()); }

// Null and destroyed objects are skipped, so a caller need not test whether a tile's node still
// exists.
void PutBack(RecycleMono* obj) {
  if (!obj || obj->IsDestroyed()) return;
  eng::ServiceRegistry::Get<IBoardPool>().PutBack(obj);
  obj->Object().SetActive(false);
}

}  // namespace

// An empty function leaves the present source in place, so either one can be replaced alone.
// Boards built afterwards use the new source, those of a Restart included.
void BeadColorGame::SetPictureSources(TextureSource texture, SvgSource svg) {
  if (texture) TextureSourceFn() = std::move(texture);
  if (svg) SvgSourceFn() = std::move(svg);
}

BeadColorGame::BeadColorGame() : BaseGame(GameType::BeadColorGame) {}

// The bus handlers and the IGameQueries entry hold a raw pointer to this object, so both must go
// before it does; Close removes them unless it has already run.
BeadColorGame::~BeadColorGame() {
  if (!closed_) Close();
}

void BeadColorGame::Init() {
  BaseGame::Init();
  Subscribe();
  eng::ServiceRegistry::Register<IGameQueries>(this);
}

// The handlers are registered with this as their owner, which lets Unsubscribe drop them in one
// call. Those meant for a single content ask Current first, so a message that comes before play
// begins or after the last content is ignored.
void BeadColorGame::Subscribe() {
  auto& bus = eng::MessageBus::Get();
  bus.Subscribe<>("CheckIroningFinish", [this] { CheckIroningFinish(); }, this);
  bus.Subscribe<int>("CheckLastCount", [this](int c) { if (auto* p = Current()) p->CheckLastCount(c); }, this);
  bus.Subscribe<int>("IncreaseColorCount", [this](int c) { if (auto* p = Current()) p->increaseColorColor(c); }, this);
  bus.Subscribe<int>("DecreaseColorCount", [this](int c) { if (auto* p = Current()) p->decreaseColorColor(c); }, this);
  bus.Subscribe<int>("SetCurrentColorIndex", [this](int c) { if (auto* p = Current()) p->SetCurrentColorIndex(c); },
                     this);
  bus.Subscribe<int, int>("ClearProxyColor", [this](int x, int y) {
    if (auto* p = Current()) p->ClearProxyColor(x, y);
    BaseGame::SaveData({x, y});
  }, this);
  bus.Subscribe<int, int>("ResetProxyColor", [this](int x, int y) { if (auto* p = Current()) p->ResetProxyColor(x, y); },
                          this);
  bus.Subscribe<>("FillAll", [this] { FillAll(); }, this);
  bus.Subscribe<>("ShowTips", [this] { if (auto* p = Current()) p->findTipPoint(); }, this);
  bus.Subscribe<>("StopTips", [this] { if (auto* p = Current()) p->stopTips(); }, this);
  bus.Subscribe<>("hideCustomPreview", [this] { hideCustomPreview(); }, this);
  bus.Subscribe<>("RestartGame", [this] { Restart(); }, this);
  bus.Subscribe<>("ResetCameraPos", [this] {
    if (gameAssetInfo) eng::ServiceRegistry::Get<IPlayAnalytics>().ClickReset(gameAssetInfo->metaId, gameAssetInfo->mapSize);
  }, this);
  bus.Subscribe<bool>("PlayOver", [this](bool finished) { OnPlayOver(finished); }, this);
  bus.Subscribe<>("IronAll", [this] { IronAll(); }, this);
}

void BeadColorGame::Unsubscribe() { eng::MessageBus::Get().UnsubscribeOwner(this); }

// Null means that no content is in play: the game is closed, the index is still -1, or it has
// moved past the end. With one content, index 0 returns it and index 1 returns null, which
// BeginMoveToGroupCenter takes as the end of filling.
PicutreContent* BeadColorGame::Current() const {
  if (closed_ || currentPictureIndex_ < 0 || currentPictureIndex_ >= static_cast<int>(PicutreContents.size())) {
    return nullptr;
  }
  return PicutreContents[currentPictureIndex_].get();
}

PicutreContent* BeadColorGame::Content(size_t i) const {
  return i < PicutreContents.size() ? PicutreContents[i].get() : nullptr;
}

int BeadColorGame::GetCurrentGroup() const {
  auto* p = Current();
  return p ? p->currentGroup : -1;
}

int BeadColorGame::GetCurrentColorIndex() const {
  auto* p = Current();
  return p ? p->CurrentColorIndex : -1;
}

ProtobufData::PColor BeadColorGame::GetCurrentColor() const {
  auto* p = Current();
  return p ? p->GetCurrentColor() : ProtobufData::PColor(1, 1, 1, 1);
}

const TileGroup* BeadColorGame::GetCurrentTileGroup() const {
  auto* p = Current();
  return p ? p->GetCurrentTileGroup() : nullptr;
}

// A plain mean in which each content weighs the same whatever its size: 0.5 and 1.0 give 0.75. The
// early return for an empty list avoids a division by zero.
float BeadColorGame::Accuracy() const {
  if (PicutreContents.empty()) return 1.0f;
  float sum = 0.0f;
  for (const auto& c : PicutreContents) sum += c->Accuracy();
  return sum / static_cast<float>(PicutreContents.size());
}

std::string BeadColorGame::PlayId() const {
  if (!gameAssetInfo) return {};
  return gameAssetInfo->isCustom ? gameAssetInfo->customId : gameAssetInfo->metaId;
}

std::string BeadColorGame::GameMode() const { return IsCustom() ? "daily" : "gallery"; }

void BeadColorGame::SetRunState(float paintTime, const std::string& metaId) {
  PlayRunData& run = DataManager::Run();
  run.startPaintTime = run.lastPaintAdTime = paintTime;
  run.currentMetaId = metaId;
  run.showIntervalAd = 0;
}

// Leaves the game without tiles or contents, even after a partly built board. The tiles go back to
// the pools first, because ReturnTilesToPools walks the list that is cleared at the end.
void BeadColorGame::Refuse(const std::string& why) {
  failed_ = true;
  lastError_ = why;
  Log()->error("picture refused: {}", why);
  ReturnTilesToPools();
  for (auto& c : PicutreContents) c->DestroyTileMap();
  PicutreContents.clear();
  tiles.clear();
}

// Clears the outcome of an earlier attempt first, so Failed and LastError speak of this call.
// Restart comes through here too, with the picture record as the only argument.
void BeadColorGame::Start(const Args& data) {
  failed_ = false;
  lastError_.clear();
  closed_ = false;
  if (data.empty() || !data[0].has_value()) {
    Refuse("no picture record given");
    return;
  }
  // The pointer form of any_cast returns null on a type mismatch instead of throwing, and the
  // second test catches a record pointer that is itself null.
  if (auto* info = std::any_cast<GameAssetInfoPtr>(&data[0]); info && *info) {
    gameAssetInfo = *info;
  } else {
    Refuse("the picture record is not a catalogue record");
    return;
  }
  DataManager::TempGameData.CanBackFromGame = true;
  if (data.size() >= 2) {
    // The stored type must be exactly std::function<void()>. A bare lambda placed in the any does
    // not match, and the notice is then ignored without an error.
    if (auto* cb = std::any_cast<std::function<void()>>(&data[1])) loadingCallback = *cb;
  }
  // Read before BuildPicture runs, because that overwrites mapSize with the measured size of the
  // board.
  DataManager::Run().CurrentGameMapSize = gameAssetInfo->mapSize;
  saveData = GameAssetRecord::GetSaveFile(*gameAssetInfo, true);
  // The refusal has already cleaned up. The setup coroutine must not start then, since it uses the
  // first content without checking that there is one.
  if (!BuildPicture()) return;
  createCoro = CoroMgr::Instance().StartCoro(CreateSteps(), this);
}

// Gets the palette and size from a bitmap or from a vector document, then lets a single content
// create the tiles. Bitmaps bring their own width and height, while vector pictures take mapSize
// for both. On failure Refuse has already been called when this returns false.
bool BeadColorGame::BuildPicture() {
  GameAssetInfo& info = *gameAssetInfo;
  ProtobufData::PPicture picture;
  picture.Index = 0;
  const MapType type = info.MapType();
  texture_.reset();
  svgDoc.reset();
  if (type == MapType::image) {
    texture_ = TextureSourceFn()(info);
    if (!texture_) {
      Refuse("no bitmap for " + info.metaId + " (" + info.imageURL + ")");
      return false;
    }
    int opaque = 0;
    picture.ColorTypes = PictureColors::Palette(*texture_, &opaque);
    picture.Width = texture_->Width();
    picture.Height = texture_->Height();
    if (saveData) saveData->TotalCount = opaque;
  } else {
    picture.Width = picture.Height = info.mapSize;
    svgPath = "Main/Texture/SVG/" + info.metaId + ".asset";
    std::optional<std::string> text = SvgSourceFn()(svgPath, info);
    if (!text) {
      Refuse("no vector picture at " + svgPath);
      return false;
    }
    auto doc = std::make_shared<eng::SvgDocument>();
    std::string error;
    if (!eng::SvgReader::Parse(*text, *doc, &error)) {
      Refuse("vector picture " + svgPath + " does not read: " + error);
      return false;
    }
    svgDoc = doc;
    int circles = 0;
    picture.ColorTypes = PictureColors::Palette(*svgDoc, &circles);
    if (saveData) saveData->TotalCount = circles;
  }
  Log()->warn("当前图片总的颜色个数为{}", picture.ColorTypes.size());
  auto content = std::make_unique<PicutreContent>(0);
  content->Picture = picture;
  content->metaId = info.metaId;
  content->Type = type;
  content->AspectRatio = info.aspectRatio;
  content->isCustom = info.isCustom;
  content->isGuide = info.isGuide;
  const bool built = type == MapType::image ? content->CreateNodes(texture_.get(), 7.0f, tiles)
                                            : content->CreateNodes(*svgDoc, 7.0f, tiles);
  // Fetched before the move below, after which the local pointer is null.
  const std::string refusal = content->RefusalReason();
  // Stored even when the build failed, so that Refuse can destroy its tile map as well.
  PicutreContents.push_back(std::move(content));
  if (!built) {
    Refuse("the board of " + info.metaId + " could not be built" + (refusal.empty() ? "" : ": " + refusal));
    return false;
  }
  LD = PicutreContents.back()->LD;
  RU = PicutreContents.back()->RU;
  // The longer side in x or z, plus one, rounded up. With LD at 0, 0 and RU at 28 and 19.5, the
  // sides are 29 and 20.5, so mapSize becomes 29. The shared picture record is changed, and the
  // floor and the camera setup read the new value.
  info.mapSize = static_cast<int>(std::ceil(std::max(RU.x - LD.x + 1.0f, RU.z - LD.z + 1.0f)));
  DataManager::Run().CurrentMapSize = info.mapSize;
  return true;
}

// The setup is cut into steps with a frame between them, so it doesn't all fall into one frame.
// The contents must outlive the coroutine; Restart and Close therefore stop it through StopTimers
// before they clear the list.
eng::Step BeadColorGame::CreateSteps() {
  const GameAssetInfo& info = *gameAssetInfo;
  SetRunState(Now(), info.metaId);
  loadStartTime = eng::Clock::Get().Time();
  if (SceneProxy* scene = Scene()) scene->UpdateFloor(info.MapType(), info.mapSize, info.mapSize, false, LD, RU);
  co_await eng::NextFrame();
  if (loadingCallback) {
    const double waited = eng::Clock::Get().Time() - loadStartTime;
    // With a loaded notice to send, maxLoadTime works as a minimum: if 0.25 s have passed, this
    // waits another 1.25 s. Without a notice there is no wait, which is the case after Restart.
    if (waited < maxLoadTime) co_await eng::WaitSeconds(maxLoadTime - waited);
  }
  if (loadingCallback) loadingCallback();
  if (SceneProxy* scene = Scene()) scene->ResetConfig();
  float margin = 0.0f;
  if (info.isCustom) margin = (Global::IS_IPAD || Global::IS_IPHONEX) ? 3.0f : 6.0f;
  PlayCamera().CamInit(static_cast<float>(info.mapSize), LD, RU, margin);
  for (auto& c : PicutreContents) c->CaculateGroupBound();
  co_await eng::NextFrame();
  for (auto& c : PicutreContents) c->NodesInitState();
  for (auto& c : PicutreContents) c->DivideColorsInGroups();
  co_await eng::NextFrame();
  // BeginMoveToGroupCenter raises the index before using it, so -1 here makes content 0 the first
  // in play.
  currentPictureIndex_ = -1;
  PicutreContents.front()->SetGroup(0, 0, nullptr);
  BeginMoveToGroupCenter();
  const PicutreContent& first = *PicutreContents.front();
  eng::ServiceRegistry::Get<IPlayAnalytics>().StartLevel(info.metaId, first.LevelType(), first.LevelSize(), GameMode());
}

// Moves on to the next content and starts its play, or ends filling when none is left. Each call
// that passes the guard raises the index, so an extra call would skip a content.
void BeadColorGame::BeginMoveToGroupCenter() {
  if (closed_ || hasfill) return;
  eng::MessageBus::Get().Send("ClearToggles");
  ++currentPictureIndex_;
  BaseGame::SaveData({-1, -1});
  if (PicutreContent* content = Current()) {
    PlayCamera().SetCheck(true);
    std::optional<std::string> category;
    if (eng::ServiceRegistry::Get<IPlayViews>().IsViewOpen("MainMenuView", 5)) category = eng::ServiceRegistry::Get<IPlayViews>().SelectedCategory();
    eng::ServiceRegistry::Get<IPlayAnalytics>().BeginPainting(gameAssetInfo->metaId, gameAssetInfo->mapSize, category);
    content->BeginMoveToGroupCenter();
    if (SceneProxy* scene = Scene()) scene->StartFillColor();
    return;
  }
  EndFilling(false);
}

void BeadColorGame::PrepareTilesForIroning() {
  for (TileProxy* tile : tiles) {
    tile->EnableCollider();
    if (tile->DominoNodeProxy) tile->DominoNodeProxy->EndState();
  }
}

// Closes the filling stage and hands over to ironing once the camera fade reports back. Setting
// hasfill first makes later calls to BeginMoveToGroupCenter, CustomFinish and FillAll return
// early, and CheckIroningFinish does nothing until it is set. The daily path comes from
// CustomFinish.
void BeadColorGame::EndFilling(bool daily) {
  hasfill = true;
  Log()->info("所有图片完成");
  PrepareTilesForIroning();
  if (daily) hideCustomPreview();
  // The camera may call back late. An expired alive means this object is gone, and a changed
  // generation means that Restart or Close ended the play that asked. The alive test must come
  // first, because the other two read members.
  std::weak_ptr<int> alive = alive_;
  const uint64_t generation = playGeneration_;
  auto startIroning = [this, alive, generation] {
    if (alive.expired() || closed_ || generation != playGeneration_) return;
    if (SceneProxy* scene = Scene()) scene->StartIroning();
    // A board with nothing to iron is done the moment ironing begins.
    CoroMgr::Instance().StopCoro(ironWaitCoro_);
    ironWaitCoro_ = CoroMgr::Instance().StartCoro(WaitForIroning(), this);
  };
  IPlayCamera& camera = PlayCamera();
  const glm::vec3 offset = daily ? camera.CustomOffset() : glm::vec3(0.0f);
  camera.FadeOutCamera(LD, RU, startIroning, offset, false, 0.0f);
  if (!daily) eng::ServiceRegistry::Get<IPlayAnalytics>().Level1FinishBead();
  eng::ServiceRegistry::Get<IAdsPlayController>().StartPlayInterstitial(INTERSTITIAL_PLACE::FinishBeads, nullptr);
}

// Checks once when the scene reports ironing, as no tile click would come to trigger the check on
// a board without relevant tiles. A missing scene ends the wait too.
eng::Step BeadColorGame::WaitForIroning() {
  co_await eng::WaitUntil([] {
    SceneProxy* scene = Scene();
    return !scene || scene->IsIroning();
  });
  CheckIroningFinish();
}

// Ends filling directly, without moving the index past the last content. It needs a current
// content, so a call before play begins has no effect.
void BeadColorGame::CustomFinish() {
  if (closed_ || hasfill || !Current()) return;
  EndFilling(true);
}

void BeadColorGame::FillAll() {
  if (closed_ || hasfill || PicutreContents.empty() || currentPictureIndex_ < 0) return;
  // Raised while the contents fill themselves, so that a call to BeginMoveToGroupCenter during
  // that work returns at once.
  hasfill = true;
  // Points at the last content so that the next advance runs off the end: with one content the
  // index is 0, BeginMoveToGroupCenter makes it 1, Current gives null and EndFilling follows.
  currentPictureIndex_ = static_cast<int>(PicutreContents.size()) - 1;
  for (auto& c : PicutreContents) {
    c->FillAll();
    c->DestroyTileMap();
  }
  GameAssetRecord::SaveTempData(true, *gameAssetInfo, saveData, -1, -1, 10, 10, -1);
  // The end-of-filling branch: the index moves past the last content.
  hasfill = false;
  BeginMoveToGroupCenter();
}

void BeadColorGame::IronAll() {
  if (closed_) return;
  // A click may set off further work, so the loop walks a copy that stays valid if the tile list
  // changes, and looks at closed_ again before each tile.
  const std::vector<TileProxy*> copy = tiles;
  for (TileProxy* tile : copy) {
    if (closed_) return;
    if (!tile->hasIroned) tile->RayClick();
  }
}

// In a custom picture only tiles whose node is down count, so places left empty don't hold up the
// finish. In other pictures every tile that is not alpha counts.
bool BeadColorGame::IsIroningRelevant(const TileProxy& tile) const {
  if (IsCustom()) return tile.DominoNodeProxy && tile.DominoNodeProxy->isDown;
  return !tile.isAlpha;
}

// Does nothing before filling is over or once the finish has begun. It may be called after each
// tile, since ironScan_ spares it from going over finished tiles again.
void BeadColorGame::CheckIroningFinish() {
  if (closed_ || finishStarted_ || !hasfill) return;
  // Tiles only ever become ironed, so the scan resumes where it last stopped.
  while (ironScan_ < tiles.size()) {
    const TileProxy* tile = tiles[ironScan_];
    // If tiles 0 to 4 are done and tile 5 is not, ironScan_ stays at 5 and the next call begins
    // there. Tiles ironed further on are passed over once 5 is done.
    if (IsIroningRelevant(*tile) && !tile->hasIroned) return;
    ++ironScan_;
  }
  FinishIroning();
}

// Two routes lead on from here to FinishIroningAdComplete: the interstitial's callback and the
// advert mask that AdMaskStep shows. The one that arrives first carries the finish on.
void BeadColorGame::FinishIroning() {
  if (finishStarted_) return;
  finishStarted_ = true;
  PlayCamera().SetCheck(false);
  CoroMgr::Instance().StopCoro(adMaskCoro);
  adMaskCoro = CoroMgr::Instance().StartCoro(AdMaskStep(), this);
  std::weak_ptr<int> alive = alive_;
  const uint64_t generation = playGeneration_;
  eng::ServiceRegistry::Get<IAdsPlayController>().StartPlayInterstitial(INTERSTITIAL_PLACE::FinishIron, [this, alive, generation] {
    if (!alive.expired() && generation == playGeneration_) FinishIroningAdComplete();
  });
}

// The second route to the finish: if the interstitial has not reported back after kAdMaskDelay
// seconds and the play screen is open, a mask is shown whose callback completes the finish
// instead.
eng::Step BeadColorGame::AdMaskStep() {
  showFinishIronAd = false;
  co_await eng::WaitSeconds(kAdMaskDelay);
  auto& views = eng::ServiceRegistry::Get<IPlayViews>();
  if (!showFinishIronAd && views.IsViewOpen("GameView", 5)) {
    std::weak_ptr<int> alive = alive_;
    const uint64_t generation = playGeneration_;
    views.ShowAdMask([this, alive, generation] {
      if (!alive.expired() && generation == playGeneration_) FinishIroningAdComplete();
    });
  }
  co_await eng::WaitSeconds(0.1);
}

// The flag is raised before anything else happens, so a second arrival by the other route returns
// at the guard. The scene's finish then calls done, which is tested again because a restart may
// come in between.
void BeadColorGame::FinishIroningAdComplete() {
  if (closed_ || !finishStarted_ || showFinishIronAd) return;
  showFinishIronAd = true;
  auto& views = eng::ServiceRegistry::Get<IPlayViews>();
  if (views.IsViewOpen("GameView", 5)) views.HideAdMask();
  IPlayCamera& camera = PlayCamera();
  const glm::vec3 offset = IsCustom() ? camera.CustomOffset() : glm::vec3(0.0f);
  camera.FadeOutCamera(LD, RU, nullptr, offset, true, gameAssetInfo->zOffset);
  std::weak_ptr<int> alive = alive_;
  const uint64_t generation = playGeneration_;
  auto done = [this, alive, generation] {
    if (alive.expired() || closed_ || generation != playGeneration_) return;
    eng::ServiceRegistry::Get<IPlayAnalytics>().Level1FinishIron();
    OnTotalPictureFinish();
  };
  if (SceneProxy* scene = Scene()) {
    scene->FinishIroning(true, tiles, done);
  } else {
    // Without a scene there is nothing to wait for, so the finish goes on at once.
    done();
  }
}

// Reports the finished picture to analytics, announces "PlayOver" and marks the picture as
// finished. Custom pictures report their accuracy, others only the duration.
void BeadColorGame::OnTotalPictureFinish() {
  if (playOverSent_) return;
  playOverSent_ = true;
  const GameAssetInfo& info = *gameAssetInfo;
  auto& data = DataManager::Instance();
  const float duration = Now() - data.startPaintTime();
  std::string category;
  auto& views = eng::ServiceRegistry::Get<IPlayViews>();
  if (views.IsViewOpen("MainMenuView", 5)) category = views.SelectedCategory().value_or("");
  auto& analytics = eng::ServiceRegistry::Get<IPlayAnalytics>();
  analytics.FinishPainting(info.metaId, info.mapSize, category, duration);
  if (info.isCustom) {
    analytics.DailyModFinish(info.metaId, duration, Accuracy());
  } else {
    analytics.FinishGame(info.metaId, duration);
  }
  const PicutreContent& first = *PicutreContents.front();
  analytics.ClearLevel(info.metaId, first.LevelType(), first.LevelSize(), GameMode());
  // Must be read before SetGameFinished below, or it would be true for a first finish as well. The
  // value travels with "PlayOver" to the finish screen.
  const bool finishedBefore = data.IsGameFinished(info.metaId);
  eng::MessageBus::Get().Send<bool>("PlayOver", finishedBefore);
  data.SetGameFinished(info.metaId, true);
}

// Answers the "PlayOver" message that OnTotalPictureFinish sends. Leaving the game is barred from
// here until the next Start allows it again.
void BeadColorGame::OnPlayOver(bool isFinished) {
  if (closed_ || !gameAssetInfo || finishViewRequested_) return;
  finishViewRequested_ = true;
  DataManager::TempGameData.CanBackFromGame = false;
  std::weak_ptr<int> alive = alive_;
  const uint64_t generation = playGeneration_;
  CoroMgr::Instance().StopCoro(createCoro);
  // The delay reuses the setup coroutine's handle, so StopTimers cancels a pending finish screen
  // along with the other timers.
  createCoro = CoroMgr::Instance().Wait(static_cast<float>(kFinishViewDelay), [this, alive, generation, isFinished] {
    if (alive.expired() || closed_ || generation != playGeneration_) return;
    const GameAssetInfo& info = *gameAssetInfo;
    // Placement accuracy is handed on only for custom pictures; any other finished picture counts
    // as 1.
    const float accuracy = info.isCustom ? Accuracy() : 1.0f;
    eng::ServiceRegistry::Get<IPlayViews>().OpenView("FinishView", {PlayId(), info.mapSize, isFinished, info.isCustom, accuracy});
  });
}

void BeadColorGame::showRaycastHighlight(int x, int y) {
  for (auto& c : PicutreContents) c->showCustomRaycastHighlightMap(x, y, isEditMode);
}

void BeadColorGame::hideRaycastHighlight() {
  for (auto& c : PicutreContents) c->hideCustomRaycastHighlightMap();
}

void BeadColorGame::showCustomPreview() {
  if (closed_) return;
  for (auto& c : PicutreContents) c->showCustomHighlightTileMap();
  // With this switch on, the preview stays until something hides it. Otherwise it goes after
  // kCustomPreviewSeconds, and showing it again restarts the full time because the old timer is
  // stopped first.
  if (Global::RemoteConfig().switchPreviewHighlightOn) return;
  CoroMgr::Instance().StopCoro(customPreviewHide);
  std::weak_ptr<int> alive = alive_;
  customPreviewHide = CoroMgr::Instance().Wait(static_cast<float>(kCustomPreviewSeconds), [this, alive] {
    if (!alive.expired() && !closed_) hideCustomPreview();
  });
}

void BeadColorGame::hideCustomPreview() {
  for (auto& c : PicutreContents) c->hideCustomHighlightTileMap();
}

// Returns two positions even without a board, so a caller may read both without checking the size.
std::vector<glm::vec3> BeadColorGame::getGuidePositions() const {
  if (PicutreContents.empty()) return {glm::vec3(0.0f), glm::vec3(0.0f)};
  return {PicutreContents.front()->startPoint, PicutreContents.front()->endPoint};
}

void BeadColorGame::showGuideRemoveTip() {
  if (!PicutreContents.empty()) PicutreContents.front()->showGuideRemoveTip();
}

void BeadColorGame::autoLocateGuideNodes() {
  if (!PicutreContents.empty()) PicutreContents.front()->autoLocateGuideNodes();
}

// Also empties the handles, so none still refers to a stopped coroutine when the next play begins.
void BeadColorGame::StopTimers() {
  auto& coro = CoroMgr::Instance();
  coro.StopCoro(createCoro);
  coro.StopCoro(customPreviewHide);
  coro.StopCoro(adMaskCoro);
  coro.StopCoro(ironWaitCoro_);
  createCoro = customPreviewHide = adMaskCoro = ironWaitCoro_ = {};
}

// The node goes back before its tile, and the link is cleared so that a pooled tile keeps no
// pointer to a node another board may be using. The list still holds the tiles afterwards; callers
// clear it themselves.
void BeadColorGame::ReturnTilesToPools() {
  for (TileProxy* tile : tiles) {
    if (!tile || tile->IsDestroyed()) continue;
    if (tile->DominoNodeProxy) PutBack(tile->DominoNodeProxy);
    tile->DominoNodeProxy = nullptr;
    PutBack(tile);
  }
}

// Tears the play down and calls Start on the same object with the same record. The bus
// subscriptions and the IGameQueries entry stay in place, which is why this doesn't go through
// Close.
void BeadColorGame::Restart() {
  if (closed_ || !gameAssetInfo) return;
  // Comes first, so that callbacks set off by the teardown below already count as belonging to an
  // earlier play.
  ++playGeneration_;
  StopTimers();
  if (SceneProxy* scene = Scene()) scene->Reset();
  PlayCamera().KillAllTween();
  PlayCamera().SetCheck(false);
  eng::ServiceRegistry::Get<IPlayAnalytics>().ClickRestart(gameAssetInfo->metaId);
  DataManager::Instance().SetGameFinished(gameAssetInfo->metaId, false);
  GameAssetRecord::ClearSaveData(*gameAssetInfo);
  ReturnTilesToPools();
  for (auto& c : PicutreContents) c->DestroyTileMap();
  tiles.clear();
  PicutreContents.clear();
  hasfill = false;
  // The loaded notice belongs to the first load. Clearing it keeps it from being sent again and
  // drops the minimum loading time.
  loadingCallback = nullptr;
  currentPictureIndex_ = -1;
  finishStarted_ = playOverSent_ = finishViewRequested_ = showFinishIronAd = false;
  // The new board has a new tile list; a leftover index would skip its first tiles in the ironing
  // check.
  ironScan_ = 0;
  eng::MessageBus::Get().Send("ResetRotateBtn");
  GameAssetInfoPtr info = gameAssetInfo;
  Start({info});
}

// Ends the play for good and can be called twice, as the second call returns at once. closed_ is
// set only after the teardown, while the new generation already turns away old callbacks.
void BeadColorGame::Close() {
  if (closed_) return;
  BaseGame::Close();
  ++playGeneration_;
  PlayRunData& run = DataManager::Run();
  run.startPaintTime = run.lastPaintAdTime = 0.0f;
  run.currentMetaId.clear();
  // Set only after a vector picture was parsed, so bitmap games have no svgPath asset to unload
  // here.
  if (svgDoc) {
    svgDoc.reset();
    ResourcesManager::UnloadAsset(svgPath);
  }
  if (SceneProxy* scene = Scene()) scene->Reset();
  PlayCamera().SetCheck(false);
  BaseGame::SaveData({-1, -1, true});
  // Coroutines and timers stop before the tiles and contents go, because their steps use both.
  StopTimers();
  Unsubscribe();
  PlayCamera().KillAllTween();
  currentPictureIndex_ = -1;
  ReturnTilesToPools();
  for (auto& c : PicutreContents) c->DestroyTileMap();
  tiles.clear();
  PicutreContents.clear();
  closed_ = true;
  // Passes this, so the registry is told which object is leaving.
  eng::ServiceRegistry::Unregister<IGameQueries>(this);
}
