#pragma once
// Packs one content pack. Every file under the source folder is an asset at
// "Assets/OutResources/" + its path below the folder; the files of one folder go
// into one bundle named pack + "/" + folder path in lower case + ".bundle"
// (files right in the source folder: pack + "/" + pack + ".bundle"). Output,
// below the output folder:
//   bundles                   the dependency manifest ("AssetBundleManifest")
//   <pack>/manifest.bundle    the asset map "Manifest.txt"
//   <pack>/...bundle          the content bundles
// A template or material that names another bundle's asset (by its path below
// the pack, with or without extension) makes its bundle depend on that one.
#include <string>
#include <vector>

struct PackOptions {
  std::string sourceDir;
  std::string outDir;
  std::string pack = "mainshell";
  // More folders packed as if they stood below sourceDir at the given path
  // ("content/audio" as "Main/Audio"), so shared sources are not copied.
  std::vector<std::pair<std::string, std::string>> extraSources;
  bool verbose = false;
};

struct PackResult {
  bool ok = false;
  std::string error;
  std::vector<std::string> writtenFiles;  // relative to outDir, "/" separators
  size_t assetCount = 0;
  size_t bundleCount = 0;
};

PackResult PackContent(const PackOptions& options);
