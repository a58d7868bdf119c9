/*
 * Passes events and game-level calls to one platform object held in a static pointer, so all
 * instances and the static methods share the same target. Each call tests that pointer first and
 * returns quietly while it is null. Single key and value pairs are wrapped in a parameter list on
 * the way; ready-made lists go through as they are.
 */
#include "app/analytics/StatsEventLogger.h"

#include "app/analytics/EventReferenceArgs.h"
#include "app/analytics/StatsEventLoggerInternal.h"

void StatsEventLogger::ConfigStats(const std::string& appKey, const std::string& channelId, bool logEnabled) {
  STATS_APP_KEY = appKey;
  CHANNEL_ID = channelId;
  // A new object on each call, so configuring again also replaces one set through UseInternal.
  statsEventLoggerInternal = std::make_shared<StatsEventLoggerInternal>();
  statsEventLoggerInternal->ConfigStats(STATS_APP_KEY, CHANNEL_ID, logEnabled);
}

void StatsEventLogger::UseInternal(std::shared_ptr<IStatsEventLoggerInternal> internal) {
  statsEventLoggerInternal = std::move(internal);
}

void StatsEventLogger::LogEvent(const std::string& eventName, const EventText& key, const EventText& value) {
  if (!statsEventLoggerInternal) return;
  auto bag = EventReferenceArgs::Create(eventName);
  // A pair missing its key or value is left out; the event still goes.
  if (key && value) bag->EventStrs.emplace_back(*key, *value);
  // The list may be empty here; the platform side decides how to send an event without parameters.
  statsEventLoggerInternal->LogEvent(eventName, &bag->EventStrs);
}

void StatsEventLogger::LogEvent(const std::string& eventName, const EventParams* dict) {
  // A null dict is passed on too, so the event itself is not lost.
  if (statsEventLoggerInternal) statsEventLoggerInternal->LogEvent(eventName, dict);
}

void StatsEventLogger::calEvent(const std::string& eventName, const EventText& key, const EventText& value,
                                int number) {
  if (!statsEventLoggerInternal) return;
  auto bag = EventReferenceArgs::Create(eventName);
  // As in LogEvent, an incomplete pair leaves the list empty and the count is still passed on.
  if (key && value) bag->EventStrs.emplace_back(*key, *value);
  statsEventLoggerInternal->CalEvent(eventName, &bag->EventStrs, number);
}

void StatsEventLogger::calEvent(const std::string& eventName, const EventParams* dict, int number) {
  // Unlike LogEvent, a null dict drops the whole call, count included.
  if (statsEventLoggerInternal && dict) statsEventLoggerInternal->CalEvent(eventName, dict, number);
}

void StatsEventLogger::SetUserLevel(int level) {
  if (statsEventLoggerInternal) statsEventLoggerInternal->SetUserLevel(level);
}
void StatsEventLogger::OnStartGameLevel(const std::string& level) {
  if (statsEventLoggerInternal) statsEventLoggerInternal->OnStartGameLevel(level);
}
void StatsEventLogger::OnFinishGameLevel(const std::string& level) {
  if (statsEventLoggerInternal) statsEventLoggerInternal->OnFinishGameLevel(level);
}
void StatsEventLogger::OnFailGameLevel(const std::string& level) {
  if (statsEventLoggerInternal) statsEventLoggerInternal->OnFailGameLevel(level);
}
void StatsEventLogger::OnGameBuy(const std::string& item, int number, double price) {
  if (statsEventLoggerInternal) statsEventLoggerInternal->OnGameBuy(item, number, price);
}
void StatsEventLogger::OnGameUse(const std::string& item, int number, double price) {
  if (statsEventLoggerInternal) statsEventLoggerInternal->OnGameUse(item, number, price);
}
void StatsEventLogger::OnGameBonus(double price, int trigger, int num, const std::string& item) {
  if (statsEventLoggerInternal) statsEventLoggerInternal->OnGameBonus(price, trigger, num, item);
}
