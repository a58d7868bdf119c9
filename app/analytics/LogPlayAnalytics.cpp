/*
 * Sends the play screen's events straight to EventLogger. Each method builds a list of text pairs
 * and passes it to Log, with play times going through DurationText first. No state is kept and no
 * event is held back, so even the Level1 events go out on each call.
 */
#include "app/analytics/LogPlayAnalytics.h"

#include <cmath>

#include <fmt/format.h>

#include "core/analytics/EventLogger.h"

namespace {

// Takes the map by value, so it lives until LogEvent returns. An event without parameters gets an
// empty map here, not a null one.
void Log(const std::string& name, EventParams params) { EventLogger::Instance().LogEvent(name, &params); }

}  // namespace

std::string LogPlayAnalytics::DurationText(float seconds) {
  // Infinity and NaN become zero before the cast below, which would be undefined for them.
  if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
  // 59.9 gives 5 whole tens and is sent as "50".
  return std::to_string(static_cast<long long>(std::floor(seconds / 10.0f)) * 10);
}

void LogPlayAnalytics::ClickReset(const std::string& metaId, int mapSize) {
  Log("ClickReset", {{"metaId", metaId}, {"mapSize", std::to_string(mapSize)}});
}

void LogPlayAnalytics::BeginPainting(const std::string& metaId, int mapSize,
                                     const std::optional<std::string>& category) {
  EventParams params = {{"metaId", metaId}, {"mapSize", std::to_string(mapSize)}};
  // A missing category leaves the key out altogether, while a present but empty one is still sent.
  if (category) params.push_back({"category", *category});
  Log("BeginPainting", std::move(params));
}

void LogPlayAnalytics::Level1FinishBead() { Log("Level1FinishBead", {}); }

void LogPlayAnalytics::Level1FinishIron() { Log("Level1FinishIron", {}); }

void LogPlayAnalytics::FinishPainting(const std::string& metaId, int mapSize, const std::string& category,
                                      float duration) {
  Log("FinishPainting", {{"metaId", metaId},
                         {"mapSize", std::to_string(mapSize)},
                         {"category", category},
                         {"totalTime", DurationText(duration)}});
}

void LogPlayAnalytics::DailyModFinish(const std::string& metaId, float duration, float accuracy) {
  // Accuracy is sent unrounded, as the shortest text that reads back as the same float.
  Log("DailyModFinish", {{"metaId", metaId}, {"totalTime", DurationText(duration)}, {"accuracy", fmt::format("{}", accuracy)}});
}

void LogPlayAnalytics::FinishGame(const std::string& metaId, float duration) {
  Log("FinishGame", {{"metaId", metaId}, {"totalTime", DurationText(duration)}});
}

void LogPlayAnalytics::ClickRestart(const std::string& metaId) { Log("ClickRestart", {{"metaId", metaId}}); }

void LogPlayAnalytics::StartLevel(const std::string& levelId, const std::string& levelType,
                                  const std::string& levelSize, const std::string& gameMode) {
  Log("level_start",
      {{"level_id", levelId}, {"level_type", levelType}, {"level_size", levelSize}, {"game_mode", gameMode}});
}

// Uses the same four keys as StartLevel, so a level's start and clear can be matched; keep the two
// lists in step.
void LogPlayAnalytics::ClearLevel(const std::string& levelId, const std::string& levelType,
                                  const std::string& levelSize, const std::string& gameMode) {
  Log("level_clear",
      {{"level_id", levelId}, {"level_type", levelType}, {"level_size", levelSize}, {"game_mode", gameMode}});
}
