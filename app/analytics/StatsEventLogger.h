#pragma once
// The analytics sink of the optional analytics service. ConfigStats (from the
// SDK set-up) keeps the app key and channel and starts the platform side;
// until then, or with none, every call is accepted and nothing is sent.
#include <memory>
#include <string>

#include "app/analytics/IStatsEventLoggerInternal.h"
#include "core/ports/IEventLogger.h"

class StatsEventLogger : public IEventLogger {
 public:
  static void ConfigStats(const std::string& appKey, const std::string& channelId, bool logEnabled);
  // Replaces the platform side (null: none); ConfigStats makes the usual one.
  static void UseInternal(std::shared_ptr<IStatsEventLoggerInternal> internal);

  void LogEvent(const std::string& eventName, const EventText& key, const EventText& value) override;
  void LogEvent(const std::string& eventName, const EventParams* dict) override;
  void calEvent(const std::string& eventName, const EventText& key, const EventText& value, int number) override;
  void calEvent(const std::string& eventName, const EventParams* dict, int number) override;

  static void SetUserLevel(int level);
  static void OnStartGameLevel(const std::string& level);
  static void OnFinishGameLevel(const std::string& level);
  static void OnFailGameLevel(const std::string& level);
  static void OnGameBuy(const std::string& item, int number, double price);
  static void OnGameUse(const std::string& item, int number, double price);
  static void OnGameBonus(double price, int trigger, int num, const std::string& item);

  static void xiTrackFirstLaunch() {}
  static void xiTrackLaunch() {}
  static void xiTrackNativeAdsImpression(const std::string&, const std::string&, const std::string&,
                                         const std::string&) {}
  static void xiTrackNativeAdsClick(const std::string&, const std::string&, const std::string&, const std::string&) {}
  static void xiTrackInterstitialImpression(const std::string&, const std::string&, const std::string&,
                                            const std::string&) {}
  static void xiTrackWatchingVideo(const std::string&, const std::string&, const std::string&) {}

  static inline std::string STATS_APP_KEY;
  static inline std::string CHANNEL_ID;

 private:
  static inline std::shared_ptr<IStatsEventLoggerInternal> statsEventLoggerInternal;
};
