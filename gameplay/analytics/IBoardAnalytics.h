#pragma once
// The analytics events the board sends: the colour event of the game catalogue
// and the logger's progress event. LogBoardAnalytics passes them to the event
// logger until the catalogue and the logger are in place.
#include <string>

class IBoardAnalytics {
 public:
  virtual ~IBoardAnalytics() = default;
  // Every tile of one colour of the current group is filled; n is the colour index + 1.
  virtual void Level1SetColorN(const std::string& metaId, int n, float totalTime) = 0;
  // A progress mark (0.25, 0.5, 0.75) was passed.
  virtual void LevelProgress(const std::string& levelId, const std::string& levelType, const std::string& levelSize,
                             const std::string& gameMode, float progress) = 0;
};

class LogBoardAnalytics : public IBoardAnalytics {
 public:
  void Level1SetColorN(const std::string& metaId, int n, float totalTime) override;
  void LevelProgress(const std::string& levelId, const std::string& levelType, const std::string& levelSize,
                     const std::string& gameMode, float progress) override;
};
