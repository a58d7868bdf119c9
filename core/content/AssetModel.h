#pragma once
// One picture's own bundle as a picture cell sees it: whether it must be
// downloaded, what to show meanwhile, and starting the download. Main thread only.
#include <string>

#include "core/config/CommonEnum.h"
#include "core/content/AssetUIStatus.h"
#include "core/content/AssetUpdateStatus.h"
#include "core/content/SimpleAssetUpdater.h"

class AssetModel {
 public:
  AssetModel(GAME_TYPE type, std::string name) : gameType(type), gameName(std::move(name)) {}
  AssetModel(const AssetModel&) = delete;
  AssetModel& operator=(const AssetModel&) = delete;

  // Refreshes status from the store and the CDN version document; true unless Updated.
  bool NeedDownload();
  // Updated when nothing is to be downloaded, Updating while a download runs, else WaitUpdate.
  AssetUIStatus GetStatus();
  // Nothing while a download runs; otherwise downloads the picture's bundle
  // unless its status is Updated.
  void StartUpdate();

  GAME_TYPE gameType;
  std::string gameName;
  AssetUpdateStatus status = AssetUpdateStatus::NotExsited;
  SimpleAssetUpdater updater;
};
