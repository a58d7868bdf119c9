/*
 * Owns the one running picture game and passes the frame, pause and quit callbacks on to it. A new
 * game is created only after the held one has been closed, and a start that fails leaves nothing
 * held.
 */
#include "gameplay/play/GameMgr.h"

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/base/ServiceRegistry.h"
#include "gameplay/data/DataManager.h"
#include "gameplay/play/BeadColorGame.h"
#include "gameplay/play/PlaySceneTools.h"

PIXOLET_REGISTER_COMPONENT(GameMgr, "GameMgr")

namespace {
const BaseGame::Args kPauseSave = {-1, -1, true};
}

void GameMgr::OnSingletonCreated() {
  if (UseLocalConfig) DataManager::Instance().useLocalConfig = true;
}

bool GameMgr::CreateBeanGame(const GameAssetInfoPtr& gameAsset, std::function<void()> callback) {
  Close();
  lastError_.clear();
  PlaySceneTools::Install();
  auto game = BaseGame::Create<BeadColorGame>();
  BeadColorGame* bead = game.get();
  // Held before Start, so a GetCurrentGame lookup during Start already finds it; bead stays valid
  // because the move transfers ownership only.
  game_ = std::move(game);
  bead->Start({gameAsset, std::move(callback)});
  if (bead->Failed()) {
    // Read before reset, which destroys the game that reports it.
    lastError_ = bead->LastError();
    game_.reset();
    return false;
  }
  return true;
}

void GameMgr::Close() {
  if (!game_) return;
  // Dropped only after Close returns: handlers may still run on the stack.
  std::unique_ptr<BaseGame> game = std::move(game_);
  game->Close();
}

void GameMgr::OnUpdate() {
  if (game_) game_->Update();
}

void GameMgr::OnPause(bool paused) {
  if (game_) game_->SaveData(kPauseSave);
}

void GameMgr::OnQuit() {
  if (!game_) return;
  game_->SaveData(kPauseSave);
  // Closed while the bus, the pools and the board scene still stand.
  Close();
}

void GameMgr::OnDestroyed() { Close(); }
