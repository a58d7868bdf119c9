#pragma once
// The picture catalogue and the player's data. The catalogue is downloaded at
// launch, cached as text and bound into the views the screens show (the day's
// order, per-category lists, daily pictures); the player data (coins, props,
// rewards, progress, advert unlocks) is read lazily and written at once; the
// run record of the picture being played is kept here too. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/config/CommonEnum.h"
#include "core/singleton/Singleton.h"
#include "engine/step/Step.h"
#include "gameplay/data/EProp.h"
#include "gameplay/data/GameAssetInfo.h"
#include "gameplay/data/PlayRunData.h"
#include "gameplay/data/RemoteGameAssetsDic.h"
#include "gameplay/data/TempData.h"
#include "gameplay/data/UnlockAssetInfo.h"

struct AssetUpdaterDownloadInfo;

class DataManager : public Singleton<DataManager> {
 public:
  // ---- catalogue ----
  static constexpr const char* kLastDay = "lastDay";
  static constexpr const char* kAllOrder = "AllOrder";
  static constexpr const char* kFistLaunchTime = "FistLaunchTime";
  static constexpr const char* kLastLaunchTime = "LastLaunchTime";
  static constexpr const char* kShowGuide = "ShowGuide";
  // New pictures fill the front; then at most this many unfinished ones.
  static constexpr size_t kUnfinishedInFront = 20;

  bool useLocalConfig = false;
  std::vector<std::pair<std::string, std::vector<GameAssetInfoPtr>>> PreparedGameAssets;

  // Once per process: starts the catalogue and unlock-ladder downloads.
  void InitDataManager();
  void GetRemoteAssetsList();
  void GetRemoteUnlockAssetInfo();
  eng::Step GetRemoteConfig(std::string configName, std::function<void(const std::string&)> successCallback,
                            std::function<void()> failCallback);
  // Fills what the downloads did not from the cache or the built-in copies.
  void LoadLocalConfigIfRemoteFailed(bool isLoginSuccess);
  void LoadGameAssets();
  void LoadUnlockInfo();
  void BindModel();
  int64_t GetInstallDays() const;
  std::vector<std::string> getAllOrder() const;
  void saveALLOrder(const std::vector<std::string>& allMetaIds);
  GameAssetInfoPtr getNextGameAsset();
  void saveCustomDate(const std::string& customId, const std::string& metaId);
  GameAssetInfoPtr GetNextGame();
  GameAssetInfoPtr GetNextFreeGame();
  GameAssetInfoPtr GetInfoByMetaId(const std::string& metaId) const;
  std::vector<GameAssetInfoPtr> DisplayedLevelInfos();
  static GAME_TYPE GetEnumGameType(const std::string& type);
  const AssetUpdaterDownloadInfo* CheckIsDownLoading(const std::string& gameName) const;
  const std::map<std::string, std::string>& I18nStrings();

  bool IsInit() const { return m_IsInit; }
  bool HasCatalogue() const { return m_GameAssetsJsonData.has_value(); }
  bool HasUnlockList() const { return m_UnlockAssetList.has_value(); }
  // Downloads started and not yet ended (start-up waits on it).
  int PendingDownloads() const { return pendingDownloads; }
  const std::vector<std::pair<std::string, std::vector<GameAssetInfoPtr>>>& GameAssets() const {
    return m_GameAssets;
  }
  const std::map<std::string, std::vector<GameAssetInfoPtr>>& GameAssetsDic() const { return m_GameAssetsDic; }
  const std::vector<std::string>& CategoryNames() const { return m_CategoryNames; }
  const std::vector<GameAssetInfoPtr>& AllGameAssets() const { return m_AllGameAssets; }
  const std::vector<GameAssetInfoPtr>& AllCustomGameAssets() const { return m_AllCustomGameAssets; }
  const std::vector<UnlockAssetInfo>& UnlockAssetInfos() const;
  // Replaces the ladder in force (tests and developer tools).
  void SetUnlockAssetInfos(std::vector<UnlockAssetInfo> steps);

  // ---- player data ----
  int Coins();
  void SetCoins(int value);
  bool CheckCoins(int cost);

