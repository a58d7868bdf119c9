/*
 * Declares the calls a platform must provide for plain events, counted events, and level and item
 * reports; it holds no state.
 */
#pragma once
// The platform side of the statistics sink: the analytics service's calls.
#include <string>

#include "core/ports/IEventLogger.h"

class IStatsEventLoggerInternal {
 public:
  // Virtual, so an implementation can be deleted through this interface.
  virtual ~IStatsEventLoggerInternal() = default;
  virtual void ConfigStats(const std::string& appKey, const std::string& channelId, bool logEnabled) = 0;
  // dict may be null.
  virtual void LogEvent(const std::string& eventName, const EventParams* dict) = 0;
  virtual void CalEvent(const std::string& eventName, const EventParams* dict, int number) = 0;
  virtual void SetUserLevel(int level) = 0;
  virtual void OnStartGameLevel(const std::string& level) = 0;
  virtual void OnFinishGameLevel(const std::string& level) = 0;
  virtual void OnFailGameLevel(const std::string& level) = 0;
  virtual void OnGameBuy(const std::string& item, int number, double price) = 0;
  virtual void OnGameUse(const std::string& item, int number, double price) = 0;
  // Here price comes first and item last, unlike the two calls above. trigger and num are both
  // int, so swapping them still compiles.
  virtual void OnGameBonus(double price, int trigger, int num, const std::string& item) = 0;
};
