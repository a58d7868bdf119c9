#include "app/dev/BusTrace.h"

#include <cstdio>

#include <fmt/format.h>

#include "engine/base/Clock.h"
#include "engine/bus/MessageBus.h"

namespace {

std::FILE* file = nullptr;
size_t lines = 0;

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
    if (error) *error = "cannot write the bus trace " + path;
    return false;
  }
  lines = 0;
  eng::MessageBus::Get().SetArgsObserver([](std::string_view name, const std::vector<std::string>& args) {
    if (!file) return;
    const auto& clock = eng::Clock::Get();
    std::string line = fmt::format("{{\"frame\":{},\"time\":{:.4f},\"name\":{},\"args\":[", clock.FrameCount(),
                                   clock.Time(), Quoted(name));
    for (size_t i = 0; i < args.size(); ++i) {
      if (i) line += ',';
      line += args[i];
    }
    line += "]}\n";
    std::fputs(line.c_str(), file);
    ++lines;
  });
  return true;
}

void BusTrace::Close() {
  if (!file) return;
  eng::MessageBus::Get().SetArgsObserver(nullptr);
  std::fclose(file);
  file = nullptr;
}

bool BusTrace::IsOpen() { return file != nullptr; }

size_t BusTrace::LinesWritten() { return lines; }
