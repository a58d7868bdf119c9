#pragma once
// The board's analytics: its colour event through the game's event catalogue,
// its progress marks through the logger events.
#include "gameplay/ports/IBoardAnalytics.h"

class BoardAnalytics : public IBoardAnalytics {
 public:
  void Level1SetColorN(const std::string& metaId, int n, float totalTime) override;
  void LevelProgress(const std::string& levelId, const std::string& levelType, const std::string& levelSize,
                     const std::string& gameMode, float progress) override;
};
