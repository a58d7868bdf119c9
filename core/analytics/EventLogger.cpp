/*
 * Fans one event out to the registered sinks. All four logging methods first ask PassOnce whether
 * a once-only key was already used, then hand the event to each entry of EventLoggers through
 * Serve. The two LogEvent forms may do this a second time under a suffixed name, when A/B tests
 * are enabled and the remote white list holds the event; the calEvent forms send once. The
 * once-only keys live in LocalSetting and are shared, so a key used through one method also blocks
 * the others.
 */
#include "core/analytics/EventLogger.h"

#include <exception>
#include <typeindex>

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

// Joins one side of the pairs for the log line: {a: 1, b: 2} gives "a_b" with keys set and "1_2"
// without. An empty list gives an empty string.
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
  // Text of nothing but white space ends here, because substr would throw if it were given npos as
  // its start.
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// Returns a reference, so absent text needs a static string that outlives the call. The log line
// therefore shows absent and empty text alike, while the sinks still receive the optional itself.
const std::string& Text(const EventText& text) {
  static const std::string none;
  return text ? *text : none;
}

}  // namespace

template <class Call>
void EventLogger::Serve(IEventLogger& sink, const std::string& eventName, Call&& call) {
  // One sink down must not cost the others their event, nor reach the caller
  // (an advert's completion would then never run).
  try {
    call(sink);
  } catch (const std::exception& e) {
    // typeid on the reference yields the sink's dynamic type, so the line names the concrete sink
    // and not the interface.
    Log()->error("EventLogger: sink {} failed on {}: {}", eng::ComponentRegistry::NameOf(std::type_index(typeid(sink))),
                 eventName, e.what());
  } catch (...) {
    Log()->error("EventLogger: sink {} failed on {}", eng::ComponentRegistry::NameOf(std::type_index(typeid(sink))),
                 eventName);
  }
}

// Returns true when the event may go out. Without a key there is no limit; with one, only a stored
// 1 blocks, and the first pass stores it.
bool EventLogger::PassOnce(const EventText& key) {
  if (!key) return true;
  if (LocalSetting::GetInt(*key, 0) == 1) return false;
  // Written and saved before anything is sent, so a failing sink cannot make it repeat.
  LocalSetting::SetInt(*key, 1);
  LocalSetting::Save();
  return true;
}

// Compares whole trimmed pieces, case included: the list "a, b,,c" matches "a", "b" and "c". Empty
// pieces are skipped, so an empty event name never matches.
bool EventLogger::IsWhiteListed(const std::string& eventName) {
  const std::string& list = Global::RemoteConfig().EventsNeedAddSuffixWhiteList;
  size_t start = 0;
  // start may equal the size after a trailing comma: "a," leads to start = 2, where substr still
  // legally returns an empty piece and the missing next comma ends the loop.
  while (start <= list.size() && !list.empty()) {
    size_t comma = list.find(',', start);
    std::string piece = Trim(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (!piece.empty() && piece == eventName) return true;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return false;
}

void EventLogger::LogEvent(const std::string& eventName, const EventText& key, const EventText& value,
                           const EventText& logOnlyOnceKey) {
  // Asked once, ahead of both sends. Asking inside send would block the suffixed copy with the key
  // the first send had just stored.
  if (!PassOnce(logOnlyOnceKey)) return;
  auto send = [&](const char* prefix, const std::string& name) {
    Log()->info("{}{}, key:{}, value:{}", prefix, name, Text(key), Text(value));
    for (auto& sink : EventLoggers) Serve(*sink, name, [&](IEventLogger& s) { s.LogEvent(name, key, value); });
  };
  send("EventLogger: ", eventName);
  if (Env::ABTestEnabled() && IsWhiteListed(eventName)) send(">>>>>>[EventLogger]: ", eventName + Global::GetABModeSuffix());
}

void EventLogger::LogEvent(const std::string& eventName, const EventParams* dict, const EventText& logOnlyOnceKey) {
  if (!PassOnce(logOnlyOnceKey)) return;
  auto send = [&](const char* prefix, const std::string& name) {
    if (dict) {
      Log()->info("{}{}, keys:{}, values:{}", prefix, name, Join(*dict, true), Join(*dict, false));
    } else {
      Log()->info("{}{}", prefix, name);
    }
    for (auto& sink : EventLoggers) Serve(*sink, name, [&](IEventLogger& s) { s.LogEvent(name, dict); });
  };
  send("EventLogger: ", eventName);
  if (Env::ABTestEnabled() && IsWhiteListed(eventName)) send(">>>>>>[EventLogger]: ", eventName + Global::GetABModeSuffix());
}

void EventLogger::calEvent(const std::string& eventName, const EventText& key, const EventText& value, int number,
                           const EventText& logOnlyOnceKey) {
  if (!PassOnce(logOnlyOnceKey)) return;
  Log()->info("EventLogger: {}, key:{}, value:{}, number:{}", eventName, Text(key), Text(value), number);
  for (auto& sink : EventLoggers) {
    Serve(*sink, eventName, [&](IEventLogger& s) { s.calEvent(eventName, key, value, number); });
  }
}

void EventLogger::calEvent(const std::string& eventName, const EventParams* dict, int number,
                           const EventText& logOnlyOnceKey) {
  if (!PassOnce(logOnlyOnceKey)) return;
  // Only the log line depends on dict; the sinks are called with a null pointer too and must
  // accept it.
  if (dict) Log()->info("EventLogger: {}, keys:{}, values:{}", eventName, Join(*dict, true), Join(*dict, false));
  for (auto& sink : EventLoggers) Serve(*sink, eventName, [&](IEventLogger& s) { s.calEvent(eventName, dict, number); });
}

std::string EventLogger::UTString(const EventText& userType) const {
  if (!userType || userType->empty()) return "unknown";
  auto it = utMap.find(*userType);
  return it == utMap.end() ? "unknown" : it->second;
}
