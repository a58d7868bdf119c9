/*
 * Checks parameter lists before they reach the analytics service. Plain and counted events treat a
 * bad list differently: the first lose their parameters, the second are not sent at all.
 */
#include "app/analytics/StatsEventLoggerInternal.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/services/StatsSdk.h"

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("StatsEventLoggerInternal");
  return log;
}

bool HasEmptyKey(const EventParams& dict) {
  return std::any_of(dict.begin(), dict.end(), [](const auto& entry) { return entry.first.empty(); });
}

}  // namespace

bool StatsEventLoggerInternal::IsInvalid(const EventParams* dict) {
  // The null test has to come first, since the other two dereference dict.
  return !dict || dict->empty() || HasEmptyKey(*dict);
}

void StatsEventLoggerInternal::ConfigStats(const std::string& appKey, const std::string& channelId, bool logEnabled) {
  auto& service = eng::StatsSdk::Service();
  service.Start(appKey, channelId);
  service.SetLogEnabled(logEnabled);
}

void StatsEventLoggerInternal::LogEvent(const std::string& eventName, const EventParams* dict) {
  if (IsInvalid(dict)) {
    // One empty key discards the whole list, valid pairs included; the event name still goes out.
    eng::StatsSdk::Service().LogEvent(eventName);
  } else {
    eng::StatsSdk::Service().LogEvent(eventName, *dict);
  }
}

void StatsEventLoggerInternal::CalEvent(const std::string& eventName, const EventParams* dict, int number) {
  // Only an empty key is refused; a null or empty list goes on to the service with the count.
  if (dict && !dict->empty() && HasEmptyKey(*dict)) {
    Log()->error("counted event {} refused: its parameters have an empty key", eventName);
    return;
  }
  eng::StatsSdk::Service().LogCountedEvent(eventName, dict, number);
}
