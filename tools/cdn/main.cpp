// pixolet-cdn: a local content CDN. Serves one or more folders under /resources/Pixolet/.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "tools/testsupport/LoopbackCdn.h"
#include "tools/testsupport/StopSignal.h"

namespace {


void Usage() {
  std::fputs(
      "usage: pixolet-cdn --root <folder> [--root <folder>]... [--port N] [--base /resources/Pixolet/]\n"
      "Serves the folders as one content CDN on 127.0.0.1 until interrupted; a file\n"
      "is taken from the first folder that has it. The catalogue and its images are\n"
      "in content/cdn; the build's cdn folder holds the pictures' own bundles with\n"
      "their assetVersion.txt and assetList.txt.\n",
      stdout);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> roots;
  std::string base = "/resources/Pixolet/";
  // With port 0 the system picks a free port, so the real one is known only after Start; the base
  // URL is therefore printed after it.
  int port = 0;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Advances the loop's own i past the value it returns, so the value is not read as an option
    // in the next round; a missing value exits with status 2.
    auto value = [&](const char* name) -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "pixolet-cdn: %s needs a value\n", name);
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--root") {
      // The order of the --root options is kept, since a file is taken from the first folder that
      // has it.
      roots.push_back(value("--root"));
    } else if (arg == "--port") {
      port = std::atoi(value("--port").c_str());
    } else if (arg == "--base") {
      base = value("--base");
    } else if (arg == "--help") {
      Usage();
      return 0;
    } else {
      std::fprintf(stderr, "pixolet-cdn: unknown option %s\n", arg.c_str());
      return 2;
    }
  }
  if (roots.empty()) {
    std::fprintf(stderr, "pixolet-cdn: --root must name a folder\n");
    return 2;
  }
  // One bad folder stops the program with status 2 before the server is created, even if the
  // others are fine.
  for (const auto& root : roots) {
    if (!std::filesystem::is_directory(root)) {
      std::fprintf(stderr, "pixolet-cdn: --root %s is not a folder\n", root.c_str());
      return 2;
    }
  }
  // Must come before Start, as threads started later inherit this thread's signal mask.
  testsupport::BlockStopSignals();
  testsupport::LoopbackCdn cdn(roots, base);
  if (!cdn.Start(port)) {
    std::fprintf(stderr, "pixolet-cdn: cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  std::printf("%s\n", cdn.BaseUrl().c_str());
  // Pushes the URL out before the blocking wait, for readers on a pipe.
  std::fflush(stdout);
  testsupport::WaitForStopSignal();
  cdn.Stop();
  return 0;
}