  std::vector<int> GetDefaultIdList(EProp kind);
  std::vector<int> GetUnlockIdList(EProp kind);
  bool IsPropUnlock(EProp kind, int id);
  void UnlockProp(EProp kind, int id);
  int GetCurrentUsedPropId(EProp kind);
  void SetCurrentUsedPropId(EProp kind, int value);
  int CurrentTweezerId() { return CurrentPropId(EProp::Tweezer); }
  int CurrentFlatironId() { return CurrentPropId(EProp::Flatiron); }
  int CurrentThemeId() { return CurrentPropId(EProp::Theme); }
  int CurrentBoxId() { return CurrentPropId(EProp::Box); }
  void SetCurrentTweezerId(int value) { SetCurrentPropId(EProp::Tweezer, value); }
  void SetCurrentFlatironId(int value) { SetCurrentPropId(EProp::Flatiron, value); }
  void SetCurrentThemeId(int value) { SetCurrentPropId(EProp::Theme, value); }
  void SetCurrentBoxId(int value) { SetCurrentPropId(EProp::Box, value); }
  std::vector<int> GetCommonList(EProp kind);
  bool IsUnlockAll(EProp kind);
  int UnlockRandom(EProp kind);
  bool isExistLastUsedProp(EProp kind) const;
  void IgnoreProp(EProp kind, int id);
  bool IsIgnoreProp(EProp kind, int id) const;
  bool IsPropNeedAd(const std::string& unlockType, EProp kind, int id);
  std::vector<int> Default_unlocked_tweezer() { return GetDefaultIdList(EProp::Tweezer); }
  std::vector<int> Default_unlocked_flatiron() { return GetDefaultIdList(EProp::Flatiron); }
  std::vector<int> Default_unlocked_theme() { return GetDefaultIdList(EProp::Theme); }
  std::vector<int> Default_unlocked_box() { return GetDefaultIdList(EProp::Box); }

  bool HasGetFinishReward(const std::string& id) const;
  void SetFinishReward(const std::string& id, bool value);
  bool HasGetFinishUnlockReward(const std::string& metaId) const;
  void SetFinishUnlockReward(const std::string& metaId, bool value);
  int UnlockProgress() const;
  void SetUnlockProgress(int value);
  const std::vector<std::string>& DisplayedLevels();
  void SetDisplayedLevels(std::vector<std::string> levels);
  void UnlockLevel(const std::string& metaId);
  bool isShowGesture() const;
  void saveShowGesture();
  bool IsFinishFirstPic() const;
  void SetFinishFirstPic();
  // metaId + "finished": the picture has been finished before. Saved at once, so
  // a kill right after a finish (or a restart, which clears it) keeps it.
  bool IsGameFinished(const std::string& metaId) const;
  void SetGameFinished(const std::string& metaId, bool finished = true);

  void AdUnlockGamePlay(const std::string& id);
  bool IsGamePlayAdUnlock(const std::string& id) const;
  bool IsGamePlayNeedAd(const std::string& type, const std::string& id) const;

  // Comma-separated decimal ids; bad pieces are skipped, and an empty result falls
  // back to fallbackText (a switch's default), parsed the same way.
  static std::vector<int> ParseIdList(const std::string& text, const std::string& fallbackText,
                                      const std::string& what);

  // ---- the run record (values of the picture being played) ----
  // The one record in use: the process's, or the one a test or tool stood in.
  static PlayRunData& Run() { return eng::ServiceRegistry::Get<PlayRunData>(); }
  int CurrentMapSize() const { return Run().CurrentMapSize; }
  float startPaintTime() const { return Run().startPaintTime; }
  float lastPaintAdTime() const { return Run().lastPaintAdTime; }
  int showIntervalAd() const { return Run().showIntervalAd; }
  const std::string& currentMetaId() const { return Run().currentMetaId; }

  static inline TempData TempGameData;

  // Opens the pop-up "OKDialog" with text (through the screens' port), logs it
  // as an error and hands it to OKDialogHandler when one watches.
  static inline std::function<void(const std::string&)> OKDialogHandler;
  static void ShowOKDialog(const std::string& text);

 private:
  int CurrentPropId(EProp kind);
  void SetCurrentPropId(EProp kind, int value);
  void BindLockedAsset();
  void OnCatalogueText(const std::string& text);
  void OnUnlockText(const std::string& text);
  static std::optional<RemoteGameAssetsDic> ParseCatalogue(const std::string& text, const std::string& source);
  static std::optional<UnlockAssetList> ParseUnlockList(const std::string& text, const std::string& source);

  bool m_IsInit = false;
  int pendingDownloads = 0;
  std::optional<RemoteGameAssetsDic> m_GameAssetsJsonData;
  std::optional<UnlockAssetList> m_UnlockAssetList;
  std::vector<std::pair<std::string, std::vector<GameAssetInfoPtr>>> m_GameAssets;
  std::map<std::string, std::vector<GameAssetInfoPtr>> m_GameAssetsDic;
  std::vector<std::string> m_CategoryNames;
  std::vector<GameAssetInfoPtr> m_AllGameAssets;
  std::vector<GameAssetInfoPtr> m_AllCustomGameAssets;
  std::optional<std::map<std::string, std::string>> m_I18nStrings;

  std::optional<int> m_Coins;
  // The unlocked ids of a kind, read from the settings on first use.
  const std::vector<int>& UnlockIds(EProp kind);
  std::map<EProp, std::vector<int>> m_UnlockIdListInfo;
  std::map<EProp, int> m_CurrentPropUsedInfo;
  std::map<EProp, std::vector<int>> m_common_res_dic;
  bool lockedAssetBound = false;
  std::vector<int> default_unlocked_tweezer, default_unlocked_flatiron, default_unlocked_theme, default_unlocked_box;
  std::optional<std::vector<std::string>> m_DisplayedLevels;
};
