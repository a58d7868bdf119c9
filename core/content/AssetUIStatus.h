#pragma once
// What a picture cell shows of its bundle: ready, waiting for a download, downloading.
enum class AssetUIStatus : int {
  Updated = 0,
  WaitUpdate = 1,
  Updating = 2,
};
