/*
 * Carries the start of the game from the launch screen to running managers, driven by bus
 * messages. InitGameManager subscribes the handlers; ShowAppLoading resets the content state and
 * puts up the launch screen, StartAppLoading runs the main pack, and the updater's answer leads to
 * DoStart or Fail. DoStart calls the replaceable managers' hook and reports success on the bus.
 * Three flags steer this: m_hasStart allows one start per loading cycle, ready_ marks success, and
 * failed_ is not cleared again, so a failure is final.
 */
#include "app/launch/GameManager.h"

#include <exception>

#include "app/launch/BuiltInPackCopy.h"
#include "app/launch/Splash.h"
#include "core/audio/AudioMgr.h"
#include "core/config/AssetHotDefine.h"
#include "core/config/EventsDefine.h"
#include "core/config/Global.h"
#include "core/content/AssetConfigHandle.h"
#include "core/content/AssetUpdateManager.h"
#include "core/content/GamePlayManager.h"
#include "core/resources/AtlasLoader.h"
#include "core/resources/ResourcesManager.h"
#include "core/resources/SourceCacheManager.h"
#include "core/resources/SourceManager.h"
#include "core/resources/SpriteLoader.h"
#include "core/util/ObjectExtendtions.h"
#include "engine/app/Runtime.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/base/BoundedFile.h"
#include "engine/base/Log.h"
#include "engine/bus/MessageBus.h"
#include "engine/scene/Templates.h"
#include "engine/scene/World.h"
#include "engine/ui/UiRect.h"

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("GameManager");
  return log;
}

// A local static, so the default is in place at first use, whichever of SetManagersInit and
// DoStart comes first.
GameManager::ManagersInit& ManagersInitHook() {
  static GameManager::ManagersInit init = &GameManager::InitManagersDefault;
  return init;
}

// The launch screen from its built-in template; a bare one when it is missing,
// so the game still starts.
eng::SceneObject* MakeSplash(eng::SceneObject* canvas) {
  const std::string file = eng::BuiltinResources::FindFile(GameManager::kSplashTemplate);
  std::string text, why;
  eng::SceneObject* splash = nullptr;
  if (!file.empty() && eng::ReadBoundedFile(file, eng::FileCaps::kDocument, text, &why)) {
    splash = eng::Templates::InstantiateFromText(text, canvas);
  }
  // Reached with no template file, with one that cannot be read, and with text that yields no
  // object.
  if (!splash) {
    Log()->error("no launch screen template {} ({}); a bare launch screen stands in", GameManager::kSplashTemplate,
                 file.empty() ? "not built in" : why);
    splash = eng::SceneObject::Create("Splash", canvas);
    splash->AddComponent<eng::UiRect>();
  }
  // Fail shows its cause through this component, so the launch screen gets one on either path.
  if (!splash->GetComponent<Splash>()) splash->AddComponent<Splash>();
  return splash;
}

}  // namespace

void GameManager::SetManagersInit(ManagersInit init) {
  // An empty function restores the default, so the hook can always be called.
  ManagersInitHook() = init ? std::move(init) : ManagersInit(&GameManager::InitManagersDefault);
}

void GameManager::InitGameManager() {
  // A second call would subscribe the handlers again and start a second copy of the packs.
  if (m_isInit) return;
  m_isInit = true;
  AddListener();
  StartStep(BuiltInPackCopy::Run());
}

void GameManager::AddListener() {
  auto& bus = eng::MessageBus::Get();
  // The updater's other stages need nothing here.
  bus.Subscribe<std::string>(AssetHotDefine::HOTRES_UPDATE_START, [](std::string) {}, this);
  bus.Subscribe<std::string>(AssetHotDefine::UPDATE_COMPLETE, [this](std::string name) { OnComplete(name); }, this);
  bus.Subscribe<std::string>(AssetHotDefine::UNPACK_COMPLETE, [](std::string) {}, this);
  bus.Subscribe<>(AssetHotDefine::DOWNLOAD_NEWCLIENT, [] {}, this);
  bus.Subscribe<>(AssetHotDefine::UPDATE_FAIL, [this] { OnUpdateFail(); }, this);
  bus.Subscribe<>(EventsDefine::ShowAppLoading, [this] { OnShowAppLoading(); }, this);
  bus.Subscribe<>(EventsDefine::StartAppLoading, [this] { OnStartAppLoading(); }, this);
}

// The handlers capture this; dropping them by owner keeps the bus from calling into a destroyed
// manager.
void GameManager::OnDestroyed() { eng::MessageBus::Get().UnsubscribeOwner(this); }

