#pragma once
// The registry of known content packs, one GameRunner each, and the entry that
// runs a pack's updater. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/content/GameRunner.h"

class AssetUpdater;

class GamePlayManager {
 public:
  using Action = std::function<void()>;

  // Runs the pack's updater; when it finishes the pack is registered, becomes
  // CurrentGameName and call runs. A pack that already has an updater keeps it
  // and call is not attached.
  static AssetUpdater* RunGame(const std::string& gameName, Action call);
  static void ClearAllGame();
  static std::vector<GameRunner*> GetListGame();
  static bool ExsitsGame(const std::string& gameName);
  static GameRunner* AddGameRunner(const std::string& gameName);
  static GameRunner* GetGameRunner(const std::string& gameName);
  static void RemoveGame(const std::string& gameName);
  static void LoadGameRunner();
  static bool NeedLoadGame(const std::string& gameName);
  static bool NeedDownloadGame(const std::string& gameName);
  static bool IsGameLoading(const std::string& gameName);

  static const std::string& CurrentGameName() { return currentGameName; }

 private:
  static GameRunner* Registered(const std::string& gameName);
  static inline std::map<std::string, std::unique_ptr<GameRunner>> dicGameRunner;
  static inline std::string currentGameName = "mainshell";
};
