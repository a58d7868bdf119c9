#pragma once
// The game's events for the maker's logger SDK: set-up once at start, five
// running totals kept in the settings store and sent with every event, and one
// operation per logger event (launches, home tabs, level start, progress and
// clear, the advert funnel). These go to the logger SDK only.
#include <string>

#include "sdk/logger/LoggerTypes.h"
#include "sdk/logger/MorvaneSingleton.h"

class MZoLogger : public ZoLogger::Utils::MorvaneSingleton<MZoLogger> {
 public:
  // Logger back end host passed to the SDK; empty unless the start-up sets it.
  static void SetLoggerHost(std::string host) { loggerHost_ = std::move(host); }
  static const std::string& LoggerHost() { return loggerHost_; }

  // Configures the SDK, then loads the stored totals.
  void Init();
  // Each total from the store: 0 when absent, and 0 (logged) when stored as
  // another kind or not finite.
  void InitPublicParams();

  // Raise a total, store it and save at once.
  void AddInterTotal();
  void AddVideoTotal();
  void AddValueTotal(double ecpm);

  void FirstLaunch();
  void Launch();
  void ClickHomePage();
  void ClickCabinetPage();
  void ClickCollectionPage();
  void StartLevel(const std::string& level_id, const std::string& level_type, const std::string& level_size,
                  const std::string& game_mode);
  void LevelProgress(const std::string& level_id, const std::string& level_type, const std::string& level_size,
                     const std::string& game_mode, float progress);
  void ClearLevel(const std::string& level_id, const std::string& level_type, const std::string& level_size,
                  const std::string& game_mode);
  void ShouldShowAds(const std::string& result, const std::string& load_result, const std::string& from);
  void ImpInterstitial(double value, const std::string& from, const std::string& ad_platform);
  // "complete_interstital": spelled so on the wire.
  void CompleteInterstitial(double value, const std::string& from, const std::string& ad_platform);
  void ImpVideo(double value, const std::string& from, const std::string& ad_platform);
  void CompleteVideo(double value, const std::string& from, const std::string& ad_platform);

  int ads_inter_total = 0;
  int ads_video_total = 0;
  float ads_value_total = 0;
  int start_level_time_total = 0;
  int clear_level_time_total = 0;

 private:
  void AddDefaultParams(ZoLogger::LoggerParams& map) const;
  void AddGameDefaultParams(ZoLogger::LoggerParams& map, const std::string& level_id, const std::string& level_type,
                            const std::string& level_size, const std::string& game_mode) const;
  void NoParamsLog(const std::string& name);
  void AdEvent(const std::string& name, double value, const std::string& from, const std::string& ad_platform);

  static inline std::string loggerHost_;
};
