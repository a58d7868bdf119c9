#pragma once
// The analytics events the board sends: the colour event of the game catalogue
// and the logger's progress event. The application's analytics implement it;
// with none registered the events are dropped.
#include <string>

#include "engine/base/ServiceRegistry.h"

class IBoardAnalytics {
 public:
  virtual ~IBoardAnalytics() = default;
  // Every tile of one colour of the current group is filled; n is the colour index + 1.
  virtual void Level1SetColorN(const std::string& metaId, int n, float totalTime) = 0;
  // A progress mark (0.25, 0.5, 0.75) was passed.
  virtual void LevelProgress(const std::string& levelId, const std::string& levelType, const std::string& levelSize,
                             const std::string& gameMode, float progress) = 0;
};

template <>
struct eng::NullService<IBoardAnalytics> {
  static IBoardAnalytics& Get();
};
