/*
 * Init calls the overridable LoadDataBytes; Close unloads whatever dataBytesPath names.
 */
#include "gameplay/play/BaseGame.h"

#include "core/resources/ResourcesManager.h"

void BaseGame::Init() { (void)LoadDataBytes(); }

void BaseGame::Close() {
  if (!dataBytesPath.empty()) ResourcesManager::UnloadAsset(dataBytesPath);
}
