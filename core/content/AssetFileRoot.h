#pragma once
// The file-list document "assetList.txt": every file of every content pack.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct AssetFileInfo {
  std::string fileName;  // relative to the content root, "/" separators
  std::string md5;       // 32 lower-case hex digits
  uint64_t size = 0;

  template <class V>
  void Fields(V& v) {
    v("fileName", fileName);
    v("md5", md5);
    v("size", size);
  }
};

struct AssetFileNode {
  std::string gameName;
  std::optional<std::vector<AssetFileInfo>> assetFiles;

  template <class V>
  void Fields(V& v) {
    v("gameName", gameName);
    v("assetFiles", assetFiles);
  }
};

struct AssetFileRoot {
  std::optional<std::vector<AssetFileNode>> assetNodes;

  template <class V>
  void Fields(V& v) {
    v("assetNodes", assetNodes);
  }
};
