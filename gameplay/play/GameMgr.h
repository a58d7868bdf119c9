#pragma once
// Holds the one picture game that runs at a time; every other component reaches
// the running game through it.
#include <functional>
#include <memory>

#include "core/singleton/Singleton.h"
#include "gameplay/data/GameAssetInfo.h"
#include "gameplay/play/BaseGame.h"
#include "gameplay/play/GameType.h"

class GameMgr : public Singleton<GameMgr> {
 public:
  bool UseLocalConfig = false;

  // Closes a held game, then creates and starts the bead game; false (nothing
  // held) when the picture is refused.
  bool CreateBeanGame(const GameAssetInfoPtr& gameAsset, std::function<void()> callback);
  void Close();
  BaseGame* GetCurrentGame() const { return game_.get(); }
  template <class T>
  T* GetCurrentGame() const {
    return dynamic_cast<T*>(game_.get());
  }
  GameType GetCurrentGameType() const { return game_ ? game_->Type() : GameType::BeadColorGame; }
  // Why the last CreateBeanGame was refused.
  const std::string& LastError() const { return lastError_; }

 protected:
  void OnSingletonCreated() override;
  void OnUpdate() override;
  void OnPause(bool paused) override;
  void OnFocus(bool focused) override {}
  void OnQuit() override;
  void OnDestroyed() override;

 private:
  std::unique_ptr<BaseGame> game_;
  std::string lastError_;
};
