#pragma once
// The analytics events of one picture's play: the game catalogue's events and
// the logger's level events. The application's analytics implement it; until
// then LogPlayAnalytics passes them to the event logger.
#include <optional>
#include <string>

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
  // The logger's level start and clear.
  virtual void StartLevel(const std::string& levelId, const std::string& levelType, const std::string& levelSize,
                          const std::string& gameMode) = 0;
  virtual void ClearLevel(const std::string& levelId, const std::string& levelType, const std::string& levelSize,
                          const std::string& gameMode) = 0;
};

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
