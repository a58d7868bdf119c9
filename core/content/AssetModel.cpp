/*
 * Checks a picture's bundle against the store; only NeedDownload refreshes the status, and
 * StartUpdate acts on it, so check before starting an update.
 */
#include "core/content/AssetModel.h"

bool AssetModel::NeedDownload() {
  status = SimpleAssetUpdater::GetAssetStatus(gameName);
  return status != AssetUpdateStatus::Updated;
}

AssetUIStatus AssetModel::GetStatus() {
  if (!NeedDownload()) return AssetUIStatus::Updated;
  return updater.IsWorking() ? AssetUIStatus::Updating : AssetUIStatus::WaitUpdate;
}

void AssetModel::StartUpdate() {
  if (updater.IsWorking()) return;
  if (status == AssetUpdateStatus::Updated) return;
  updater.StartUpdate({gameName}, gameName);
}