void GameManager::OnShowAppLoading() {
  if (eng::SceneObject* old = m_appLoading.Get()) eng::Destroy(old);
  // Lets DoStart run again in the new cycle; without it a repeated loading would stop at the
  // launch screen.
  m_hasStart = false;
  AssetConfigHandle::Clear();
  GamePlayManager::ClearAllGame();
  // On a first cycle there may be no updaters or caches yet; the null checks here and below let
  // that pass.
  if (auto* updaters = AssetUpdateManager::Existing()) updaters->Clear();
  ResourcesManager::UnloadAll();
  if (auto* caches = SourceCacheManager::Existing()) caches->ReSetSourceCacheManager();
  eng::SceneObject* canvas = eng::World::Get().Find(kCanvasName);
  if (!canvas) Log()->warn("no {} in the scene; the launch screen stands alone", kCanvasName);
  eng::SceneObject* splash = MakeSplash(canvas);
  ObjectExtendtions::ResetTransform(splash);
  if (auto* rect = splash->GetComponent<eng::UiRect>()) rect->SetSizeDelta({0.0f, 0.0f});
  splash->SetName("Splash");
  m_appLoading = eng::Ref<eng::SceneObject>(splash);
}

void GameManager::OnStartAppLoading() {
  tryGetHostTime = maxTry;
  if (tryGetHostTime <= 0) {
    Log()->error("get not get hot update info");
    return;
  }
  Log()->info("preparing the main content pack {}", Global::MainGameName);
  // The outcome arrives as a bus message, UPDATE_COMPLETE for OnComplete or UPDATE_FAIL for
  // OnUpdateFail.
  GamePlayManager::RunGame(Global::MainGameName, nullptr);
}

void GameManager::OnComplete(const std::string& gameName) {
  // Only the main pack starts the game; nothing else is preloaded.
  if (gameName != Global::MainGameName) return;
  Log()->info("UPDATE_COMPLETE {}", gameName);
  DoStart();
}

void GameManager::OnUpdateFail() {
  // The message names no pack, so until the managers are up any failure counts as the main pack's;
  // afterwards it no longer stops the game.
  if (ready_) return;
  Fail("the main content pack " + std::string(Global::MainGameName) + " has no usable copy (UPDATE_FAIL)");
}

void GameManager::DoStart() {
  if (m_hasStart || failed_) return;
  // Set before the hook runs, so a repeated UPDATE_COMPLETE cannot start the managers twice in one
  // cycle.
  m_hasStart = true;
  const std::string error = ManagersInitHook()();
  if (!error.empty()) {
    Fail(error);
    return;
  }
  // Set before the message goes out, so its handlers already see ManagersReady() as true.
  ready_ = true;
  eng::MessageBus::Get().Send(EventsDefine::FinishAppLoading);
}

void GameManager::Fail(const std::string& cause) {
  // The first cause wins: a later one is neither logged nor shown.
  if (failed_) return;
  failed_ = true;
  Log()->critical("the game cannot start: {}", cause);
  // The launch screen may be gone by now; the log line above is written either way.
  if (eng::SceneObject* splash = m_appLoading.Get()) {
    if (auto* screen = splash->GetComponent<Splash>()) screen->ShowFailure(cause);
  }
  if (eng::Runtime::Get().Config().headless) eng::Runtime::Get().RequestQuit(kFailExitCode);
}

std::string GameManager::InitManagersDefault() {
  // Lives as long as the process, so a second loading cycle skips this block and makes no second
  // atlas host. It turns true just after the initialisation returns, so an exception leaves it
  // false.
  static bool sourcesUp = false;
  if (!sourcesUp) {
    try {
      SourceManager::Instance().InitSourceManager();
    } catch (const std::exception& e) {
      return std::string("resource manager not initialised: ") + e.what();
    }
    sourcesUp = true;
    Log()->info("resource manager initialised");
    // Interface images load their sprites from the bundles from now on, and the
    // late-bound sprite atlases are answered from them.
    SpriteLoader::Install();
    auto* atlasHost = eng::SceneObject::Create("AtlasLoader");
    // The block runs once, so a host lost with its scene would not be made again.
    atlasHost->KeepAcrossScenes();
    atlasHost->AddComponent<AtlasLoader>();
  }
  // Checked apart from sourcesUp, so a missing audio manager is created even when the resource
  // layer is already up.
  if (!AudioMgr::Existing()) {
    AudioMgr* audio = AudioMgr::CreateFromTemplate();
    if (!audio) return "AudioMgr could not be created";
    Log()->info("AudioMgr ready ({})", audio->Object().Name());
  }
  return "";
}
