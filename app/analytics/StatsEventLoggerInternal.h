#pragma once
// The statistics sink's platform side over the analytics service: a map that
// is null, has no keys or has an empty key is not sent as attributes (a plain
// event goes out bare; a counted one with an empty key is refused, logged with
// the event's name). The level, buy, use and bonus calls do nothing.
#include "app/analytics/IStatsEventLoggerInternal.h"

class StatsEventLoggerInternal : public IStatsEventLoggerInternal {
 public:
  void ConfigStats(const std::string& appKey, const std::string& channelId, bool logEnabled) override;
  void LogEvent(const std::string& eventName, const EventParams* dict) override;
  void CalEvent(const std::string& eventName, const EventParams* dict, int number) override;
  void SetUserLevel(int) override {}
  void OnStartGameLevel(const std::string&) override {}
  void OnFinishGameLevel(const std::string&) override {}
  void OnFailGameLevel(const std::string&) override {}
  void OnGameBuy(const std::string&, int, double) override {}
  void OnGameUse(const std::string&, int, double) override {}
  void OnGameBonus(double, int, int, const std::string&) override {}

  static bool IsInvalid(const EventParams* dict);
};
