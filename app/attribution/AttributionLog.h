#pragma once
// The attribution log lines, behind one prefix.
#include <string_view>

class AttributionLog {
 public:
  static void Log(std::string_view msg);
  static void LogError(std::string_view msg);
};
