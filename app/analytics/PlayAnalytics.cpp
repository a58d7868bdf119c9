/*
 * Routes each play call to one of two back ends with its arguments unchanged: level start and
 * clear go to the MZoLogger singleton, the rest to static methods of DotEvent. Nothing is
 * remembered between calls, so repeated ones are neither merged nor held back.
 */
#include "app/analytics/PlayAnalytics.h"

#include "app/analytics/DotEvent.h"
#include "app/analytics/MZoLogger.h"

void PlayAnalytics::ClickReset(const std::string& metaId, int mapSize) { DotEvent::ClickReset(metaId, mapSize); }

void PlayAnalytics::BeginPainting(const std::string& metaId, int mapSize, const std::optional<std::string>& category) {
  DotEvent::BeginPainting(metaId, mapSize, category);
}

void PlayAnalytics::Level1FinishBead() { DotEvent::Level1FinishBead(); }

void PlayAnalytics::Level1FinishIron() { DotEvent::Level1FinishIron(); }

void PlayAnalytics::FinishPainting(const std::string& metaId, int mapSize, const std::string& category,
                                   float duration) {
  DotEvent::FinishPainting(metaId, mapSize, category, duration);
}

void PlayAnalytics::DailyModFinish(const std::string& metaId, float duration, float accuracy) {
  DotEvent::DailyModFinish(metaId, duration, accuracy);
}

void PlayAnalytics::FinishGame(const std::string& metaId, float duration) { DotEvent::FinishGame(metaId, duration); }

void PlayAnalytics::ClickRestart(const std::string& metaId) { DotEvent::ClickRestart(metaId); }

void PlayAnalytics::FinishLevelN(int level) { DotEvent::FinishLevelN(level); }

// MZoLogger raises and saves its start total before sending, so a second call for the same level
// counts as another start. MZoLogger::Init has to come first for the count to go on from the
// stored total.
void PlayAnalytics::StartLevel(const std::string& levelId, const std::string& levelType, const std::string& levelSize,
                               const std::string& gameMode) {
  MZoLogger::Instance().StartLevel(levelId, levelType, levelSize, gameMode);
}

void PlayAnalytics::ClearLevel(const std::string& levelId, const std::string& levelType, const std::string& levelSize,
                               const std::string& gameMode) {
  MZoLogger::Instance().ClearLevel(levelId, levelType, levelSize, gameMode);
}
