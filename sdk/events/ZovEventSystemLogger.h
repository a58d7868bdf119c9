#pragma once
// The event library's log lines: each message behind "ZovEventSystemLogger: "
// at its console level, on the library's own logger.
#include <string_view>

namespace ZovEventSystem {

class ZovEventSystemLogger {
 public:
  static constexpr std::string_view kPrefix = "ZovEventSystemLogger: ";
  static void LogInfo(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
};

}  // namespace ZovEventSystem
