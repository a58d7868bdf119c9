/*
 * Keeps one updater per pack name and forwards control calls to it, ignoring names it does not
 * know. Adding an updater also starts it, because its constructor begins the work. Apart from
 * that, it fetches the update server's answer, which updaters consult to decide whether a new
 * client is needed, and loads the CDN documents. The updater map and the order list must change
 * together, and an updater is stopped before it is released.
 */
#include "core/content/AssetUpdateManager.h"

#include <algorithm>

#include "core/config/AssetHotDefine.h"
#include "core/config/DescDefine.h"
#include "core/config/Env.h"
#include "core/config/Global.h"
#include "core/content/AssetConfigHandle.h"
#include "core/content/GamePlayManager.h"
#include "core/settings/LocalSetting.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/bus/MessageBus.h"
#include "engine/json/JsonBinding.h"
#include "engine/net/WebRequest.h"
#include "engine/scene/ComponentRegistry.h"

PIXOLET_REGISTER_COMPONENT(AssetUpdateManager, "AssetUpdateManager")

namespace {
eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("AssetUpdateManager");
  return log;
}
}  // namespace

AssetUpdater* AssetUpdateManager::AddUpdater(const std::string& gameName, Action call) {
  if (gameName.empty()) return nullptr;
  if (AssetUpdater* existing = GetUpdater(gameName)) return existing;
  // Name and callback are captured by value because completion can come many frames after this
  // call has returned. The pack is registered before the callback runs, so the callback may rely
  // on it.
  auto updater = std::make_unique<AssetUpdater>(gameName, [gameName, call] {
    GamePlayManager::AddGameRunner(gameName);
    if (call) call();
  });
  // A completion that ran during construction may have registered the pack already.
  auto [it, inserted] = dicUpdaters.emplace(gameName, std::move(updater));
  // If the name was taken meanwhile, the first updater stays, the new one is destroyed, and the
  // order list must not gain a second entry.
  if (inserted) order_.push_back(gameName);
  return it->second.get();
}

bool AssetUpdateManager::HasUpdater(const std::string& gameName) const { return dicUpdaters.count(gameName) != 0; }

AssetUpdater* AssetUpdateManager::GetUpdater(const std::string& gameName) const {
  auto it = dicUpdaters.find(gameName);
  return it == dicUpdaters.end() ? nullptr : it->second.get();
}

void AssetUpdateManager::RemoveUpdater(const std::string& gameName) {
  auto it = dicUpdaters.find(gameName);
  if (it == dicUpdaters.end()) return;
  // Erasing destroys the updater, so pointers obtained from AddUpdater or GetUpdater for this pack
  // are invalid afterwards.
  if (it->second) it->second->Stop();
  dicUpdaters.erase(it);
  order_.erase(std::remove(order_.begin(), order_.end(), gameName), order_.end());
}

void AssetUpdateManager::ContinueUpdate(const std::string& gameName) {
  if (auto* u = GetUpdater(gameName)) u->Continue();
}

void AssetUpdateManager::ContinueHotServer(const std::string& gameName) {
  if (auto* u = GetUpdater(gameName)) u->Update();
}

void AssetUpdateManager::OptionalUpdate(const std::string& gameName) {
  if (auto* u = GetUpdater(gameName)) u->OptionalUpdate();
}

// The reads run one after the other and report no failure, so the callback runs even if both
// failed. Use HasHotupdateInfo to learn whether the documents are there.
eng::Step AssetUpdateManager::GetHotUpdateInfo(Action call) {
  Log()->info("GetHotUpdateInfo start: {}", eng::Clock::Get().UnscaledTime());
  co_await AssetConfigHandle::ReadRemoteVersion(nullptr);
  co_await AssetConfigHandle::ReadRemoteFileList(nullptr);
  Log()->info("GetHotUpdateInfo end: {}", eng::Clock::Get().UnscaledTime());
  if (call) call();
}

bool AssetUpdateManager::HasHotupdateInfo() const {
  return assetGameRoot.has_value() && AssetConfigHandle::RemoteVersion.has_value() &&
         AssetConfigHandle::RemoteFileRoot.has_value();
}

std::string AssetUpdateManager::HotupdateGameInfoUrl() const {
  // Joined as plain text: the base comes from outside and may hold anything.
  std::string url = Env::UpdataVersionUrl() + Env::GetPlatformName() + Global::AssetUpdateVesionName;
  Log()->info("hotUrl:{}", url);
  return url;
}

eng::Step AssetUpdateManager::RequestGameUpdataInfo() {
  if (assetGameRoot || isRequesting) co_return;
  eng::MessageBus::Get().Send<std::string>(AssetHotDefine::CHECK_HOTSERVER, "");
  // Stores the configured CDN base before asking, so a failed request still leaves a usable
  // setting; only an answer with result 0 replaces it.
  LocalSetting::SetString(Global::APP_KEY_HOTSERVERURL, Env::RemoteAssetsUrl());
  if (Global::IS_EDITOR) co_return;
  co_await AssetConfigHandle::ReadAPPVersion(nullptr);
  auto request = eng::WebRequest::Get(HotupdateGameInfoUrl(), Global::NET_TIME_OUT);
  co_await eng::WaitFor(request);
  if (request->IsNetworkError() || request->IsHttpError()) {
    Log()->warn("未能请求到的游戏信息:{} code:{}", request->Error(), request->ResponseCode());
    isRequesting = false;
    eng::MessageBus::Get().Send<std::string>(AssetHotDefine::UPDATE_MESSAGE, DescDefine::hotServerFail);
    co_return;
  }
  Log()->info("{}", eng::LogPreview(request->Text()));
  AssetGameRoot answer;
  std::string error;
  if (!eng::json::FromJson(request->Text(), answer, &error)) {
    assetGameRoot.reset();
    Log()->error("the update server's answer is not readable: {}", error);
    co_return;
  }
  if (answer.result == 0) {
    assetGameRoot = answer;
    LocalSetting::SetString(Global::APP_KEY_HOTSERVERURL, answer.cdnUrl);
    Env::SetAPPDownloadUrl(answer.appUrl);
  } else {
    assetGameRoot.reset();
  }
  isRequesting = false;
}

void AssetUpdateManager::Clear() {
  // Works on a copy because RemoveUpdater edits the order list. Packs added as a, b, c are removed
  // as c, b, a.
  std::vector<std::string> names = order_;
  for (auto it = names.rbegin(); it != names.rend(); ++it) RemoveUpdater(*it);
  assetGameRoot.reset();
  isRequesting = false;
}

void AssetUpdateManager::OnDestroyed() {
  // Stops every updater before destroying the first, so none is still working while the others go
  // away.
  for (auto& [name, updater] : dicUpdaters) {
    if (updater) updater->Stop();
  }
  dicUpdaters.clear();
  order_.clear();
}
