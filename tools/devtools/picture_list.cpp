// pixolet-picture-list FOLDER | --count-colours PNG: the picture server's list,
// or the number of distinct colours of one picture.
#include <cstdio>
#include <string>

#include "gameplay/devtools/PictureList.h"
#include "engine/base/Log.h"

int main(int argc, char** argv) {
  eng::SetLogLevel(eng::LogLevel::Info);
  std::string error;
  if (argc == 3 && std::string(argv[1]) == "--count-colours") {
    const auto count = PictureList::CountColours(argv[2], &error);
    if (!count) {
      std::fprintf(stderr, "pixolet-picture-list: %s\n", error.c_str());
      return 1;
    }
    std::printf("%d\n", *count);
    return 0;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: pixolet-picture-list FOLDER | --count-colours PNG\n");
    return 2;
  }
  if (!PictureList::UpdateJson(argv[1], &error)) {
    std::fprintf(stderr, "pixolet-picture-list: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
