#pragma once
// The base of a picture game held by GameMgr. Construction is two-step: build
// the object, then Init() (GameMgr does both through Create), so a derived
// game's Init runs with the whole object in place and its subscriptions stand.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/play/GameType.h"

namespace eng {
class TextAsset;
}

class BaseGame {
 public:
  using Args = std::vector<std::any>;

  explicit BaseGame(GameType gameType) : gameType_(gameType) {}
  virtual ~BaseGame() = default;
  BaseGame(const BaseGame&) = delete;
  BaseGame& operator=(const BaseGame&) = delete;

  // Builds a T and runs its Init.
  template <class T, class... A>
  static std::unique_ptr<T> Create(A&&... args) {
    auto game = std::make_unique<T>(std::forward<A>(args)...);
    game->Init();
    return game;
  }

  GameType Type() const { return gameType_; }

  virtual void Init();
  virtual void Start(const Args& data) {}
  virtual void Update() {}
  // Releases the data asset at dataBytesPath, if any.
  virtual void Close();
  virtual void Restart() {}
  virtual void SaveData(const Args& data) {}
  virtual void LoadData(const Args& data) {}
  virtual std::shared_ptr<eng::TextAsset> LoadDataBytes() { return nullptr; }

 protected:
  std::string dataBytesPath;

 private:
  GameType gameType_;
};
