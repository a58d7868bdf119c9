/*
 * Sends the game's analytics events to the logger SDK, together with running totals that outlast
 * one run of the game. Init sets up the SDK and then loads the totals from LocalSetting; it has to
 * run before a total is raised, because a raise counts on from the number in memory and writes the
 * result over the stored one. An event method builds its own parameter list, appends the shared
 * totals and hands the list to Send. The start and clear events raise a total themselves, while
 * the advert totals move through separate calls.
 */
#include "app/analytics/MZoLogger.h"

#include <cmath>

#include "core/settings/LocalSetting.h"
#include "engine/base/Log.h"
#include "sdk/logger/ZoLoggerSdk.h"

namespace {

using ZoLogger::LoggerParams;

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("MZoLogger");
  return log;
}

// The int stored under key; 0 when absent, or (logged) stored as another kind.
int LoadInt(const char* key) {
  // Absence is tested apart from the kind, so a first run gives 0 without an error in the log.
  if (!LocalSetting::Has(key)) return 0;
  if (!LocalSetting::HasInt(key)) {
    Log()->error("stored total {} is not an int; counting from 0", key);
    return 0;
  }
  return LocalSetting::GetInt(key, 0);
}

float LoadFloat(const char* key) {
  if (!LocalSetting::Has(key)) return 0;
  if (!LocalSetting::HasFloat(key)) {
    Log()->error("stored total {} is not a float; counting from 0", key);
    return 0;
  }
  const float value = LocalSetting::GetFloat(key, 0);
  // A NaN or an infinity would survive later additions and be saved again, so the total restarts
  // at 0 instead.
  if (!std::isfinite(value)) {
    Log()->error("stored total {} is not finite; counting from 0", key);
    return 0;
  }
  return value;
}

void StoreInt(const char* key, int value) {
  LocalSetting::SetInt(key, value);
  LocalSetting::Save();
}

void Send(const std::string& name, const LoggerParams& map) { ZoLogger::ZoLoggerSdk::Instance().LogEvent(name, &map); }

}  // namespace

void MZoLogger::Init() {
  auto& sdk = ZoLogger::ZoLoggerSdk::Instance();
  // The host is read here, so SetLoggerHost has to be called before Init. The three settings go in
  // ahead of InitializeSdk.
  sdk.SetBaseUrlString(loggerHost_);
  sdk.SetMediationProvider(ZoLogger::LoggerMediationProvider::max);
  sdk.SetIsDebugMode(false);
  sdk.InitializeSdk();
  InitPublicParams();
}

void MZoLogger::InitPublicParams() {
  ads_inter_total = LoadInt("ads_inter_total");
  ads_video_total = LoadInt("ads_video_total");
  ads_value_total = LoadFloat("ads_value_total");
  start_level_time_total = LoadInt("start_level_time_total");
  clear_level_time_total = LoadInt("clear_level_time_total");
}

// The member is raised first and its new value stored, so memory and store agree: 4 becomes 5 in
// both.
void MZoLogger::AddInterTotal() { StoreInt("ads_inter_total", ++ads_inter_total); }

void MZoLogger::AddVideoTotal() { StoreInt("ads_video_total", ++ads_video_total); }

// Adds in single precision: a total of 1.5 and an ecpm of 0.25 give 1.75, which is stored and goes
// out with later events.
void MZoLogger::AddValueTotal(double ecpm) {
  ads_value_total += static_cast<float>(ecpm);
  LocalSetting::SetFloat("ads_value_total", ads_value_total);
  LocalSetting::Save();
}

void MZoLogger::AddDefaultParams(LoggerParams& map) const {
  map.emplace_back("ads_inter_total", ads_inter_total);
  map.emplace_back("ads_video_total", ads_video_total);
  map.emplace_back("ads_value_total", ads_value_total);
}

