/*
 * Splits the board's events by destination: the colour event goes to DotEvent, which may hold it
 * back, and the progress mark goes to MZoLogger, both with their arguments unchanged.
 */
#include "app/analytics/BoardAnalytics.h"

#include "app/analytics/DotEvent.h"
#include "app/analytics/MZoLogger.h"

void BoardAnalytics::Level1SetColorN(const std::string& metaId, int n, float totalTime) {
  DotEvent::Level1SetColorN(metaId, n, totalTime);
}

void BoardAnalytics::LevelProgress(const std::string& levelId, const std::string& levelType,
                                   const std::string& levelSize, const std::string& gameMode, float progress) {
  MZoLogger::Instance().LevelProgress(levelId, levelType, levelSize, gameMode, progress);
}
