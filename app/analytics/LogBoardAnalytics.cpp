/*
 * Sends the board's two events straight to EventLogger, turning the numbers into text first.
 */
#include <cmath>

#include <fmt/format.h>

#include "core/analytics/EventLogger.h"
#include "app/analytics/LogBoardAnalytics.h"

// Negative times count as zero. 59.9 is sent as "50", where DotEvent sends "5" for the same time.
void LogBoardAnalytics::Level1SetColorN(const std::string& metaId, int n, float totalTime) {
  // Durations travel in whole tens of seconds.
  const int tens = static_cast<int>(std::floor(std::max(0.0f, totalTime) / 10.0f)) * 10;
  EventLogger::Instance().LogEvent("Level1SetColor" + std::to_string(n), "totalTime", std::to_string(tens));
}

void LogBoardAnalytics::LevelProgress(const std::string& levelId, const std::string& levelType,
                                      const std::string& levelSize, const std::string& gameMode, float progress) {
  EventParams params = {{"progress", fmt::format("{}", progress)},
                        {"level_id", levelId},
                        {"level_type", levelType},
                        {"level_size", levelSize},
                        {"game_mode", gameMode}};
  // The map is a local lent for this call, so a receiver must copy whatever it wants to keep.
  EventLogger::Instance().LogEvent("level_progress", &params);
}
