/*
 * Writes tagged console lines through the engine's log, each method at its own level. Every one of
 * them checks the SDK's verbose switch first, errors included, so with the switch off nothing is
 * written.
 */
#include "sdk/logger/DebugLogger.h"

#include "engine/base/Log.h"
#include "sdk/logger/ZoLoggerSdk.h"

namespace ZoLogger {
namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("DebugLogger");
  return log;
}

bool Verbose() { return ZoLoggerSdk::Instance().IsVerboseLogging(); }

}  // namespace

void DebugLogger::D(const std::string& tag, const std::string& log) {
  if (Verbose()) Log()->info("{} {} {}", kPrefix, tag, log);
}

void DebugLogger::UserDebug(const std::string& tag, const std::string& log) {
  if (Verbose()) Log()->info("{} {} {}", kPrefix, tag, log);
}

void DebugLogger::W(const std::string& log, const std::string& tag) {
  if (Verbose()) Log()->warn("{} {} {}", kPrefix, tag, log);
}

void DebugLogger::E(const std::string& tag, const std::string& log) {
  if (Verbose()) Log()->error("{} {} {}", kPrefix, tag, log);
}

// The text goes on a second line with what() directly after it, so "failed: " and "timeout" read
// "failed: timeout".
void DebugLogger::E(const std::string& tag, const std::string& log, const std::exception& exception) {
  if (Verbose()) Log()->error("{} {} \n {}{}", kPrefix, tag, log, exception.what());
}

}  // namespace ZoLogger
