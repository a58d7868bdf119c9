/*
 * Plays one picture from start to end, by hand or by synthetic touches, and turns the outcome into
 * a printed line and an exit code. Begin reads the options into one shared RunState, installs its
 * listeners and starts RunSteps, which waits for the content pack, finds the picture's record and
 * either starts the game directly or walks there from home by taps. The work runs in coroutines,
 * while bus and window listeners count what happens in RunState. Success, refusal and stall go
 * through Finish, whose first call wins and ends the run after the frame is drawn.
 */
#include "app/dev/PlayDriver.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <utility>

#include "app/dev/AutoPlayer.h"
#include "app/dev/BusTrace.h"
#include "app/dev/PlayViewsStandIn.h"
#include "app/launch/DesignResolution.h"
#include "app/launch/GameManager.h"
#include "app/launch/HomeEntry.h"
#include "core/image/AsyncImageDownload.h"
#include "core/singleton/CoroMgr.h"
#include "engine/app/LaunchOptions.h"
#include "engine/app/Runtime.h"
#include "engine/base/FrameHooks.h"
#include "engine/assets/PngCodec.h"
#include "engine/base/BoundedFile.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/bus/MessageBus.h"
#include "engine/input/GestureRecognizer.h"
#include "engine/render/Camera.h"
#include "engine/render/DetailLevels.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "gameplay/board/NodeProxy.h"
#include "gameplay/board/PicutreContent.h"
#include "gameplay/board/TileProxy.h"
#include "gameplay/camera/CamMgr.h"
#include "gameplay/camera/TouchMgr.h"
#include "gameplay/data/CustomGameAssetInfo.h"
#include "gameplay/data/DataManager.h"
#include "gameplay/play/BeadColorGame.h"
#include "gameplay/play/GameMgr.h"
#include "gameplay/play/PlaySceneTools.h"
#include "gameplay/ports/IAdsPlayController.h"
#include "gameplay/scene/BoardSceneSetup.h"
#include "gameplay/scene/SceneProxy.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayoutDump.h"
#include "engine/ui/UiRect.h"
#include "ui/home/HomeItemView.h"
#include "ui/home/LoadingView.h"
#include "ui/home/MainMenuView.h"
#include "ui/finish/FinishView.h"
#include "ui/play/GameView.h"
#include "ui/window/WindowManagerV2.h"

namespace fs = std::filesystem;

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("PlayDriver");
  return log;
}

// Game seconds a catalogue bitmap may take to arrive before the run gives up.
constexpr double kImageWaitSeconds = 20.0;
constexpr const char* kHomeView = "MainMenuView";

// What the options ask for and what has happened so far. Coroutines and listeners fetch it through
// State() instead of holding copies, so a change made by one is seen by the others at their next
// look.
struct RunState {
  std::string picture;
  bool daily = false;
  bool autoplay = false;
  bool walk = false;
  bool walkDouble = false;  // the finish screen's double reward instead of the normal one
  std::string screenshotDir;
  int finishViews = 0;
  std::string screenshot;
  // Null until RunSteps has resolved the picture; the result line uses the picture option when
  // there is no record.
  GameAssetInfoPtr record;
  int playOvers = 0;
  // Taken when PlayOver arrives and printed later, when the finish screen is asked for.
  int beadsAtPlayOver = 0;
  // Set by the first Finish and not cleared. Long waits test it too, so that they can stop.
  bool ended = false;
  eng::Ref<AutoPlayer> player;
};

RunState& State() {
  static RunState state;
  return state;
}

// The unsigned char parameter matters: tolower is undefined for negative values other than EOF,
// and a plain char can be negative for bytes from 0x80 up.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// Reads within the picture size cap. The reason for a failure goes to the log only, so a caller
// that reports one must word its own.
std::optional<std::string> ReadFile(const std::string& path) {
  std::string text, why;
  if (!eng::ReadBoundedFile(path, eng::FileCaps::kPicture, text, &why)) {
    Log()->error("{}", why);
    return std::nullopt;
  }
  return text;
}

// The top centre of a placed bead's shown model, in world space.
std::optional<glm::vec3> BeadTop(const DedodiZavo::NodeProxy& bead) {
  // Tried in this order; the first model that is active and has a mesh gives the point, because a
  // hidden one could not be found in the screenshot.
  for (const eng::DetailLevels* model : {bead.FinishLOD, bead.CircleFinishLOD, bead.BaseLOD}) {
    if (!model || !model->Object().ActiveInHierarchy()) continue;
    const auto* renderer = model->Object().GetComponent<eng::MeshRenderer>();
    if (!renderer || !renderer->GetMesh()) continue;
    const float top = renderer->GetMesh()->LocalBounds().max.z;  // models stand along +Z
    // The 1 in the fourth place makes this a point, so the model's position is applied as well as
    // its turn and scale.
    return glm::vec3(model->Object().GetTransform().LocalToWorld() * glm::vec4(0.0f, 0.0f, top, 1.0f));
  }
  return std::nullopt;
}

