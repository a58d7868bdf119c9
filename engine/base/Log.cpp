/*
 * Hands out named spdlog loggers that share one console sink and one level, and can copy their
 * output into memory. The Registry behind Reg holds the loggers, the level and the active captures
 * under its mutex, so a level change or a LogCapture reaches loggers made before and after it.
 * LogPastSwitch goes straight to a logger's sinks instead, whatever the level.
 */
#include "engine/base/Log.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace eng {
namespace {

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
    case LogLevel::Fatal: return spdlog::level::critical;
    case LogLevel::Off: return spdlog::level::off;
  }
  // Reached for a value outside the enum, which then logs nothing.
  return spdlog::level::off;
}

class CaptureSink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::string Text() {
    std::lock_guard lock(mutex_);
    return text_;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    text_.clear();
  }

 protected:
  // base_sink already holds mutex_ when it calls this, so locking here again would deadlock. Text
  // and Clear come from outside and take the lock themselves.
  void sink_it_(const spdlog::details::log_msg& msg) override {
    text_ += "[";
    text_.append(msg.logger_name.data(), msg.logger_name.size());
    text_ += "] [";
    auto lv = spdlog::level::to_string_view(msg.level);
    text_.append(lv.data(), lv.size());
    text_ += "] ";
    text_.append(msg.payload.data(), msg.payload.size());
    text_ += "\n";
  }
  void flush_() override {}

 private:
  std::string text_;
};

struct Registry {
  std::mutex mutex;
  LogLevel level = LogLevel::Off;
  std::shared_ptr<spdlog::sinks::sink> console;
  std::vector<std::shared_ptr<CaptureSink>> captures;
  std::vector<Logger> loggers;

  Registry() {
    console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    console->set_pattern("[%H:%M:%S.%e] [%n] [%^%l%$] %v");
  }
};

Registry& Reg() {
  static Registry* registry = new Registry();  // lives past static destruction
  return *registry;
}

}  // namespace

Logger GetLogger(std::string_view name) {
  auto& reg = Reg();
  std::lock_guard lock(reg.mutex);
  for (auto& logger : reg.loggers) {
    // The same name gives the same logger, so callers may keep it in a static and still follow
    // later level changes.
    if (logger->name() == name) return logger;
  }
  auto logger = std::make_shared<spdlog::logger>(std::string(name));
  logger->sinks().push_back(reg.console);
  // A logger first asked for during a capture is captured too.
  for (auto& capture : reg.captures) logger->sinks().push_back(capture);
  logger->set_level(ToSpd(reg.level));
  logger->flush_on(spdlog::level::err);
  reg.loggers.push_back(logger);
  return logger;
}

void SetLogLevel(LogLevel level) {
  auto& reg = Reg();
  std::lock_guard lock(reg.mutex);
  // Stored as well as applied, for loggers created later.
  reg.level = level;
  for (auto& logger : reg.loggers) logger->set_level(ToSpd(level));
}

LogLevel GetLogLevel() {
  auto& reg = Reg();
  std::lock_guard lock(reg.mutex);
  return reg.level;
}

// Matches exact lower-case names. An unknown one leaves out unchanged.
bool ParseLogLevel(std::string_view text, LogLevel& out) {
  static const std::pair<std::string_view, LogLevel> names[] = {
      {"info", LogLevel::Info},   {"warning", LogLevel::Warning}, {"warn", LogLevel::Warning},
      {"error", LogLevel::Error}, {"fatal", LogLevel::Fatal},     {"off", LogLevel::Off}};
  for (const auto& [name, level] : names) {
    if (name == text) {
      out = level;
      return true;
    }
  }
  return false;
}

void LogPastSwitch(const Logger& logger, LogLevel level, std::string_view text) {
  if (!logger || level == LogLevel::Off) return;
  spdlog::details::log_msg msg(logger->name(), ToSpd(level), spdlog::string_view_t(text.data(), text.size()));
  for (auto& sink : logger->sinks()) {
    try {
      // Calling the sink directly skips the level checks, both the logger's and the sink's own,
      // which spdlog makes in the logger.
      sink->log(msg);
      sink->flush();
    } catch (const std::exception&) {
      // A log line must never take the game down.
    }
  }
}

std::string LogPreview(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  size_t cut = maxBytes;
  // Back off over UTF-8 continuation bytes so the prefix ends on a whole character.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

struct LogCapture::Impl {
  std::shared_ptr<CaptureSink> sink = std::make_shared<CaptureSink>();
  LogLevel previous = LogLevel::Off;
};

LogCapture::LogCapture() : impl_(std::make_unique<Impl>()) {
  auto& reg = Reg();
  {
    // The block ends before SetLogLevel is called, because that takes the same mutex, which is not
    // recursive.
    std::lock_guard lock(reg.mutex);
    reg.captures.push_back(impl_->sink);
    for (auto& logger : reg.loggers) logger->sinks().push_back(impl_->sink);
    impl_->previous = reg.level;
  }
  // A capture wants every line; the console keeps its own level.
  impl_->sink->set_level(spdlog::level::trace);
  // The console is held at the old level before the loggers are raised to Info; otherwise it would
  // start printing lines that were switched off.
  reg.console->set_level(ToSpd(impl_->previous));
  SetLogLevel(LogLevel::Info);
}

// Detaches the sink from the registry and from each logger, then puts back the level found at the
// start, even if it was changed during the capture.
LogCapture::~LogCapture() {
  auto& reg = Reg();
  {
    std::lock_guard lock(reg.mutex);
    auto& caps = reg.captures;
    caps.erase(std::remove(caps.begin(), caps.end(), impl_->sink), caps.end());
    for (auto& logger : reg.loggers) {
      auto& sinks = logger->sinks();
      sinks.erase(std::remove(sinks.begin(), sinks.end(), impl_->sink), sinks.end());
    }
  }
  // The console sink stops filtering, so the loggers' level decides again what it prints.
  reg.console->set_level(spdlog::level::trace);
  SetLogLevel(impl_->previous);
}

bool LogCapture::Contains(std::string_view text) const {
  // Searches a copy taken under the sink's lock, so other threads may go on logging.
  return impl_->sink->Text().find(text) != std::string::npos;
}
std::string LogCapture::Text() const { return impl_->sink->Text(); }
void LogCapture::Clear() { impl_->sink->Clear(); }

}  // namespace eng
