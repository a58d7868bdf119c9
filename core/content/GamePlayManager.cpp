/*
 * Keeps one GameRunner per pack name in a static map and answers questions about packs through it.
 * Lookups can add entries: ExsitsGame registers a pack whose store folder is found, and the load,
 * download and loading queries register a non-empty name even without a folder. The map owns the
 * runners, so a pointer handed out is valid until RemoveGame or ClearAllGame drops its entry.
 */
#include "core/content/GamePlayManager.h"

#include <filesystem>

#include "core/config/Env.h"
#include "core/content/AssetUpdateManager.h"
#include "core/content/ContentPath.h"

namespace fs = std::filesystem;

AssetUpdater* GamePlayManager::RunGame(const std::string& gameName, Action call) {
  // The lambda holds copies because it can run after this call has returned. The current name is
  // set first, so call already sees the new pack.
  return AssetUpdateManager::Instance().AddUpdater(gameName, [gameName, call] {
    currentGameName = gameName;
    if (call) call();
  });
}

// Drops the registrations only; unlike RemoveGame it leaves store folders and version entries in
// place.
void GamePlayManager::ClearAllGame() { dicGameRunner.clear(); }

std::vector<GameRunner*> GamePlayManager::GetListGame() {
  std::vector<GameRunner*> list;
  for (auto& [name, runner] : dicGameRunner) list.push_back(runner.get());
  return list;
}

GameRunner* GamePlayManager::Registered(const std::string& gameName) {
  auto it = dicGameRunner.find(gameName);
  return it == dicGameRunner.end() ? nullptr : it->second.get();
}

bool GamePlayManager::ExsitsGame(const std::string& gameName) {
  if (gameName.empty()) return false;
  if (Registered(gameName)) return true;
  std::string folder;
  std::error_code ec;
  if (ContentPath::JoinInside(Env::StorePath(), gameName, folder) && fs::exists(folder, ec)) AddGameRunner(gameName);
  return Registered(gameName) != nullptr;
}

GameRunner* GamePlayManager::AddGameRunner(const std::string& gameName) {
  if (GameRunner* existing = Registered(gameName)) return existing;
  auto runner = std::make_unique<GameRunner>(gameName);
  runner->GetVersion();
  GameRunner* raw = runner.get();
  dicGameRunner.emplace(gameName, std::move(runner));
  return raw;
}

GameRunner* GamePlayManager::GetGameRunner(const std::string& gameName) { return Registered(gameName); }

void GamePlayManager::RemoveGame(const std::string& gameName) {
  auto it = dicGameRunner.find(gameName);
  if (it == dicGameRunner.end()) return;
  // Has to come before the erase, which destroys the runner.
  it->second->UnLoad();
  dicGameRunner.erase(it);
}

void GamePlayManager::LoadGameRunner() {
  std::error_code ec;
  const std::string store = Env::StorePath();
  if (!fs::exists(store, ec)) {
    fs::create_directories(store, ec);
    return;
  }
  for (const auto& entry : fs::directory_iterator(store, ec)) {
    if (entry.is_directory()) AddGameRunner(entry.path().stem().string());
  }
}

namespace {
GameRunner* RunnerFor(const std::string& gameName) {
  if (gameName.empty()) return nullptr;
  // Guarantees a runner for a non-empty name, so a pack that is not in the store can still answer
  // that it needs loading.
  if (!GamePlayManager::ExsitsGame(gameName)) GamePlayManager::AddGameRunner(gameName);
  return GamePlayManager::GetGameRunner(gameName);
}
}  // namespace

bool GamePlayManager::NeedLoadGame(const std::string& gameName) {
  GameRunner* runner = RunnerFor(gameName);
  return runner && runner->NeedLoad();
}

bool GamePlayManager::NeedDownloadGame(const std::string& gameName) {
  GameRunner* runner = RunnerFor(gameName);
  return runner && runner->NeedDownload();
}

bool GamePlayManager::IsGameLoading(const std::string& gameName) {
  GameRunner* runner = RunnerFor(gameName);
  return runner && runner->IsLoading();
}
