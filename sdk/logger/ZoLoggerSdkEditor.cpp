/*
 * Writes logger events, ad impressions and ad clicks as debug lines under one tag instead of
 * sending them anywhere. Event parameters pass through ParametersJson, while both advert calls
 * share AdLine and differ only in their format text. Nothing is queued here, so Flush just writes
 * a line of its own.
 */
#include "sdk/logger/ZoLoggerSdkEditor.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "core/util/TextFormatter.h"
#include "engine/services/StandInRecord.h"
#include "sdk/logger/DebugLogger.h"

namespace ZoLogger {
namespace {

constexpr const char* kTag = "EventService";

std::string AdLine(const char* format, LoggerAdFormat adFormat, const std::string& adUnitId,
                   const std::string& platform, const std::string& placementId, double revenue,
                   const std::string& currencyCode) {
  // The order is the contract with the format texts below: index 0 fills {0}, the advert format's
  // name, and index 5 fills {5}, the currency code.
  const std::vector<FormatArg> args = {EnumName(adFormat), adUnitId, platform, placementId, revenue, currencyCode};
  return TextFormatter::Format(format, &args);
}

}  // namespace

std::string ZoLoggerSdkEditor::ParametersJson(const LoggerParams* parameters) {
  // No parameters and empty parameters read differently: a null pointer gives null, an empty
  // collection gives {}.
  if (!parameters) return "null";
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const auto& [key, value] : *parameters) {
    if (const auto* f = std::get_if<float>(&value)) {
      // Stored directly, a float would widen to double and 0.1f would print as
      // 0.10000000149011612.
      object[key] = eng::StandInRecord::FloatAsWritten(*f);  // 0.1f reads 0.1, as it was written
    } else {
      std::visit([&object, &key](const auto& v) { object[key] = v; }, value);
    }
  }
  // The replace handler puts U+FFFD in place of invalid UTF-8; the default handler would throw,
  // and a bad event string would then break the caller.
  return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void ZoLoggerSdkEditor::LogEvent(const std::string& eventName, const LoggerParams* parameters) {
  DebugLogger::UserDebug(kTag, "log '" + eventName + "' with the parameters " + ParametersJson(parameters));
}

void ZoLoggerSdkEditor::LogAdImpression(LoggerAdFormat adFormat, const std::string& adUnitId,
                                        const std::string& platform, const std::string& placementId, double revenue,
                                        const std::string& currencyCode) {
  DebugLogger::UserDebug(
      kTag, AdLine("log ad impression with the parameters : {{adFormat -> {0}, adUnitId -> {1}, platform -> {2}, "
                   "placementId -> {3}, revenue -> {4}, currencyCode -> {5}}}",
                   adFormat, adUnitId, platform, placementId, revenue, currencyCode));
}

void ZoLoggerSdkEditor::LogAdClick(LoggerAdFormat adFormat, const std::string& adUnitId, const std::string& platform,
                                   const std::string& placementId, double revenue, const std::string& currencyCode) {
  DebugLogger::UserDebug(
      kTag, AdLine("log ad click with the parameters : {{adFormat -> {0}, adUnitId -> {1}, platform -> {2}, "
                   "placementId -> {3}, revenue -> {4}, currencyCode -> {5}}}",
                   adFormat, adUnitId, platform, placementId, revenue, currencyCode));
}

void ZoLoggerSdkEditor::Flush() { DebugLogger::UserDebug(kTag, "flush the cached events."); }

}  // namespace ZoLogger