// Where the picture's corner beads are in the frame just drawn, so a check of
// the screenshot can find every cell (PNG rows counted from the top).
void PrintCornerPixels() {
  auto* game = GameMgr::Instance().GetCurrentGame<BeadColorGame>();
  const DedodiZavo::PicutreContent* board = game ? game->Content(0) : nullptr;
  eng::Camera* camera = CamMgr::Instance().camera ? CamMgr::Instance().camera.Get() : eng::Camera::Main();
  // Only a bitmap board is measured; a vector one prints nothing.
  if (!board || !camera || board->Type != MapType::image) return;
  const int w = board->Picture.Width, h = board->Picture.Height;
  const int screenHeight = eng::RenderSystem::Get().ScreenSize().y;
  // For a picture of 10 by 8 cells these are (0,0), (9,0), (0,7) and (9,7). A picture one cell
  // wide or high names the same cell more than once.
  for (const auto& [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) {
    const DedodiZavo::TileProxy* tile = board->TileAtCell(x, y);
    if (!tile || !tile->DominoNodeProxy || !tile->DominoNodeProxy->isDown) continue;
    const std::optional<glm::vec3> top = BeadTop(*tile->DominoNodeProxy);
    if (!top) continue;
    const glm::vec3 p = camera->WorldToScreenPoint(*top);
    // Screen points count up from the bottom and PNG rows down from the top: on a screen 720 high,
    // y 100 becomes row 619.
    std::printf("autoplay: cell %d,%d at pixel %.2f,%.2f\n", x, y, p.x, screenHeight - 1 - p.y);
  }
}

// Ends the run once this frame is drawn: the screenshot and the corner pixels
// then show the same frame.
eng::Step EndRun(int code, std::string message) {
  // The code and message are parameters by value, since the caller has usually moved on by the
  // time this resumes.
  co_await eng::EndOfFrame();
  RunState& s = State();
  if (!s.screenshot.empty()) {
    if (!eng::RenderSystem::Get().Backend().DrawsPixels()) {
      Log()->info("no screenshot: the renderer draws no pixels");
    } else {
      PrintCornerPixels();
      std::string why;
      if (!eng::RequestScreenshot(s.screenshot, &why)) {
        std::fprintf(stderr, "pixolet: the screenshot %s could not be written: %s\n", s.screenshot.c_str(),
                     why.c_str());
        // A lost screenshot turns success into failure, but an earlier failure code is kept.
        if (code == 0) code = PlayDriver::kOutputFailedExitCode;
      }
    }
  }
  // The code is looked at after the screenshot, so a good run whose screenshot failed prints its
  // message on stderr.
  if (!message.empty()) std::fprintf(code == 0 ? stdout : stderr, "%s\n", message.c_str());
  std::fflush(stdout);
  std::fflush(stderr);
  eng::Runtime::Get().RequestQuit(code);
}

// Later calls are dropped, so a stall noticed after a result cannot replace it. The caller is not
// stopped by this and must return by itself.
void Finish(int code, const std::string& message) {
  RunState& s = State();
  if (s.ended) return;
  s.ended = true;
  CoroMgr::Instance().StartCoro(EndRun(code, message));
}

// Placed beads that show: a transparent circle's bead is put down unseen.
int CountPlacedBeads(const BeadColorGame& game) {
  int n = 0;
  for (const auto* t : game.Tiles()) {
    const auto* bead = t->DominoNodeProxy;
    n += (bead && bead->isDown && bead->Color.a > 0.0f) ? 1 : 0;
  }
  return n;
}

// Trace texts for the board's palette and per-group tile lists.
void AddTraceFormatters() {
  auto& bus = eng::MessageBus::Get();
  bus.SetArgFormatter<std::vector<ProtobufData::PColor>>([](const std::vector<ProtobufData::PColor>& colors) {
    return std::to_string(colors.size());
  });
  bus.SetArgFormatter<DedodiZavo::ColorTileRefs>([](const DedodiZavo::ColorTileRefs& refs) {
    int group = -1;
    std::string counts;
    for (const auto& [color, list] : refs) {
      for (const auto& ref : list) {
        // The group comes from the first tile that still exists and has a group of 0 or more; -1
        // means that none did.
        if (auto* t = ref.Get(); t && group < 0) group = t->Group;
      }
      if (!counts.empty()) counts += ',';
      // These are list sizes, so references whose tile is gone count too. Two entries of colour 3
      // and one of colour 5 give "3":2,"5":1.
      counts += "\"" + std::to_string(color) + "\":" + std::to_string(list.size());
    }
    return "{\"group\":" + std::to_string(group) + ",\"tiles\":{" + counts + "}}";
  });
}

}  // namespace

void PlayDriver::BuildScene() { HomeEntry::BuildBoardScene(); }

