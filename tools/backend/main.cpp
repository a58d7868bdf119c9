// pixolet-backend: a stand-in for the maker's back end on 127.0.0.1. Prints its
// base, then one line per request, until interrupted.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "sdk/events/EventSettings.h"
#include "sdk/network/BackendSettings.h"
#include "sdk/network/SettingsFile.h"
#include "tools/testsupport/LoopbackBackend.h"
#include "tools/testsupport/StopSignal.h"

namespace {


void Usage() {
  std::fputs(
      "usage: pixolet-backend [--port N] [--tls FOLDER] [--settings FILE]\n"
      "Answers the client API and the event collector of the maker's back end on\n"
      "127.0.0.1 (port 8090 by default, 0 for a free one) until interrupted, and\n"
      "prints each accepted event batch deciphered. --tls serves HTTPS under a\n"
      "fresh CA written to FOLDER/ca.pem (give it to pixolet --backend-ca).\n"
      "--settings reads the signature and event keys from a game's\n"
      "sdk-settings.json, for a game whose data folder overrides them.\n",
      stdout);
}

}  // namespace

int main(int argc, char** argv) {
  int port = 8090;
  testsupport::LoopbackBackend::Options options;
  std::string settingsFile;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Takes the option's value from the next argument. It captures i by reference and advances it,
    // so the loop carries on after the value: for "--port 0" at i = 1 it returns argv[2], leaves i
    // at 2, and the loop moves on to 3. An option with nothing behind it ends the program with
    // status 2.
    auto value = [&](const char* name) -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "pixolet-backend: %s needs a value\n", name);
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--port") {
      const std::string text = value("--port");
      char* end = nullptr;
      const long n = std::strtol(text.c_str(), &end, 10);
      // strtol turns empty text into 0 with end at the terminator, which would pass as port 0, so
      // emptiness has its own test. *end catches trailing text such as "80x", and a number too
      // large for long saturates and fails the range test.
      if (text.empty() || *end || n < 0 || n > 65535) {
        std::fprintf(stderr, "pixolet-backend: --port needs 0 to 65535, not '%s'\n", text.c_str());
        return 2;
      }
      port = static_cast<int>(n);
    } else if (arg == "--tls") {
      options.tlsFolder = value("--tls");
    } else if (arg == "--settings") {
      settingsFile = value("--settings");
    } else if (arg == "--help") {
      Usage();
      return 0;
    } else {
      std::fprintf(stderr, "pixolet-backend: unknown option %s\n", arg.c_str());
      return 2;
    }
  }
  ZovNetwork::BackendSettings settings;
  ZovEventSystem::EventSettings events;
  if (!settingsFile.empty()) {
    const auto doc = ZovNetwork::ReadSettingsObject(settingsFile, "back-end and event settings");
    // A file that cannot be read or applied in full is reported but does not stop the run. This
    // branch is also reached without a document, so the event overlay below tests doc again before
    // using it.
    if (!doc || !settings.Overlay(*doc, settingsFile)) {
      std::fprintf(stderr, "pixolet-backend: %s could not be read in full\n", settingsFile.c_str());
    }
    if (doc && !events.Overlay(*doc, settingsFile)) {
      std::fprintf(stderr, "pixolet-backend: the event settings of %s could not be read in full\n", settingsFile.c_str());
    }
  }
  options.key = settings.signatureKey;
  options.eventKey = events.key;
  options.print = true;
  // Threads inherit the signal mask of the thread that starts them, so the block comes before the
  // backend is started.
  testsupport::BlockStopSignals();
  testsupport::LoopbackBackend backend(options);
  if (!backend.Start(port)) {
    std::fprintf(stderr, "pixolet-backend: %s\n", backend.Error().c_str());
    return 1;
  }
  std::printf("%s\n", backend.BaseUrl().c_str());
  if (!options.tlsFolder.empty()) std::printf("CA: %s\n", backend.CaFile().c_str());
  // stdout is fully buffered when piped and the wait below blocks, so without the flush a script
  // reading the base would get nothing until the end.
  std::fflush(stdout);
  testsupport::WaitForStopSignal();
  backend.Stop();
  return 0;
}
