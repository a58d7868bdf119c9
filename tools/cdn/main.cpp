// pixolet-cdn: a local content CDN. Serves <folder> under /resources/Pixolet/.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "tools/testsupport/LoopbackCdn.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

void Usage() {
  std::fputs(
      "usage: pixolet-cdn --root <folder> [--port N] [--base /resources/Pixolet/]\n"
      "Serves <folder> as the content CDN on 127.0.0.1 until interrupted.\n"
      "The folder holds assetVersion.txt, assetList.txt and the pack files.\n",
      stdout);
}

}  // namespace

int main(int argc, char** argv) {
  std::string root;
  std::string base = "/resources/Pixolet/";
  int port = 0;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](const char* name) -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "pixolet-cdn: %s needs a value\n", name);
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--root") {
      root = value("--root");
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
  if (root.empty() || !std::filesystem::is_directory(root)) {
    std::fprintf(stderr, "pixolet-cdn: --root must name a folder\n");
    return 2;
  }
  testsupport::LoopbackCdn cdn(root, base);
  if (!cdn.Start(port)) {
    std::fprintf(stderr, "pixolet-cdn: cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::printf("%s\n", cdn.BaseUrl().c_str());
  std::fflush(stdout);
  while (!g_stop) pause();
  cdn.Stop();
  return 0;
}