namespace {

// A file gets a fresh record. A catalogue entry is cloned, because the daily marking below would
// otherwise change the record that the catalogue shares.
GameAssetInfoPtr Resolve(const RunState& s, std::string* why) {
  GameAssetInfoPtr info;
  if (PlayDriver::IsPictureFile(s.picture)) {
    info = PlayDriver::RecordForFile(s.picture);
  } else {
    info = PlayDriver::RecordForMetaId(s.picture);
    if (!info) {
      *why = "neither a PNG or SVG file nor a catalogue metaId";
      return nullptr;
    }
    info = info->clone();
  }
  // A record that is custom already keeps its own id; another one gets the id built from today's
  // local date.
  if (s.daily && !info->isCustom) {
    info->isCustom = true;
    const eng::LocalDate today = eng::Clock::Get().LocalNow();
    info->customId = CustomGameAssetInfo::BuildCustomGameInfo(today.year, today.month, today.day, true)->CustomId();
  }
  return info;
}

// The launcher's design resolution for the screen's shape.
glm::vec2 DesignResolutionFor(glm::ivec2 screen) { return DesignResolution::ForScreen(screen.x, screen.y).size; }

// Opens home, then starts the picture the way a tap on its cell does.
void StartGame(GameAssetInfoPtr info) {
  // Set before the view opens, so that home is laid out for this screen from the start.
  WindowManagerV2::SetDesignResolution(DesignResolutionFor(eng::RenderSystem::Get().ScreenSize()));
  DataManager::TempGameData.CanBackFromGame = true;
  // A missing home is only a warning here, as the picture can still load; WalkSteps, which needs
  // the cell, refuses instead.
  if (!WindowManagerV2::ShowView(kHomeView, {})) Log()->warn("the home screen did not open; playing without it");
  LoadingView::GotoGame(std::move(info));
}

// A picture file's bitmap goes into the image cache under its address, so the
// loading flow finds it there as it finds a downloaded one.
bool PrimeFilePicture(const GameAssetInfo& info, std::string* why) {
  auto bytes = ReadFile(State().picture);
  if (!bytes) {
    *why = "it cannot be read";
    return false;
  }
  auto texture = eng::PngCodec::DecodeTexture(std::vector<uint8_t>(bytes->begin(), bytes->end()), why);
  if (!texture) return false;
  auto& cache = AsyncImageDownload::Instance();
  // Reading the picture back checks that the cache can serve it, which a successful save alone
  // does not show.
  if (!cache.SaveLocalImage(info.imageURL, *texture) || !cache.ReadLocalImage(info.imageURL, nullptr)) {
    *why = "it could not be put in the image cache";
    return false;
  }
  return true;
}

// Waits out the loading flow (and its advert), then the player takes over.
eng::Step AfterGotoGame() {
  RunState& s = State();
  // One frame goes by before IsBusy is asked, so a flow that turns busy only on its next frame is
  // not taken for a finished one.
  co_await eng::NextFrame();
  co_await eng::WaitUntil([] { return !LoadingView::IsBusy(); });
  // Not busy means that loading is over, not that it worked: a missing game is how a failed load
  // shows here.
  if (!GameMgr::Instance().GetCurrentGame<BeadColorGame>()) {
    const std::string why = GameMgr::Instance().LastError();
    Finish(PlayDriver::kRefusedExitCode,
           "pixolet: --play " + s.picture + " refused: " + (why.empty() ? "the picture did not load" : why));
    co_return;
  }
  // Without autoplay no player is added and a person plays; the run still ends when the finish
  // screen is asked for.
  if (s.autoplay) {
    auto* obj = eng::SceneObject::Create("AutoPlayer");
    s.player = obj->AddComponent<AutoPlayer>();
  }
}

// StartGame only sets the loading going, so a second coroutine follows it to its end.
void StartAndPlay(GameAssetInfoPtr info) {
  StartGame(std::move(info));
  CoroMgr::Instance().StartCoro(AfterGotoGame());
}

eng::Step WalkSteps(GameAssetInfoPtr info);

// The order matters: the pack first, then the scene and the catalogue, then the record. Each
// refusal calls Finish and must co_return, since Finish does not stop this coroutine.
eng::Step RunSteps() {
  RunState& s = State();
  // The bundled pictures and vector assets come with the main pack.
  co_await eng::WaitUntil([] { return GameManager::Instance().ManagersReady() || GameManager::Instance().Failed(); });
  if (GameManager::Instance().Failed()) {
    Finish(3, "pixolet: --play: the main content pack could not be prepared");
    co_return;
  }
  // The scene loads its theme materials from the pack, so it comes after it.
  PlayDriver::BuildScene();
  // Home lists the catalogue, so it is read for picture files too.
  auto& data = DataManager::Instance();
  if (!data.HasCatalogue()) data.LoadLocalConfigIfRemoteFailed(false);
  std::string why;
  GameAssetInfoPtr info = Resolve(s, &why);
  if (!info) {
    Finish(PlayDriver::kRefusedExitCode, "pixolet: --play " + s.picture + " refused: " + why);
    co_return;
  }
  s.record = info;
  // The walk branches off before a bitmap is fetched, since it starts the picture by tapping its
  // cell.
  if (s.walk) {
    if (PlayDriver::IsPictureFile(s.picture)) {
      Finish(PlayDriver::kRefusedExitCode, "pixolet: --walk " + s.picture + " refused: home lists catalogue pictures only");
      co_return;
    }
    CoroMgr::Instance().StartCoro(WalkSteps(info));
    co_return;
  }
  // A vector picture has no bitmap to wait for, so it skips the image cache.
  if (info->MapType() == MapType::svg) {
    StartAndPlay(info);
    co_return;
  }
  if (PlayDriver::IsPictureFile(s.picture)) {
    if (!PrimeFilePicture(*info, &why)) {
      Finish(PlayDriver::kRefusedExitCode, "pixolet: --play " + s.picture + " refused: " + why);
      co_return;
    }
    StartAndPlay(info);
    co_return;
  }
  // A catalogue bitmap: through the image cache, its bundled copy first.
  const std::string url = info->imageURL;
  // The part after the last slash, so pics/cat.png gives cat.png. With no slash find_last_of gives
  // npos, and adding 1 wraps to 0, which keeps the whole text.
  const std::string fileName = url.substr(url.find_last_of('/') + 1);
  // Shared with the callback, which may still run after this coroutine has given up and gone.
  auto arrived = std::make_shared<int>(0);  // 1: texture, -1: none
  AsyncImageDownload::Instance().SetAsyncTexture(
      url, "Main/Texture/AssetIcon/" + fileName,
      [arrived](std::shared_ptr<eng::Texture> texture) { *arrived = texture ? 1 : -1; }, false);
  const double askedAt = eng::Clock::Get().Time();
  // The condition holds a plain pointer: this frame keeps `arrived` alive, and g++ 12
  // may destroy a co_await operand's temporaries twice, which must not free a shared count.
  const int* arrivedFlag = arrived.get();
  co_await eng::WaitUntil([arrivedFlag, askedAt] {
    return *arrivedFlag != 0 || eng::Clock::Get().Time() - askedAt > kImageWaitSeconds;
  });
  // Both a failed load (-1) and one still unanswered after the time limit (0) end here.
  if (*arrived <= 0) {
    Finish(PlayDriver::kRefusedExitCode, "pixolet: --play " + s.picture + " refused: its bitmap is not available");
    co_return;
  }
  StartAndPlay(info);
}


// ---- the walk: home, the cell, the play, the finish, home again ----

// Where an element's centre lies on the screen, when it is shown.
std::optional<glm::vec2> ScreenCentreOf(eng::SceneObject* object) {
  // Missing, hidden and without a canvas all give no value, so callers need one test for whatever
  // cannot be tapped yet.
  if (!object || !object->ActiveInHierarchy()) return std::nullopt;
  auto* rect = object->GetComponent<eng::UiRect>();
  eng::Canvas* canvas = eng::CanvasOf(*object);
  if (!rect || !canvas || !canvas->RootCanvas()) return std::nullopt;
  const auto corners = rect->WorldCorners();
  glm::vec2 a, b;
  // Corners 0 and 2 serve as the ends of a diagonal, whose middle is the centre: (100,200) and
  // (300,260) give (200,230).
  if (!canvas->RootCanvas()->WorldToScreen(corners[0], a) || !canvas->RootCanvas()->WorldToScreen(corners[2], b)) {
    return std::nullopt;
  }
  return (a + b) * 0.5f;
}

// A Down and its Up must carry the same pointer id to belong together, hence the fixed 0. The time
// is unscaled, unlike the waits of the walk, which count game time.
void Pointer(eng::PointerEvent::Phase phase, glm::vec2 at) {
  eng::PointerEvent e;
  e.phase = phase;
  e.pointerId = 0;
  e.fromMouse = true;
  e.button = 1;
  e.position = at;
  e.time = eng::Clock::Get().UnscaledTime();
  eng::Input::Get().OnPointer(e);
}

// A quick still tap over two frames, as a finger gives.
eng::Step TapAt(glm::vec2 at) {
  Pointer(eng::PointerEvent::Phase::Down, at);
  // With Down and Up in the same frame, code that looks at the pointer once a frame could miss the
  // press.
  co_await eng::NextFrame();
  Pointer(eng::PointerEvent::Phase::Up, at);
  co_await eng::NextFrame();
}

HomeItemView* FindCell(eng::SceneObject* root, const std::string& metaId) {
  // The search goes depth first and the first match wins. A hidden branch is skipped whole, so a
  // cell inside it is not found.
  if (!root || !root->ActiveInHierarchy()) return nullptr;
  if (auto* cell = root->GetComponent<HomeItemView>(); cell && cell->GameAsset && cell->GameAsset->metaId == metaId) {
    return cell;
  }
  for (eng::Transform* child : root->GetTransform().Children()) {
    if (HomeItemView* cell = FindCell(&child->Object(), metaId)) return cell;
  }
  return nullptr;
}

std::vector<std::string> StackNames(int distance) {
  std::vector<std::string> names;
  for (const auto& info : WindowManagerV2::Stack(distance)) {
    // An entry without a view is left out, so the names are those of screens that exist.
    if (info && info->View.Get()) names.push_back(info->Name);
  }
  return names;
}

// Home is the only screen; a pop-up over it (the rating prompt) may stand.
bool HomeAlone() {
  // The whole list is compared: home with a second normal screen is not alone, and an empty stack
  // does not count either.
  return StackNames(WindowManagerV2::NormalWindowDistance) == std::vector<std::string>{kHomeView};
}

// Looks at the whole engine, so one endless tween anywhere keeps this false; SettleAWhile
// therefore limits its wait.
bool Settled() {
  return eng::TweenEngine::Get().ActiveTweens() == 0 && eng::TweenEngine::Get().ActiveSequences() == 0;
}

// The drawn frame and the layout of what is on screen, as <dir>/<name>.png and .json.
eng::Step Capture(const char* name) {
  const RunState& s = State();
  // Without a directory the step ends at once, so callers need not test for it. The name is held
  // as a pointer across frames and must outlive the step, as a string literal does.
  if (s.screenshotDir.empty()) co_return;
  co_await eng::EndOfFrame();
  const std::string base = (fs::path(s.screenshotDir) / name).string();
  std::string why;
  // The layout is written even when the renderer draws no pixels. Failures here are only logged:
  // the walk goes on and its exit code does not change.
  if (!eng::WriteLayoutDump(base + ".json", &why)) Log()->error("walk: no layout dump {}: {}", name, why);
  if (!eng::RenderSystem::Get().Backend().DrawsPixels()) {
    Log()->info("no screenshot: the renderer draws no pixels");
  } else if (!eng::RequestScreenshot(base + ".png", &why)) {
    Log()->error("walk: no screenshot {}: {}", name, why);
  }
  // Holds the walk until the next frame, so its next tap does not fall into the frame being
  // captured.
  co_await eng::NextFrame();
}

// The end of a walk step's wait, in game time.
double WalkDeadline() { return eng::Clock::Get().Time() + PlayDriver::kWalkWaitSeconds; }
bool Past(double deadline) { return eng::Clock::Get().Time() > deadline; }

HomeItemView* ShownCell(const std::string& id) {
  return FindCell(WindowManagerV2::GetView(kHomeView, WindowManagerV2::NormalWindowDistance), id);
}
// A cell can be on the screen before its icon has arrived; the walk taps only when both are there.
bool CellReady(const std::string& id) {
  HomeItemView* cell = ShownCell(id);
  return cell && cell->isIconReady && ScreenCentreOf(&cell->Object());
}
// True as soon as loading starts, which is enough to stop the tap loop. GameShown is stricter:
// loading over, a current game and its view.
bool Playing() {
  return LoadingView::IsBusy() || WindowManagerV2::GetView(GameView::kName, WindowManagerV2::NormalWindowDistance);
}
bool GameShown() {
  return !LoadingView::IsBusy() && GameMgr::Instance().GetCurrentGame<BeadColorGame>() &&
         WindowManagerV2::GetView(GameView::kName, WindowManagerV2::NormalWindowDistance);
}
// Looked up afresh on each call, as the finish screen can close between two frames. Null when it
// is not open.
eng::SceneObject* FinishButton(const char* path) {
  eng::SceneObject* finish = WindowManagerV2::GetView("FinishView", WindowManagerV2::NormalWindowDistance);
  return finish ? finish->FindChild(path) : nullptr;
}
eng::SceneObject* NormalButton() { return FinishButton("Buttons/NormalBtn"); }
eng::SceneObject* DoubleButton() { return FinishButton("Buttons/AdBtn"); }
// A replay's finish screen pays nothing: Continue alone leads home.
eng::SceneObject* ContinueButton() { return FinishButton("Buttons/ContinueBtn"); }
bool NormalButtonReady() { return ScreenCentreOf(NormalButton()).has_value(); }
bool ContinueButtonReady() { return ScreenCentreOf(ContinueButton()).has_value(); }
bool AdvertUp() { return eng::ServiceRegistry::Get<IAdsPlayController>().AdvertOnScreen(); }
eng::SceneObject* OkButton() {
  eng::SceneObject* dialog = WindowManagerV2::GetView("OKDialog", WindowManagerV2::PopUpWindowDistance);
  return dialog ? dialog->FindChild("Panel/OKButton") : nullptr;
}
// A finish screen that is gone counts as paid too, since it has nothing left to answer and the
// tapping must stop.
bool FinishPaying() {
  eng::SceneObject* finish = WindowManagerV2::GetView("FinishView", WindowManagerV2::NormalWindowDistance);
  auto* view = finish ? finish->GetComponent<FinishView>() : nullptr;
  return !view || view->isGetReward || view->Leaving();
}

// Lets the moves on screen end, for a while: some (a pulsing hint) never do.
eng::Step SettleAWhile() {
  const double by = eng::Clock::Get().Time() + PlayDriver::kWalkSettleSeconds;
  co_await eng::WaitUntil([by] { return Settled() || Past(by); });
}

// With --screenshot-dir: the first advert card shown over the play screen.
eng::Step CaptureAdvertOverPlay() {
  // This runs beside the walk, which does not wait for it. The test of ended lets it stop when no
  // advert ever comes.
  co_await eng::WaitUntil([] {
    const std::vector<std::string> screens = StackNames(WindowManagerV2::NormalWindowDistance);
    return State().ended || (AdvertUp() && eng::World::Get().Find("AdCard") && !screens.empty() &&
                             screens.back() == GameView::kName);
  });
  if (State().ended) co_return;
  // The card lays itself out on its first frames.
  co_await eng::NextFrame();
  co_await eng::NextFrame();
  eng::Step step = Capture("advert");
  co_await step;
}

// The double reward: its tap, again until an advert, the reward or the
// not-available pop-up answers. False when the pop-up answered (closed here).
eng::Step TapDoubleReward(bool* rewarded) {
  *rewarded = false;
  // Each try taps, then waits up to one game second for an answer. Running out of tries, or a
  // button that is not shown, leaves rewarded false, and the walk goes on to the normal reward.
  for (int tries = 0; tries < PlayDriver::kWalkTapTries; ++tries) {
    const std::optional<glm::vec2> at = ScreenCentreOf(DoubleButton());
    if (!at) co_return;
    const glm::vec2 point = *at;
    {
      eng::Step step = TapAt(point);
      co_await step;
    }
    const double retryAt = eng::Clock::Get().Time() + 1.0;
    co_await eng::WaitUntil([retryAt] { return AdvertUp() || FinishPaying() || OkButton() || Past(retryAt); });
    // An advert on screen is answer enough: the caller then waits for home without tapping the
    // finish screen again.
    if (AdvertUp() || FinishPaying()) {
      *rewarded = true;
      co_return;
    }
    if (OkButton()) break;
  }
  if (!OkButton()) co_return;
  const double by = WalkDeadline();
  // The pop-up can exist before its button has a place on the screen, and the tap needs that
  // place.
  co_await eng::WaitUntil([by] { return ScreenCentreOf(OkButton()).has_value() || Past(by); });
  Log()->info("walk: the double reward is not available; the normal reward instead");
  std::printf("walk: double reward not available (OKDialog)\n");
  for (int tries = 0; tries < PlayDriver::kWalkTapTries && OkButton(); ++tries) {
    const std::optional<glm::vec2> at = ScreenCentreOf(OkButton());
    if (!at) break;
    const glm::vec2 point = *at;
    eng::Step step = TapAt(point);
    co_await step;
    // Gives the pop-up up to 30 frames to close before another tap. While it stands it could take
    // the tap meant for the normal reward.
    for (int i = 0; i < 30 && OkButton(); ++i) co_await eng::NextFrame();
  }
}

eng::Step WalkSteps(GameAssetInfoPtr info) {
  RunState& s = State();
  // Reports a stall through Finish, so the code that calls it must co_return afterwards.
  auto stalled = [](const std::string& what) {
    Finish(PlayDriver::kStalledExitCode, "pixolet: --walk stalled: " + what);
  };
  WindowManagerV2::SetDesignResolution(DesignResolutionFor(eng::RenderSystem::Get().ScreenSize()));
  DataManager::TempGameData.CanBackFromGame = true;
  // Read before home opens and the picture is played, so the last line can show the coins before
  // and after.
  const int coinsBefore = DataManager::Instance().Coins();
  const std::string id = info->metaId;
  s.record = info;
  if (!WindowManagerV2::ShowView(kHomeView, {})) {
    Finish(PlayDriver::kRefusedExitCode, "pixolet: --walk: the home screen does not open");
    co_return;
  }
  co_await eng::NextFrame();
  // Steps are awaited by name: g++ 12 may destroy an awaited temporary step twice.
  if (MainMenuView* home = MainMenuView::Find()) {
    eng::Step scrolling = home->ScrollToItem(id);
    co_await scrolling;
  }
  double by = WalkDeadline();
  // The id is captured by reference, which holds because it lives in this coroutine's frame for
  // the whole wait.
  co_await eng::WaitUntil([&id, by] { return CellReady(id) || Past(by); });
  // A wait can end by its deadline as well as by success, so the condition is asked again; the
  // deadline waits below do the same.
  if (!CellReady(id)) {
    stalled("no shown cell of " + id + " on the home screen");
    co_return;
  }
  {
    eng::Step step = SettleAWhile();
    co_await step;
  }
  // The cell's tap, again while nothing loads (an advert card takes taps first).
  for (int tries = 0; !Playing() && tries < PlayDriver::kWalkTapTries; ++tries) {
    // Looked up again for each try, because the cell can have moved or gone since the last tap.
    HomeItemView* cell = ShownCell(id);
    const std::optional<glm::vec2> at = cell ? ScreenCentreOf(&cell->Object()) : std::nullopt;
    // With no cell to tap the loop just ends; the wait for GameShown below then decides whether
    // the walk has stalled.
    if (!at) break;
    const glm::vec2 point = *at;
    {
      eng::Step step = TapAt(point);
      co_await step;
    }
    for (int i = 0; i < 30 && !Playing(); ++i) co_await eng::NextFrame();
  }
  by = WalkDeadline();
  co_await eng::WaitUntil([by] { return GameShown() || Past(by); });
  if (!GameShown()) {
    stalled("the play screen of " + id + " never opened");
    co_return;
  }
  auto* obj = eng::SceneObject::Create("AutoPlayer");
  // Kept in the shared state, where the frame hook added by Begin looks for a stall.
  s.player = obj->AddComponent<AutoPlayer>();
  if (!s.screenshotDir.empty()) CoroMgr::Instance().StartCoro(CaptureAdvertOverPlay());
  // The autoplayer's own stall check ends the run when the play stops moving.
  co_await eng::WaitUntil([] {
    // The count goes up when the finish screen is asked for, so the view itself is tested too
    // before its buttons are looked for.
    const RunState& st = State();
    return st.ended ||
           (st.finishViews > 0 && WindowManagerV2::GetView("FinishView", WindowManagerV2::NormalWindowDistance));
  });
  if (s.ended) co_return;
  // The play is over: no more strokes over the finish screen.
  if (s.player) eng::Destroy(&s.player->Object());
  // The stall hook tests this, so clearing it keeps the hook from asking a player that is being
  // destroyed.
  s.player = nullptr;
  by = WalkDeadline();
  co_await eng::WaitUntil([by] { return NormalButtonReady() || ContinueButtonReady() || Past(by); });
  // The normal button decides: Continue marks a replay only when the normal one is not shown.
  const bool replay = !NormalButtonReady() && ContinueButtonReady();
  if (!NormalButtonReady() && !replay) {
    stalled("the finish screen's normal or continue button never showed");
    co_return;
  }
  {
    eng::Step step = SettleAWhile();
    co_await step;
  }
  {
    eng::Step step = Capture("finish");
    co_await step;
  }
  bool doubled = false;
  if (replay) {
    Log()->info("walk: a replay of {}: its reward was taken before; Continue instead", id);
    std::printf("walk: replay, no reward (ContinueBtn)\n");
  } else if (s.walkDouble) {
    eng::Step step = TapDoubleReward(&doubled);
    co_await step;
  }
  // The button a player leaves by: the normal reward's, or a replay's Continue.
  eng::SceneObject* (*leave)() = replay ? ContinueButton : NormalButton;
  for (int tries = 0; !doubled && tries < PlayDriver::kWalkTapTries; ++tries) {
    const std::optional<glm::vec2> at = ScreenCentreOf(leave());
    // This is also the way out after a tap that worked, as a button that is gone has no centre.
    if (!at) break;
    const glm::vec2 point = *at;
    {
      eng::Step step = TapAt(point);
      co_await step;
    }
    const double retryAt = eng::Clock::Get().Time() + 1.0;
    co_await eng::WaitUntil([leave, retryAt] { return !leave() || Past(retryAt); });
  }
  by = WalkDeadline();
  co_await eng::WaitUntil([by] { return HomeAlone() || Past(by); });
  if (!HomeAlone()) {
    // The screens and pop-ups still open are named, so the message shows what stood in the way.
    std::string open;
    for (int distance : {WindowManagerV2::NormalWindowDistance, WindowManagerV2::PopUpWindowDistance}) {
      for (const std::string& name : StackNames(distance)) open += " " + name;
    }
    stalled("home never stood alone after the finish; open:" + open);
    co_return;
  }
  {
    eng::Step step = SettleAWhile();
    co_await step;
  }
  {
    eng::Step step = Capture("home");
    co_await step;
  }
  std::string popUps;
  for (const std::string& name : StackNames(WindowManagerV2::PopUpWindowDistance)) popUps += " " + name;
  if (!popUps.empty()) Log()->info("walk: over home:{}", popUps);
  auto& data = DataManager::Instance();
  std::string displayed;
  for (const std::string& level : data.DisplayedLevels()) displayed += (displayed.empty() ? "" : ",") + level;
  std::printf("walk: reward=%d displayed=%s unlockProgress=%d playOvers=%d finishViews=%d\n",
              data.HasGetFinishReward(id) ? 1 : 0, displayed.c_str(), data.UnlockProgress(), s.playOvers,
              s.finishViews);
  // For example walk picture=cat coins=100->150 stack=MainMenuView. The stack is a fixed name
  // because HomeAlone had to hold above.
  Finish(0, "walk picture=" + id + " coins=" + std::to_string(coinsBefore) + "->" + std::to_string(data.Coins()) +
                " stack=" + kHomeView);
}

}  // namespace

