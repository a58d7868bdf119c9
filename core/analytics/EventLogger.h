#pragma once
// Every analytics event goes through here and on to each registered sink in
// registration order, with an optional once-per-installation key and the
// re-send of white-listed events under the player's A/B suffix.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ports/IEventLogger.h"
#include "core/singleton/Singleton.h"

class EventLogger : public Singleton<EventLogger> {
 public:
  template <class T>
  void AddEventLogger() {
    EventLoggers.push_back(std::make_shared<T>());
  }
  void AddEventLogger(std::shared_ptr<IEventLogger> sink) { EventLoggers.push_back(std::move(sink)); }

  void LogEvent(const std::string& eventName, const std::string& key, const std::string& value,
                const std::optional<std::string>& logOnlyOnceKey = std::nullopt);
  void LogEvent(const std::string& eventName, const EventParams* dict,
                const std::optional<std::string>& logOnlyOnceKey = std::nullopt);
  void calEvent(const std::string& eventName, const std::string& key, const std::string& value, int number,
                const std::optional<std::string>& logOnlyOnceKey = std::nullopt);
  void calEvent(const std::string& eventName, const EventParams* dict, int number,
                const std::optional<std::string>& logOnlyOnceKey = std::nullopt);

  std::vector<std::shared_ptr<IEventLogger>> EventLoggers;

 private:
  static bool PassOnce(const std::optional<std::string>& key);
  static bool IsWhiteListed(const std::string& eventName);
};
