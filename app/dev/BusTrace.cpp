/*
 * Writes each message the bus reports as one JSON line to a single open file, whose state is
 * shared in the variables below. Open closes an earlier trace, then installs an observer that
 * formats and appends; a failed write is remembered and silences the observer. Close removes the
 * observer first, then flushes, so errors in buffered writes still turn into its result.
 */
#include "app/dev/BusTrace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <fmt/format.h>

#include "engine/base/Clock.h"
#include "engine/bus/MessageBus.h"

namespace {

std::FILE* file = nullptr;
std::string filePath;
std::string failure;  // the first write that failed
size_t lines = 0;

// Keeps the first reason only. It must run right after the failing call, while errno still tells
// about it.
void NoteFailure() {
  if (failure.empty()) failure = "cannot write the bus trace " + filePath + ": " + std::strerror(errno);
}

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) < 0x20) {
      out += fmt::format("\\u{:04x}", static_cast<unsigned>(c));
      continue;
    }
    out += c;
  }
  return out + "\"";
}

}  // namespace

bool BusTrace::Open(const std::string& path, std::string* error) {
  Close();
  file = std::fopen(path.c_str(), "w");
  if (!file) {
    if (error) *error = "cannot write the bus trace " + path + ": " + std::strerror(errno);
    return false;
  }
  filePath = path;
  failure.clear();
  lines = 0;
  eng::MessageBus::Get().SetArgsObserver([](std::string_view name, const std::vector<std::string>& args) {
    if (!file || !failure.empty()) return;
    const auto& clock = eng::Clock::Get();
    std::string line = fmt::format("{{\"frame\":{},\"time\":{:.4f},\"name\":{},\"args\":[", clock.FrameCount(),
                                   clock.Time(), Quoted(name));
    for (size_t i = 0; i < args.size(); ++i) {
      if (i) line += ',';
      // The arguments are joined unquoted, so each must already be JSON text.
      line += args[i];
    }
    line += "]}\n";
    if (std::fputs(line.c_str(), file) == EOF || std::ferror(file)) {
      NoteFailure();
      return;
    }
    ++lines;
  });
  return true;
}

bool BusTrace::Close(std::string* error) {
  if (!file) return true;
  eng::MessageBus::Get().SetArgsObserver(nullptr);
  if (std::fflush(file) != 0 || std::ferror(file)) NoteFailure();
  if (std::fclose(file) != 0) NoteFailure();
  file = nullptr;
  if (failure.empty()) return true;
  if (error) *error = failure;
  return false;
}

bool BusTrace::IsOpen() { return file != nullptr; }

size_t BusTrace::LinesWritten() { return lines; }
