// pixolet-unlock-export OUTDIR [--seed N]: writes a sample unlock ladder.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "gameplay/devtools/ExportUnlockAssetsJson.h"
#include "engine/base/Log.h"

int main(int argc, char** argv) {
  std::string dir;
  // Without --seed each run draws a fresh seed; passing one makes the seed repeatable.
  uint32_t seed = std::random_device{}();
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--seed" && i + 1 < argc) {
      char* end = nullptr;
      const unsigned long v = std::strtoul(argv[++i], &end, 10);
      // Where unsigned long has 64 bits, the limit keeps the cast below from cutting the value:
      // 4294967296 would become 0. *end rejects trailing text such as "12x".
      if (!end || *end || v > 0xFFFFFFFFul) {
        std::fprintf(stderr, "pixolet-unlock-export: --seed needs a whole number\n");
        return 2;
      }
      seed = static_cast<uint32_t>(v);
    } else if (dir.empty() && a.rfind("--", 0) != 0) {
      dir = a;
    } else {
      std::fprintf(stderr, "usage: pixolet-unlock-export OUTDIR [--seed N]\n");
      return 2;
    }
  }
  if (dir.empty()) {
    std::fprintf(stderr, "usage: pixolet-unlock-export OUTDIR [--seed N]\n");
    return 2;
  }
  eng::SetLogLevel(eng::LogLevel::Info);
  std::string error;
  if (!ExportUnlockAssetsJson::exportJson(dir, seed, &error)) {
    std::fprintf(stderr, "pixolet-unlock-export: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
