// pixolet-animation-table ORI OUTDIR: the animation-table converter.
#include <cstdio>
#include <string>

#include "gameplay/devtools/AnimationTableExchange.h"
#include "engine/base/Log.h"

int main(int argc, char** argv) {
  // argc counts the program name, so 3 means exactly two arguments.
  if (argc != 3) {
    std::fprintf(stderr, "usage: pixolet-animation-table ORI OUTDIR\n");
    return 2;
  }
  // Set before the exchange so that the level already applies to what it logs.
  eng::SetLogLevel(eng::LogLevel::Info);
  std::string error;
  if (!AnimationTableExchange::Exchange(argv[1], argv[2], &error)) {
    std::fprintf(stderr, "pixolet-animation-table: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
