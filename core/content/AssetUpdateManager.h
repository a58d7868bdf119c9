#pragma once
// The registry of pack updaters by pack name, and the holder of the update
// server's last answer. The download path of a pack runs only through
// ContinueHotServer; start-up only ever creates updaters, which unpack.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/content/AssetGameRoot.h"
#include "core/content/AssetUpdater.h"
#include "core/singleton/Singleton.h"

class AssetUpdateManager : public Singleton<AssetUpdateManager> {
 public:
  using Action = std::function<void()>;

  // None for an empty name; the pack's registered updater unchanged (call not
  // attached); else a new, started updater whose completion registers the pack
  // in GamePlayManager and then runs call.
  AssetUpdater* AddUpdater(const std::string& gameName, Action call);
  bool HasUpdater(const std::string& gameName) const;
  AssetUpdater* GetUpdater(const std::string& gameName) const;
  void RemoveUpdater(const std::string& gameName);
  void ContinueUpdate(const std::string& gameName);
  void ContinueHotServer(const std::string& gameName);
  void OptionalUpdate(const std::string& gameName);
  AssetUpdater* Run(Action action) { return AddUpdater("mainshell", std::move(action)); }
  AssetUpdater* RequestEntry(Action action) { return AddUpdater("mainshell", std::move(action)); }
  static void MenuCreate() { Instance(); }
  bool HasUpdaterWork() const { return false; }

  eng::Step RequestGameUpdataInfo();
  eng::Step GetHotUpdateInfo(Action call);
  bool HasHotupdateInfo() const;
  std::string HotupdateGameInfoUrl() const;
  int UpdateType() const { return assetGameRoot ? assetGameRoot->updateType : 0; }
  void Clear();

  bool isOpen = true;
  bool wifiNotice = true;
  int overTime = 10;
  int thresholdSize = 10;  // MiB
  std::string HotServerUrl;
  std::optional<AssetGameRoot> assetGameRoot;
  bool isRequesting = false;

 protected:
  void OnDestroyed() override;

 private:
  std::map<std::string, std::unique_ptr<AssetUpdater>> dicUpdaters;
  std::vector<std::string> order_;  // registration order, for Clear
};
