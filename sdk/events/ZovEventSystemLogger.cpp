/*
 * Writes each message behind the shared prefix at info, warning or error level, through one logger
 * that is created on the first call and reused afterwards.
 */
#include "sdk/events/ZovEventSystemLogger.h"

#include "engine/base/Log.h"

namespace ZovEventSystem {
namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("ZovEventSystem");
  return log;
}

}  // namespace

void ZovEventSystemLogger::LogInfo(std::string_view message) { Log()->info("{}{}", kPrefix, message); }
void ZovEventSystemLogger::LogWarning(std::string_view message) { Log()->warn("{}{}", kPrefix, message); }
void ZovEventSystemLogger::LogError(std::string_view message) { Log()->error("{}{}", kPrefix, message); }

}  // namespace ZovEventSystem
