#pragma once
// The logger SDK's console lines, "[ZoLogger] tag text", written only while the
// SDK's verbose logging is on (asked anew for every line, so keep it out of
// per-frame code).
#include <exception>
#include <string>

namespace ZoLogger {

class DebugLogger {
 public:
  static void D(const std::string& tag, const std::string& log);
  static void UserDebug(const std::string& tag, const std::string& log);
  // Text first, then tag.
  static void W(const std::string& log, const std::string& tag);
  static void E(const std::string& tag, const std::string& log);
  static void E(const std::string& tag, const std::string& log, const std::exception& exception);

  static constexpr const char* kPrefix = "[ZoLogger]";
};

}  // namespace ZoLogger
