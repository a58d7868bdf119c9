// pixolet-cdn-bundles: packs each catalogue picture into its own bundle for the
// local CDN (see PictureBundles.h).
//   pixolet-cdn-bundles --source content/cdn --out build/<dir>/cdn [--version 1.0.0]
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/cdn/PictureBundles.h"

int main(int argc, char** argv) {
  PictureBundleOptions options;
  for (int i = 1; i < argc; ++i) {
    // An option that stands last has no value, so it fails each test below and ends in the usage
    // text with status 2, like an unknown option.
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--source") == 0 && hasValue) {
      options.cdnSource = argv[++i];
    } else if (std::strcmp(argv[i], "--out") == 0 && hasValue) {
      options.outDir = argv[++i];
    } else if (std::strcmp(argv[i], "--version") == 0 && hasValue) {
      options.version = argv[++i];
    } else {
      std::fprintf(stderr, "usage: pixolet-cdn-bundles --source DIR --out DIR [--version X.Y.Z]\n");
      return 2;
    }
  }
  // The version may be left out, because the options struct gives it a default.
  if (options.cdnSource.empty() || options.outDir.empty()) {
    std::fprintf(stderr, "usage: pixolet-cdn-bundles --source DIR --out DIR [--version X.Y.Z]\n");
    return 2;
  }
  PictureBundleResult result = MakePictureBundles(options);
  // Status 1 marks a failed run, 2 a wrong command line. Bundles are written one by one, so some
  // may already be in the output folder here.
  if (!result.ok) {
    std::fprintf(stderr, "pixolet-cdn-bundles: %s\n", result.error.c_str());
    return 1;
  }
  std::printf("pixolet-cdn-bundles: %zu picture bundles in %s\n", result.pictures.size(), options.outDir.c_str());
  return 0;
}
