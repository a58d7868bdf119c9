/*
 * Asks for the main content pack and turns the answer from the message bus into a completed or
 * failed state. Begin subscribes to both messages before RunGame, so an answer sent during that
 * call is not missed. Success goes on to ResourceStartup, while failure is logged and ends a
 * headless run with an exit code. Reset drops the subscriptions and clears the flags, so Begin can
 * run again.
 */
#include "app/startup/MainPackStartup.h"

#include "core/config/AssetHotDefine.h"
#include "core/config/Global.h"
#include "core/content/GamePlayManager.h"
#include "app/startup/ResourceStartup.h"
#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/bus/MessageBus.h"

namespace {
eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("MainPackStartup");
  return log;
}
// Only its address is used, as the key that lets Reset remove both subscriptions together.
int g_owner;  // subscription owner
}  // namespace

void MainPackStartup::Begin() {
  if (begun_) return;
  begun_ = true;
  auto& bus = eng::MessageBus::Get();
  bus.Subscribe<std::string>(AssetHotDefine::UPDATE_COMPLETE, [](std::string name) { OnComplete(name); }, &g_owner);
  bus.Subscribe<>(AssetHotDefine::UPDATE_FAIL, [] { OnFail(); }, &g_owner);
  Log()->info("preparing the main content pack {}", Global::MainGameName);
  GamePlayManager::RunGame(Global::MainGameName, nullptr);
}

void MainPackStartup::OnComplete(const std::string& gameName) {
  // Completion of another pack is ignored, and a repeat for the main pack must not run
  // AfterMainPack twice. An earlier failure doesn't block a later success, as failed_ is not
  // tested.
  if (gameName != Global::MainGameName || completed_) return;
  completed_ = true;
  Log()->info("UPDATE_COMPLETE {}", gameName);
  // The pack is in the store now: the resource manager, then the audio manager.
  ResourceStartup::AfterMainPack();
}

void MainPackStartup::OnFail() {
  // The failure handler gets no pack name, so once the main pack is ready a failure message is
  // ignored.
  if (completed_ || failed_) return;
  failed_ = true;
  Log()->critical("UPDATE_FAIL: the main content pack {} has no usable copy; the game cannot start",
                  Global::MainGameName);
  if (eng::Runtime::Get().Config().headless) eng::Runtime::Get().RequestQuit(kFailExitCode);
}

void MainPackStartup::Reset() {
  eng::MessageBus::Get().UnsubscribeOwner(&g_owner);
  begun_ = completed_ = failed_ = false;
}
