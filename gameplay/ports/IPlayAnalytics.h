#pragma once
// The analytics events of one picture's play: the game catalogue's events and
// the logger's level events. The application's analytics implement it; with
// none registered the events are dropped.
#include <optional>
#include <string>

#include "engine/base/ServiceRegistry.h"

class IPlayAnalytics {
 public:
  virtual ~IPlayAnalytics() = default;
  virtual void ClickReset(const std::string& metaId, int mapSize) = 0;
  virtual void BeginPainting(const std::string& metaId, int mapSize, const std::optional<std::string>& category) = 0;
  virtual void Level1FinishBead() = 0;
  virtual void Level1FinishIron() = 0;
  virtual void FinishPainting(const std::string& metaId, int mapSize, const std::string& category, float duration) = 0;
  virtual void DailyModFinish(const std::string& metaId, float duration, float accuracy) = 0;
  virtual void FinishGame(const std::string& metaId, float duration) = 0;
  virtual void ClickRestart(const std::string& metaId) = 0;
  // A finished picture joined the finished list, now level pictures long.
  virtual void FinishLevelN(int level) = 0;
  // The logger's level start and clear.
  virtual void StartLevel(const std::string& levelId, const std::string& levelType, const std::string& levelSize,
                          const std::string& gameMode) = 0;
  virtual void ClearLevel(const std::string& levelId, const std::string& levelType, const std::string& levelSize,
                          const std::string& gameMode) = 0;
};

template <>
struct eng::NullService<IPlayAnalytics> {
  static IPlayAnalytics& Get();
};
