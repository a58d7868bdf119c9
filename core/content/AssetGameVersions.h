#pragma once
// The version document "assetVersion.txt": one entry per content pack.
#include <optional>
#include <string>
#include <vector>

struct AssetGameVersion {
  std::string gameName;
  std::string version;
  bool isSplit = false;    // not shipped as one bundle in the built-in folder
  bool isPreload = false;  // CDN copy: belongs to the preload set

  template <class V>
  void Fields(V& v) {
    v("gameName", gameName);
    v("version", version);
    v("isSplit", isSplit);
    v("isPreload", isPreload);
  }
};

struct AssetGameVersions {
  std::optional<std::vector<AssetGameVersion>> assetGameVersions;

  template <class V>
  void Fields(V& v) {
    v("assetGameVersions", assetGameVersions);
  }
};
