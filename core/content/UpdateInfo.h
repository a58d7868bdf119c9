#pragma once
// The record of one per-picture bundle download, sent with "UpdateDownloadState"
// every frame while it runs and once more when it ends.
#include <string>

struct UpdateInfo {
  enum State : int { WORKING = 0, SUCCESS = 1, FAILED = 2 };

  State state = WORKING;
  float progress = 0.0f;  // 0..1 over every bundle of the download, by size
  std::string gameName;
};
