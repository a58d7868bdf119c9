#pragma once
// One picture's play events passed to the event logger, until the game's event
// catalogue and the logger events are in place.
#include "gameplay/ports/IPlayAnalytics.h"

class LogPlayAnalytics : public IPlayAnalytics {
 public:
  void ClickReset(const std::string& metaId, int mapSize) override;
  void BeginPainting(const std::string& metaId, int mapSize, const std::optional<std::string>& category) override;
  void Level1FinishBead() override;
  void Level1FinishIron() override;
  void FinishPainting(const std::string& metaId, int mapSize, const std::string& category, float duration) override;
  void DailyModFinish(const std::string& metaId, float duration, float accuracy) override;
  void FinishGame(const std::string& metaId, float duration) override;
  void ClickRestart(const std::string& metaId) override;
  void StartLevel(const std::string& levelId, const std::string& levelType, const std::string& levelSize,
                  const std::string& gameMode) override;
  void ClearLevel(const std::string& levelId, const std::string& levelType, const std::string& levelSize,
                  const std::string& gameMode) override;

  // Play durations travel in whole tens of seconds.
  static std::string DurationText(float seconds);
};