void PlayDriver::DefineOptions() {
  auto& o = eng::LaunchOptions::Get();
  o.Define("--play", "PICTURE", "play one picture: a PNG or SVG file, else a catalogue metaId");
  o.Define("--daily", "", "with --play: play it as a daily picture");
  o.Define("--autoplay", "", "with --play: play it to the end with synthetic touches");
  o.Define("--walk", "METAID",
           "from home tap the picture's cell, play it to the end, take the normal reward (a replay: Continue), wait "
           "for home; prints "
           "\"walk picture=<id> coins=<a>-><b> stack=MainMenuView\"");
  o.Define("--walk-reward", "normal|double",
           "with --walk: the finish screen's button to take (double: the rewarded advert first; not available, normal)");
  o.Define("--screenshot-dir", "DIR",
           "with --walk: screenshots and layout dumps of the finish screen, home and the first advert over play");
  o.Define("--bus-trace", "FILE", "write every bus message as one JSON line");
}

bool PlayDriver::Requested() { return eng::LaunchOptions::Get().Has("--play") || eng::LaunchOptions::Get().Has("--walk"); }

// Case does not matter, so CAT.PNG passes. The error_code form does not throw; a folder or a
// missing path gives false, and the text is then taken for a metaId.
bool PlayDriver::IsPictureFile(const std::string& path) {
  const std::string ext = Lower(fs::path(path).extension().string());
  std::error_code ec;
  return (ext == ".png" || ext == ".svg") && fs::is_regular_file(path, ec);
}

