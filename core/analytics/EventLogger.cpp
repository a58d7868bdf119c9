#include "core/analytics/EventLogger.h"

#include "core/config/Env.h"
#include "core/config/Global.h"
#include "core/settings/LocalSetting.h"
#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("EventLogger");
  return log;
}

std::string Join(const EventParams& dict, bool keys) {
  std::string out;
  for (size_t i = 0; i < dict.size(); ++i) {
    if (i) out += "_";
    out += keys ? dict[i].first : dict[i].second;
  }
  return out;
}

std::string Trim(const std::string& text) {
  const char* space = " \t\r\n\f\v";
  size_t first = text.find_first_not_of(space);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

}  // namespace

bool EventLogger::PassOnce(const std::optional<std::string>& key) {
  if (!key) return true;
  if (LocalSetting::GetInt(*key, 0) == 1) return false;
  // Written and saved before anything is sent, so a throwing sink cannot make it repeat.
  LocalSetting::SetInt(*key, 1);
  LocalSetting::Save();
  return true;
}

bool EventLogger::IsWhiteListed(const std::string& eventName) {
  const std::string& list = Global::RemoteConfig().EventsNeedAddSuffixWhiteList;
  size_t start = 0;
  while (start <= list.size() && !list.empty()) {
    size_t comma = list.find(',', start);
    std::string piece = Trim(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (!piece.empty() && piece == eventName) return true;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return false;
}

void EventLogger::LogEvent(const std::string& eventName, const std::string& key, const std::string& value,
                           const std::optional<std::string>& logOnlyOnceKey) {
  if (!PassOnce(logOnlyOnceKey)) return;
  Log()->info("EventLogger: {}, key:{}, value:{}", eventName, key, value);
  for (auto& sink : EventLoggers) sink->LogEvent(eventName, key, value);
  if (Env::ABTestEnabled() && IsWhiteListed(eventName)) {
    std::string name = eventName + Global::GetABModeSuffix();
    Log()->info(">>>>>>[EventLogger]: {}, key:{}, value:{}", name, key, value);
    for (auto& sink : EventLoggers) sink->LogEvent(name, key, value);
  }
}

void EventLogger::LogEvent(const std::string& eventName, const EventParams* dict,
                           const std::optional<std::string>& logOnlyOnceKey) {
  if (!PassOnce(logOnlyOnceKey)) return;
  auto line = [&](const char* prefix, const std::string& name) {
    if (dict) {
      Log()->info("{}{}, keys:{}, values:{}", prefix, name, Join(*dict, true), Join(*dict, false));
    } else {
      Log()->info("{}{}", prefix, name);
    }
  };
  line("EventLogger: ", eventName);
  for (auto& sink : EventLoggers) sink->LogEvent(eventName, dict);
  if (Env::ABTestEnabled() && IsWhiteListed(eventName)) {
    std::string name = eventName + Global::GetABModeSuffix();
    line(">>>>>>[EventLogger]: ", name);
    for (auto& sink : EventLoggers) sink->LogEvent(name, dict);
  }
}

void EventLogger::calEvent(const std::string& eventName, const std::string& key, const std::string& value, int number,
                           const std::optional<std::string>& logOnlyOnceKey) {
  if (!PassOnce(logOnlyOnceKey)) return;
  Log()->info("EventLogger: {}, key:{}, value:{}, number:{}", eventName, key, value, number);
  for (auto& sink : EventLoggers) sink->calEvent(eventName, key, value, number);
}

void EventLogger::calEvent(const std::string& eventName, const EventParams* dict, int number,
                           const std::optional<std::string>& logOnlyOnceKey) {
  if (!PassOnce(logOnlyOnceKey)) return;
  if (dict) Log()->info("EventLogger: {}, keys:{}, values:{}", eventName, Join(*dict, true), Join(*dict, false));
  for (auto& sink : EventLoggers) sink->calEvent(eventName, dict, number);
}
