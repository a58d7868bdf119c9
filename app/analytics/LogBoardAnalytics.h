#pragma once
// The board's analytics events passed to the event logger, until the game's
// event catalogue and the logger events are in place.
#include "gameplay/ports/IBoardAnalytics.h"

class LogBoardAnalytics : public IBoardAnalytics {
 public:
  void Level1SetColorN(const std::string& metaId, int n, float totalTime) override;
  void LevelProgress(const std::string& levelId, const std::string& levelType, const std::string& levelSize,
                     const std::string& gameMode, float progress) override;
};
