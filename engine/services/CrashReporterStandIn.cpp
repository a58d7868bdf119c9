/*
 * Records crash-reporter calls and sets process-wide handlers that add a last line when the
 * process dies. Init copies the record's path into a fixed buffer, because a signal handler must
 * not allocate, and then installs the signal handlers. EnableExceptionHandler takes effect only
 * after a successful Init and adds a terminate handler. Both kinds of handler write through
 * WriteCrashLine.
 */
#include "engine/services/CrashReporterStandIn.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"

namespace eng {
namespace {

using Json = nlohmann::ordered_json;

Logger& Log() {
  static Logger log = GetLogger("CrashReporter");
  return log;
}

// Fixed before any handler can run; the handlers only read them.
char gCrashFile[4096];
volatile sig_atomic_t gCrashWritten = 0;
bool gSignalsInstalled = false;
bool gTerminateInstalled = false;

constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

const char* SignalName(int signal) {
  switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    default: return "signal";
  }
}

// Cuts text that doesn't fit and adds no closing zero; used is the length the caller writes.
void Append(char* line, size_t& used, size_t capacity, const char* text) {
  while (*text && used + 1 < capacity) line[used++] = *text++;
}

// open, write and close only: async-signal-safe. One line per process.
void WriteCrashLine(const char* what) {
  if (gCrashWritten || gCrashFile[0] == '\0') return;
  // Set before the file is opened, so a second fault during the write doesn't start another line.
  gCrashWritten = 1;
  char line[128];
  size_t used = 0;
  Append(line, used, sizeof(line), "{\"call\":\"crash\",\"args\":[\"");
  Append(line, used, sizeof(line), what);
  Append(line, used, sizeof(line), "\"]}\n");
  const int fd = ::open(gCrashFile, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const ssize_t ignored = ::write(fd, line, used);
  (void)ignored;
  ::close(fd);
}

void OnFatalSignal(int signal) {
  WriteCrashLine(SignalName(signal));
  // Die of the same signal, as without us.
  struct sigaction plain {};
  // The signal is blocked while its handler runs, so the raise below stays pending and kills the
  // process by default action on return.
  plain.sa_handler = SIG_DFL;
  sigemptyset(&plain.sa_mask);
  ::sigaction(signal, &plain, nullptr);
  ::raise(signal);
}

void OnTerminate() {
  WriteCrashLine("terminate");
  std::abort();  // the abort signal finds the line written and only re-raises
}

}  // namespace

void CrashReporterStandIn::SetDebug(bool debug) { record_.Write("setDebug", Json::array({debug})); }

bool CrashReporterStandIn::Init(const std::string& appId) {
  if (appId.empty()) {
    Log()->error("crash reporter: an empty app id is refused; crashes go unreported");
    record_.Write("init", Json::array({StandInRecord::Secret(appId), "refused"}));
    return false;
  }
  record_.Write("init", Json::array({StandInRecord::Secret(appId)}));
  initialised_ = true;
  const std::string path = record_.FilePath();
  // The closing zero needs room too, so 4095 bytes is the longest path that fits. Otherwise this
  // call sets no handler and still returns true.
  if (path.empty() || path.size() >= sizeof(gCrashFile)) return true;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  // The path must be in place before the handlers that read it are installed.
  std::memcpy(gCrashFile, path.c_str(), path.size() + 1);
  if (!gSignalsInstalled) {
    gSignalsInstalled = true;
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (int signal : kFatalSignals) ::sigaction(signal, &action, nullptr);
  }
  return true;
}

void CrashReporterStandIn::EnableExceptionHandler() {
  record_.Write("enableExceptionHandler", Json::array());
  if (!initialised_) {
    Log()->warn("crash reporter: not initialised, uncaught exceptions go unreported");
    return;
  }
  if (!gTerminateInstalled) {
    gTerminateInstalled = true;
    std::set_terminate(OnTerminate);
  }
}

}  // namespace eng
