#pragma once
// The pictures' own bundles of the local CDN: one bundle per catalogue picture,
// "<id>.bundle", holding the picture's image under its file name ("<id>.png" or
// "<id>.svg", loaded as "Gameplay/<id>/<file name>"), and the CDN documents
// "assetVersion.txt" and "assetList.txt" that list each bundle with its MD5 and
// size. Every file is written through a temporary file renamed into place.
#include <string>
#include <vector>

struct PictureBundleOptions {
  std::string cdnSource;  // folder with img/<id>.png and svg/<id>.svg
  std::string outDir;
  std::string version = "1.0.0";
};

struct PictureBundleResult {
  bool ok = false;
  std::string error;
  std::vector<std::string> pictures;  // ids, sorted
};

PictureBundleResult MakePictureBundles(const PictureBundleOptions& options);
