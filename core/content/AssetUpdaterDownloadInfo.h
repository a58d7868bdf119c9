#pragma once
// Progress of a pack update, sent with "UPDATE_PROGRESS".
#include <string>

struct AssetUpdaterDownloadInfo {
  int total = 0;       // files to download
  int downloaded = 0;  // files done
  std::string gameName;
  float sizeProgress = 0.0f;  // 0..1 of the file being fetched

  float Progress() const { return total <= 0 ? 1.0f : static_cast<float>(downloaded) / static_cast<float>(total); }
};
