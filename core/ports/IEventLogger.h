#pragma once
// One analytics sink; EventLogger calls every registered sink in order.
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Parameters in the order they were added.
using EventParams = std::vector<std::pair<std::string, std::string>>;
// A text a caller may leave out (none stands for a missing key or value).
using EventText = std::optional<std::string>;

class IEventLogger {
 public:
  virtual ~IEventLogger() = default;
  virtual void LogEvent(const std::string& eventName, const EventText& key, const EventText& value) = 0;
  // dict may be null. A sink reads the maps during the call only.
  virtual void LogEvent(const std::string& eventName, const EventParams* dict) = 0;
  virtual void calEvent(const std::string& eventName, const EventText& key, const EventText& value, int number) = 0;
  virtual void calEvent(const std::string& eventName, const EventParams* dict, int number) = 0;
};
