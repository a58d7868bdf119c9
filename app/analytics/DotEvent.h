#pragma once
// The game's analytics events: one operation per event, which shapes its name
// and text parameters and hands them to the event logger. Numbers go as their
// decimal text, booleans as "True"/"False", play time in whole tens of seconds,
// the same under any locale. Callers decide when an event happens.
#include <string>

#include "core/ports/IEventLogger.h"

class DotEvent {
 public:
  enum class Result { success = 0, failure = 1 };
  enum class Reason {
    BeginPainting = 0,
    FinishPainting = 1,
    BackHome = 2,
    UnlockTrigger = 3,
    UnlockBackground = 4,
    UnlockDominoSkin = 5,
    AddCoins = 6,
    UnlockPicture = 7
  };

  // Follows the first picture a colour was ever finished on; none sends nothing.
  static void Level1SetColorN(const EventText& metaId, int n, float totalTime);
  static void UnlockItemChooseLevelN(int level, bool skip);
  static void UnlockTweezersChoose(bool skip);
  static void UnlockIronChoose(bool skip);
  static void UnlockThemeChoose(bool skip);
  static void UnlockBoxChoose(bool skip);
  static void FinishGame(const std::string& metaID, float totalTime);
  static void DailyModFinish(const std::string& metaID, float totalTime, float complete);
  // categoryID goes as given; none goes as "".
  static void FinishPainting(const std::string& metaID, int mapSize, const EventText& categoryID, float totalTime);
  // categoryID none or empty goes as "Temp".
  static void BeginPainting(const std::string& metaID, int mapSize, const EventText& categoryID);
  static void ClickTips(const std::string& metaID);
  static void ClickBack(const std::string& metaID, float totalTime, const std::string& progress);
  static void ReplayBack(const std::string& metaID, float totalTime);
  static void BackHome(const std::string& metaID);
  static void ReplayGame(const std::string& metaID);
  static void RecordFPS(int FPS);
  static void ClickRestart(const std::string& metaID);
  static void ClickReset(const std::string& metaID, int mapSize);
  static void StartWatchVideo(const std::string& reason, bool is_reward);
  static void FinishWatchVideo(const std::string& reason, bool is_reward);
  static void StartIntVideo(const std::string& reason);
  static void FinishIntVideo(const std::string& reason);
  static void StarRewardVideo(const std::string& reason);
  static void FinishRewardVideo(const std::string& reason);
  static void FirstLaunchUserState(bool hasAFStatus, bool isAdUser, bool hasConfig, bool isRelease, float waitTime);
  static void ReceiveAFCallback(const std::string& media_source, const std::string& campaign_id,
                                const std::string& site_id, const std::string& af_status, float time);
  static void ReceiveAppConfig(float time, Result status, const std::string& message);
  static void ClickReplay(const std::string& metaID, int triggerID);
  static void FinishChooseTrigger(int triggerID, float angle);
  static void PushAgain(const std::string& metaID);
  static void ClickBack(const std::string& metaID, int mapSize, const std::string& categoryID, int backgroundID,
                        float totalTime);

  static void StartGame();
  static void DailyModStart();
  static void DailyGuideStepN(int step);
  static void EnterDaily();
  static void DailyClickDelete();
  static void DailyClickTips();
  static void EnterShop();
  static void UnlockTweezers();
  static void UnlockIron();
  static void UnlockTheme();
  static void UnlockBox();
  // Every level up to 20, every tenth to 100, every twentieth above.
  static void FinishLevelN(int Level);
  // Each at most once per installation.
  static void Level1FinishBead();
  static void Level1FinishIron();
  static void IntVideoNotReady();
  static void RewardVideoNotReady();
  static void ClickSkinIcon();
  static void ClickShopTab();
  static void ShowIDFARequest2();
  static void IDFARequest2GoSetting();
  static void AllowIDFA1();
  static void AllowIDFA2();

  static std::string EnumName(Result result);

 private:
  // Seconds as whole tens, truncated toward zero: 59.9 gives "5"; a time that
  // is not finite or does not fit an int gives "0".
  static std::string parseTime(float totalTime);
};
