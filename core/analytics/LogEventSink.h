#pragma once
// A sink that writes every event to the log; stands in until the real sinks land.
#include "core/analytics/IEventLogger.h"

class LogEventSink : public IEventLogger {
 public:
  void LogEvent(const std::string& eventName, const std::string& key, const std::string& value) override;
  void LogEvent(const std::string& eventName, const EventParams* dict) override;
  void calEvent(const std::string& eventName, const std::string& key, const std::string& value, int number) override;
  void calEvent(const std::string& eventName, const EventParams* dict, int number) override;
};
