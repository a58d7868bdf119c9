/*
 * Writes each event as one info line to the "AnalyticsLog" logger, with the number added for
 * calEvent; the dictionary forms flatten their pairs through Pairs first.
 */
#include "core/analytics/LogEventSink.h"

#include "engine/base/Log.h"

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("AnalyticsLog");
  return log;
}

// {a: 1, b: 2} becomes "a=1, b=2". A null dictionary reads "(none)", an empty one leaves an empty
// string.
std::string Pairs(const EventParams* dict) {
  if (!dict) return "(none)";
  std::string out;
  for (const auto& [k, v] : *dict) out += (out.empty() ? "" : ", ") + k + "=" + v;
  return out;
}

}  // namespace

void LogEventSink::LogEvent(const std::string& eventName, const std::string& key, const std::string& value) {
  Log()->info("event {} {}={}", eventName, key, value);
}

void LogEventSink::LogEvent(const std::string& eventName, const EventParams* dict) {
  Log()->info("event {} {}", eventName, Pairs(dict));
}

void LogEventSink::calEvent(const std::string& eventName, const std::string& key, const std::string& value, int number) {
  Log()->info("counted event {} {}={} x{}", eventName, key, value, number);
}

void LogEventSink::calEvent(const std::string& eventName, const EventParams* dict, int number) {
  Log()->info("counted event {} {} x{}", eventName, Pairs(dict), number);
}
