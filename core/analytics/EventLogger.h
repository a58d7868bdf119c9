#pragma once
// Every analytics event goes through here and on to each registered sink in
// registration order, with an optional once-per-installation key and the
// re-send of white-listed events under the player's A/B suffix. A sink that
// throws is logged with its name and the event; the sinks after it are still
// served and the caller never sees the error.
#include <map>
#include <memory>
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

  void LogEvent(const std::string& eventName, const EventText& key, const EventText& value,
                const EventText& logOnlyOnceKey = std::nullopt);
  void LogEvent(const std::string& eventName, const EventParams* dict, const EventText& logOnlyOnceKey = std::nullopt);
  void calEvent(const std::string& eventName, const EventText& key, const EventText& value, int number,
                const EventText& logOnlyOnceKey = std::nullopt);
  void calEvent(const std::string& eventName, const EventParams* dict, int number,
                const EventText& logOnlyOnceKey = std::nullopt);

  // The label of a back-end user type code ("m2": "money_user"); "unknown" for
  // none, an empty code or one not in utMap.
  std::string UTString(const EventText& userType) const;

  std::vector<std::shared_ptr<IEventLogger>> EventLoggers;
  const std::map<std::string, std::string> utMap = {
      {"g", "good_user"}, {"m", "money_user"}, {"m2", "money_user"}, {"l", "lady_user"}};

 private:
  static bool PassOnce(const EventText& key);
  static bool IsWhiteListed(const std::string& eventName);
  // Calls one sink; what it throws is logged and goes no further.
  template <class Call>
  static void Serve(IEventLogger& sink, const std::string& eventName, Call&& call);
};
