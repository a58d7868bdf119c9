/*
 * Lets gameplay code report through the IPlayAnalytics port without knowing which back end
 * receives a call. The class has no fields, so its instances are interchangeable; the level counts
 * live in MZoLogger.
 */
#pragma once
// One picture's play analytics: the catalogue's events through the game's
// event catalogue, the level start and clear through the logger events.
#include "gameplay/ports/IPlayAnalytics.h"

class PlayAnalytics : public IPlayAnalytics {
 public:
  void ClickReset(const std::string& metaId, int mapSize) override;
  void BeginPainting(const std::string& metaId, int mapSize, const std::optional<std::string>& category) override;
  void Level1FinishBead() override;
  void Level1FinishIron() override;
  void FinishPainting(const std::string& metaId, int mapSize, const std::string& category, float duration) override;
  void DailyModFinish(const std::string& metaId, float duration, float accuracy) override;
  void FinishGame(const std::string& metaId, float duration) override;
  void ClickRestart(const std::string& metaId) override;
  // The level number is passed on as given, with no range check here.
  void FinishLevelN(int level) override;
  void StartLevel(const std::string& levelId, const std::string& levelType, const std::string& levelSize,
                  const std::string& gameMode) override;
  // Counts as well as reports: each call raises a total kept in the settings store.
  void ClearLevel(const std::string& levelId, const std::string& levelType, const std::string& levelSize,
                  const std::string& gameMode) override;
};
