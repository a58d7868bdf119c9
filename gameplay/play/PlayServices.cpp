#include "gameplay/play/PlayServices.h"

#include <cmath>

#include <fmt/format.h>

#include "core/analytics/EventLogger.h"
#include "engine/base/Log.h"
#include "gameplay/play/IPlayAnalytics.h"
#include "gameplay/play/IPlayViews.h"

namespace {

eng::Logger& ViewLog() {
  static eng::Logger log = eng::GetLogger("PlayViews");
  return log;
}

// any_cast matches the stored type exactly and converts nothing, so a literal held as const char*,
// or a size_t, prints as ?.
std::string AnyText(const std::any& a) {
  if (auto* s = std::any_cast<std::string>(&a)) return fmt::format("\"{}\"", *s);
  if (auto* i = std::any_cast<int>(&a)) return std::to_string(*i);
  if (auto* b = std::any_cast<bool>(&a)) return *b ? "true" : "false";
  if (auto* f = std::any_cast<float>(&a)) return fmt::format("{}", *f);
  if (auto* d = std::any_cast<double>(&a)) return fmt::format("{}", *d);
  return "?";
}

void Log(const std::string& name, EventParams params) { EventLogger::Instance().LogEvent(name, &params); }

std::string Bool(bool b) { return b ? "True" : "False"; }

}  // namespace

PlayServices& PlayServices::Get() {
  static PlayServices services;
  return services;
}

PlayViewsStandIn& PlayServices::ViewsStandIn() {
  static PlayViewsStandIn standIn;
  return standIn;
}

// Chosen on each call, so a change of registration takes effect at the next call, but a reference
// kept by a caller does not follow it.
IPlayViews& PlayServices::Views() { return views ? *views : ViewsStandIn(); }

IPlayAnalytics& PlayServices::Analytics() {
  static LogPlayAnalytics standIn;
  return analytics ? *analytics : standIn;
}

void PlayServices::Reset() {
  Get() = PlayServices{};
  ViewsStandIn().onFinishView = nullptr;
}

std::string PlayViewsStandIn::DescribeParams(const std::vector<std::any>& params) {
  std::string out = "[";
  for (size_t i = 0; i < params.size(); ++i) {
    if (i) out += ", ";
    out += AnyText(params[i]);
  }
  return out + "]";
}

void PlayViewsStandIn::OpenView(const std::string& viewName, const std::vector<std::any>& params) {
  ViewLog()->info("open view {} {}", viewName, DescribeParams(params));
  if (viewName == "FinishView" && onFinishView) onFinishView(params);
}

std::string LogPlayAnalytics::DurationText(float seconds) {
  // NaN, infinities and negatives become 0 first, because casting a non-finite float to an integer
  // is undefined.
  if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
  // Rounds down to tens: 47.9 / 10 is 4.79, floor gives 4, times 10 gives "40"; anything under 10
  // gives "0".
  return std::to_string(static_cast<long long>(std::floor(seconds / 10.0f)) * 10);
}

void LogPlayAnalytics::ClickReset(const std::string& metaId, int mapSize) {
  Log("ClickReset", {{"metaId", metaId}, {"mapSize", std::to_string(mapSize)}});
}

void LogPlayAnalytics::BeginPainting(const std::string& metaId, int mapSize,
                                     const std::optional<std::string>& category) {
  EventParams params = {{"metaId", metaId}, {"mapSize", std::to_string(mapSize)}};
  // Without a category the key is left out rather than sent empty.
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
  // Only the duration is rounded; accuracy is written as the shortest text that reads back as the
  // same float.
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

void LogPlayAnalytics::ClearLevel(const std::string& levelId, const std::string& levelType,
                                  const std::string& levelSize, const std::string& gameMode) {
  // Uses the same four keys as StartLevel, so a clear can be matched with its start; rename them
  // in both places.
  Log("level_clear",
      {{"level_id", levelId}, {"level_type", levelType}, {"level_size", levelSize}, {"game_mode", gameMode}});
}