// A file art/Cat.PNG gives the metaId Cat, the mapType image and its absolute path as imageURL,
// which PrimeFilePicture uses as the cache key. A vector file gets an empty imageURL, since it
// does not go through that cache.
GameAssetInfoPtr PlayDriver::RecordForFile(const std::string& path) {
  auto info = std::make_shared<GameAssetInfo>();
  info->metaId = fs::path(path).stem().string();
  const bool svg = Lower(fs::path(path).extension().string()) == ".svg";
  info->mapType = svg ? "svg" : "image";
  info->imageURL = svg ? "" : fs::absolute(path).string();
  info->type = "free";
  info->aspectRatio = 0.0f;
  return info;
}

// The catalogue is searched first, then the custom pictures, and the first match wins. A match is
// the shared record itself, so it must be cloned before it is changed.
GameAssetInfoPtr PlayDriver::RecordForMetaId(const std::string& metaId) {
  auto& data = DataManager::Instance();
  for (const auto& info : data.AllGameAssets()) {
    if (info && info->metaId == metaId) return info;
  }
  for (const auto& info : data.AllCustomGameAssets()) {
    if (info && info->metaId == metaId) return info;
  }
  return data.GetInfoByMetaId(metaId);
}

// Checks what can be checked at once and starts the rest. False means that RunSteps was not
// started; a picture that proves unusable later ends the run through Finish instead.
bool PlayDriver::Begin(std::string* error) {
  auto& o = eng::LaunchOptions::Get();
  RunState& s = State();
  s.walk = o.Has("--walk");
  s.picture = s.walk ? o.ValueOr("--walk", "") : o.ValueOr("--play", "");
  s.daily = o.Has("--daily");
  s.autoplay = o.Has("--autoplay") || s.walk;
  s.screenshot = o.ValueOr("--screenshot", "");
  s.screenshotDir = o.ValueOr("--screenshot-dir", "");
  const std::string reward = o.ValueOr("--walk-reward", "normal");
  if (reward != "normal" && reward != "double") {
    if (error) *error = "--walk-reward needs normal or double, not '" + reward + "'";
    return false;
  }
  s.walkDouble = reward == "double";
  if (s.picture.empty()) {
    if (error) *error = s.walk ? "--walk needs a catalogue metaId" : "--play needs a picture";
    return false;
  }
  if (s.walk && o.Has("--play")) {
    if (error) *error = "--walk and --play cannot be used together";
    return false;
  }
  // Made now, so a bad path stops the run before the play and not at its first capture. A folder
  // that exists already is no error.
  if (!s.screenshotDir.empty()) {
    std::error_code made;
    fs::create_directories(s.screenshotDir, made);
    if (made) {
      if (error) *error = "--screenshot-dir " + s.screenshotDir + ": " + made.message();
      return false;
    }
  }
  // A picture file we cannot read whole (a folder, a FIFO, a huge file) is refused
  // now, with its reason, rather than mistaken for a metaId or read for ever.
  const std::string ext = Lower(fs::path(s.picture).extension().string());
  std::error_code ec;
  // A name such as cat.png with no file behind it passes here and is later looked up as a metaId.
  if ((ext == ".png" || ext == ".svg") && fs::exists(s.picture, ec)) {
    uint64_t size = 0;
    std::string why;
    if (!eng::CheckBoundedFile(s.picture, eng::FileCaps::kPicture, size, &why)) {
      if (error) *error = "--play " + s.picture + " refused: " + why;
      return false;
    }
  }
  // Opened before RunSteps starts, so that messages sent during its steps are in the trace.
  if (auto trace = o.Value("--bus-trace")) {
    if (!BusTrace::Open(*trace, error)) return false;
    AddTraceFormatters();
    // Writes are buffered, so a full disk may first show when the trace is closed at quit. An exit
    // code that already tells of a failure is kept.
    eng::FrameHooks::Get().AddQuit([] {
      std::string why;
      if (BusTrace::Close(&why)) return;
      std::fprintf(stderr, "pixolet: %s\n", why.c_str());
      if (eng::Runtime::Get().ExitCode() == 0) eng::Runtime::Get().RequestQuit(kOutputFailedExitCode);
    });
  }
  // Files are read straight from disk; catalogue pictures come the usual way.
  if (IsPictureFile(s.picture)) {
    // Copied into both lambdas, which stay installed after this call has returned.
    const std::string file = s.picture;
    BeadColorGame::SetPictureSources(
        [file](const GameAssetInfo&) -> std::shared_ptr<eng::Texture> {
          auto bytes = ReadFile(file);
          if (!bytes) return nullptr;
          std::string why;
          auto texture = eng::PngCodec::DecodeTexture(std::vector<uint8_t>(bytes->begin(), bytes->end()), &why);
          if (!texture) Log()->error("{} does not decode: {}", file, why);
          return texture;
        },
        [file](const std::string&, const GameAssetInfo&) { return ReadFile(file); });
  }
  eng::MessageBus::Get().Subscribe<bool>("PlayOver", [](bool) {
    RunState& st = State();
    ++st.playOvers;
    if (auto* game = GameMgr::Instance().GetCurrentGame<BeadColorGame>()) {
      // Without a current game the count keeps its last value, which is 0 at first.
      st.beadsAtPlayOver = CountPlacedBeads(*game);
      if (game->IsCustom() && game->Content(0)) {
        Log()->info("daily picture complete at the finish: {}", game->Content(0)->IsCustomComplete());
      }
    }
  });
  // The run ends where the finish screen opens (the window manager reports
  // every show asked for, whether or not the screen's template exists yet).
  static int finishWatch = 0;
  // A second Begin replaces its listener, so one finish is not counted twice.
  if (finishWatch) WindowManagerV2::RemoveShowListener(finishWatch);
  finishWatch = WindowManagerV2::AddShowListener([](const std::string& viewName, int, const ViewParams& params) {
    if (viewName != "FinishView") return;
    Log()->info("open view FinishView {}", PlayViewsStandIn::DescribeParams(params));
    RunState& st = State();
    ++st.finishViews;
    if (st.walk) return;  // the walk goes on home
    if (!st.autoplay) {
      Finish(0, "play: finished " + (st.record ? st.record->metaId : st.picture));
      return;
    }
    Finish(0, "autoplay picture=" + (st.record ? st.record->metaId : st.picture) +
                  " beads=" + std::to_string(st.beadsAtPlayOver) +
                  " frames=" + std::to_string(eng::Clock::Get().FrameCount()));
  });
  // A stalled autoplay ends the run instead of spinning for ever.
  static int stallHook = 0;
  // Added once per process, however often Begin runs; the hook fetches State() on each frame, so
  // it serves a later run too.
  if (!stallHook++) {
    eng::FrameHooks::Get().AddFrameBegin([] {
      RunState& st = State();
      if (st.player && st.player->Stalled()) {
        // A stall that lasts calls this again on each frame, and Finish ignores the repeats.
        Finish(PlayDriver::kStalledExitCode, "pixolet: autoplay stalled: " + st.player->StallReason());
      }
    });
  }
  // Started last, so the listeners above are in place before the first step runs.
  CoroMgr::Instance().StartCoro(RunSteps());
  return true;
}
