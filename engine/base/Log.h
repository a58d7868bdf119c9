#pragma once
// Named loggers. Every component logs through its own name; one switch set at
// run time decides which levels reach the console (debug mode: all of them).
#include <memory>
#include <string>
#include <string_view>

#include <spdlog/spdlog.h>

namespace eng {

enum class LogLevel { Info, Warning, Error, Fatal, Off };

using Logger = std::shared_ptr<spdlog::logger>;

// The logger of that name, created on first use with the current level.
Logger GetLogger(std::string_view name);

// Applies to every logger, those made before and after.
void SetLogLevel(LogLevel level);
LogLevel GetLogLevel();

// "info", "warning", "error", "fatal", "off"; false when the text is none of them.
bool ParseLogLevel(std::string_view text, LogLevel& out);

// Writes one line at that level whatever the switch says: for the few faults
// the player must hear of even with logging off (a save that failed).
void LogPastSwitch(const Logger& logger, LogLevel level, std::string_view text);

// What a log line may show of an outside text (a reply body): at most maxBytes,
// cut on a character boundary, followed by the full length when cut.
std::string LogPreview(std::string_view text, size_t maxBytes = 256);

// Tests capture what was logged through this sink (lines as "[name] [level] text").
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  bool Contains(std::string_view text) const;
  std::string Text() const;
  void Clear();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
