#pragma once
// One analytics sink; EventLogger calls every registered sink in order.
#include <string>
#include <utility>
#include <vector>

// Parameters in the order they were added.
using EventParams = std::vector<std::pair<std::string, std::string>>;

class IEventLogger {
 public:
  virtual ~IEventLogger() = default;
  virtual void LogEvent(const std::string& eventName, const std::string& key, const std::string& value) = 0;
  // dict may be null.
  virtual void LogEvent(const std::string& eventName, const EventParams* dict) = 0;
  virtual void calEvent(const std::string& eventName, const std::string& key, const std::string& value, int number) = 0;
  virtual void calEvent(const std::string& eventName, const EventParams* dict, int number) = 0;
};
