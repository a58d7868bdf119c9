/*
 * Writes attribution messages to the "AttributionManager" logger, Log at info level and LogError
 * at error level.
 */
#include "app/attribution/AttributionLog.h"

#include "engine/base/Log.h"

namespace {

eng::Logger& Logger() {
  static eng::Logger log = eng::GetLogger("AttributionManager");
  return log;
}

}  // namespace

void AttributionLog::Log(std::string_view msg) { Logger()->info("[Attribution] {}", msg); }

void AttributionLog::LogError(std::string_view msg) { Logger()->error("[Attribution] {}", msg); }
