#pragma once
// The unlock-list exporter: a sample ladder of ten steps, levels 50 to 500,
// each unlocking id i of a kind drawn from "skin", "path" and "floor", written
// as "Resources/UnlockAssetInfo.json" under a data folder.
#include <cstdint>
#include <string>

#include "gameplay/data/UnlockAssetInfo.h"

namespace ExportUnlockAssetsJson {

UnlockAssetList BuildSample(uint32_t seed);
// False with the reason in error; the file is written whole or not at all.
bool exportJson(const std::string& dataDir, uint32_t seed, std::string* error);

}  // namespace ExportUnlockAssetsJson
