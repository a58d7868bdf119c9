/*
 * Writes a seeded ten-entry list as JSON beneath a data folder that must already exist: exportJson
 * checks the folder, serialises BuildSample's result in memory and hands the finished text to the
 * file writer in one call.
 */
#include "gameplay/devtools/ExportUnlockAssetsJson.h"

#include <filesystem>
#include <random>

#include "engine/base/Log.h"
#include "engine/base/OutputFile.h"
#include "engine/json/JsonBinding.h"

namespace ExportUnlockAssetsJson {

UnlockAssetList BuildSample(uint32_t seed) {
  static const char* const kinds[] = {"skin", "path", "floor"};
  // The engine's sequence for a seed is fixed by the C++ standard, but the distribution's mapping
  // is not, so another standard library may draw other kinds from the same seed.
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> pick(0, 2);
  UnlockAssetList list;
  for (int i = 0; i < 10; ++i) {
    UnlockAssetInfo info;
    // i = 0 gives 50 and i = 9 gives 500.
    info.needLevel = 50 * (i + 1);
    info.asset = {{kinds[pick(random)], i}};
    list.Res.push_back(info);
  }
  return list;
}

bool exportJson(const std::string& dataDir, uint32_t seed, std::string* error) {
  static eng::Logger log = eng::GetLogger("ExportUnlockAssetsJson");
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(dataDir, ec)) {
    if (error) *error = "no output folder " + dataDir;
    return false;
  }
  const fs::path folder = fs::path(dataDir) / "Resources";
  fs::create_directories(folder, ec);
  const std::string text = eng::json::ToJson(BuildSample(seed));
  const std::string path = (folder / "UnlockAssetInfo.json").string();
  if (!eng::WriteOutputFile(path, text.data(), text.size(), error)) return false;
  log->info("导出UnlockAssetInfo.json成功");
  return true;
}

}  // namespace ExportUnlockAssetsJson