// The two level totals count calls of StartLevel and ClearLevel; they are not durations, though
// their keys contain "time".
void MZoLogger::AddGameDefaultParams(LoggerParams& map, const std::string& level_id, const std::string& level_type,
                                     const std::string& level_size, const std::string& game_mode) const {
  map.emplace_back("level_id", level_id);
  map.emplace_back("start_level_time_total", start_level_time_total);
  map.emplace_back("clear_level_time_total", clear_level_time_total);
  map.emplace_back("level_type", level_type);
  map.emplace_back("level_size", level_size);
  map.emplace_back("game_mode", game_mode);
  AddDefaultParams(map);
}

void MZoLogger::NoParamsLog(const std::string& name) {
  LoggerParams map;
  AddDefaultParams(map);
  Send(name, map);
}

// Nothing here remembers an earlier call, so the caller decides which launch counts as the first.
void MZoLogger::FirstLaunch() { NoParamsLog("first_launch"); }

void MZoLogger::Launch() {
  LoggerParams map;
  map.emplace_back("launch", std::string("app_launch"));
  AddDefaultParams(map);
  Send("launch", map);
}

void MZoLogger::ClickHomePage() { NoParamsLog("click_home_page"); }
void MZoLogger::ClickCabinetPage() { NoParamsLog("click_cabinet_page"); }
void MZoLogger::ClickCollectionPage() { NoParamsLog("click_collection_page"); }

void MZoLogger::StartLevel(const std::string& level_id, const std::string& level_type, const std::string& level_size,
                           const std::string& game_mode) {
  // The event carries the new count.
  StoreInt("start_level_time_total", ++start_level_time_total);
  LoggerParams map;
  AddGameDefaultParams(map, level_id, level_type, level_size, game_mode);
  Send("start_level", map);
}

// Raises no total, so progress can be reported repeatedly between a start and a clear without
// changing either count.
void MZoLogger::LevelProgress(const std::string& level_id, const std::string& level_type,
                              const std::string& level_size, const std::string& game_mode, float progress) {
  LoggerParams map;
  map.emplace_back("progress", progress);
  AddGameDefaultParams(map, level_id, level_type, level_size, game_mode);
  Send("level_progress", map);
}

void MZoLogger::ClearLevel(const std::string& level_id, const std::string& level_type, const std::string& level_size,
                           const std::string& game_mode) {
  // Raised before the list is built, so the event includes this clear: with 2 stored, it carries
  // 3.
  StoreInt("clear_level_time_total", ++clear_level_time_total);
  LoggerParams map;
  AddGameDefaultParams(map, level_id, level_type, level_size, game_mode);
  Send("clear_level", map);
}

void MZoLogger::ShouldShowAds(const std::string& result, const std::string& load_result, const std::string& from) {
  LoggerParams map;
  map.emplace_back("result", result);
  map.emplace_back("load_result", load_result);
  map.emplace_back("from", from);
  AddDefaultParams(map);
  Send("should_show_ads", map);
}

// The advert totals go out as they stand. For the event to include the advert it reports, the
// matching Add call has to come first; value itself is not added to ads_value_total here.
void MZoLogger::AdEvent(const std::string& name, double value, const std::string& from,
                        const std::string& ad_platform) {
  LoggerParams map;
  map.emplace_back("value", value);
  map.emplace_back("from", from);
  map.emplace_back("ad_platform", ad_platform);
  AddDefaultParams(map);
  Send(name, map);
}

void MZoLogger::ImpInterstitial(double value, const std::string& from, const std::string& ad_platform) {
  AdEvent("imp_interstitial", value, from, ad_platform);
}

void MZoLogger::CompleteInterstitial(double value, const std::string& from, const std::string& ad_platform) {
  AdEvent("complete_interstital", value, from, ad_platform);
}

void MZoLogger::ImpVideo(double value, const std::string& from, const std::string& ad_platform) {
  AdEvent("imp_video", value, from, ad_platform);
}

void MZoLogger::CompleteVideo(double value, const std::string& from, const std::string& ad_platform) {
  AdEvent("complete_video", value, from, ad_platform);
}
