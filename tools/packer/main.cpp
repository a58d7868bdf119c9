// pixolet_packer: packs a content folder into bundles (see Packer.h).
//   pixolet_packer --source content/mainshell --out build/app/content [--pack mainshell]
//                  [--add DIR=PREFIX]... [--stamp file] [--verbose]
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "tools/packer/Packer.h"

// Exit status 2 means a bad command line and 1 a failed pack, with the reason on stderr in both
// cases.
int main(int argc, char** argv) {
  PackOptions options;
  std::string stamp;
  for (int i = 1; i < argc; ++i) {
    // Returns null when the current argument is not this option. On a match it moves i to the
    // value, so the else-if chain must stop there, as a later test would look at the value
    // instead.
    auto value = [&](const char* name) -> const char* {
      if (std::strcmp(argv[i], name) != 0) return nullptr;
      if (i + 1 >= argc) {
        std::fprintf(stderr, "pixolet_packer: %s needs a value\n", name);
        std::exit(2);
      }
      return argv[++i];
    };
    if (const char* v = value("--source")) {
      options.sourceDir = v;
    } else if (const char* v2 = value("--out")) {
      options.outDir = v2;
    } else if (const char* v3 = value("--pack")) {
      options.pack = v3;
    } else if (const char* v4 = value("--stamp")) {
      stamp = v4;
    } else if (const char* v5 = value("--add")) {
      // DIR=PREFIX
      std::string spec = v5;
      // Splits at the first equals sign, so "a=b=c" gives folder "a" and prefix "b=c".
      const auto eq = spec.find('=');
      if (eq == std::string::npos) {
        std::fprintf(stderr, "pixolet_packer: --add needs DIR=PREFIX, not %s\n", v5);
        return 2;
      }
      options.extraSources.push_back({spec.substr(0, eq), spec.substr(eq + 1)});
    } else if (std::strcmp(argv[i], "--verbose") == 0) {
      options.verbose = true;
    } else {
      std::fprintf(stderr, "pixolet_packer: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  if (options.sourceDir.empty() || options.outDir.empty() || options.pack.empty()) {
    std::fprintf(stderr, "usage: pixolet_packer --source DIR --out DIR [--pack NAME] [--add DIR=PREFIX]... [--stamp FILE] [--verbose]\n");
    return 2;
  }
  PackResult result = PackContent(options);
  if (!result.ok) {
    std::fprintf(stderr, "pixolet_packer: %s\n", result.error.c_str());
    return 1;
  }
  std::printf("pixolet_packer: %s: %zu assets in %zu bundles\n", options.pack.c_str(), result.assetCount,
              result.bundleCount);
  // Reached only after a successful pack, and rewritten even if no bundle changed, so a build rule
  // can compare its time stamp with the sources.
  if (!stamp.empty()) {
    // The files of the pack, one per line, relative to the output folder.
    std::ofstream out(stamp, std::ios::trunc);
    for (const auto& f : result.writtenFiles) out << f << "\n";
  }
  return 0;
}
