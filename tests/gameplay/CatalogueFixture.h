#pragma once
// A fresh store and world per test (CoreTest), the built-in catalogue copies of the
// source tree, group A, and helpers to drive downloads and bind synthetic catalogues.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../core/CoreFixture.h"
#include "core/settings/LocalSetting.h"
#include "tests/engine/NetTestFrames.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/net/HttpTransport.h"
#include "core/util/CivilDays.h"
#include "gameplay/data/DataManager.h"
#include "gameplay/data/GameAssetRecord.h"

namespace cattest {

namespace fs = std::filesystem;
inline const fs::path kContent = fs::path(PIXOLET_SOURCE_DIR) / "content";

inline std::string ReadFile(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream out;
  out << f.rdbuf();
  return out.str();
}

class DataTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    eng::BuiltinResources::SetRoot((kContent / "catalogue").string());
    LocalSetting::SetInt("ABMODE", 0);
    GameAssetRecord::ClearCaches();
    DataManager::OKDialogHandler = nullptr;
  }
  void TearDown() override {
    DataManager::OKDialogHandler = nullptr;
    eng::BuiltinResources::SetRoot("");
    Env::SetContentCdnBase(Env::kDefaultContentCdnBase);
    CoreTest::TearDown();
  }
  void RestartKeepingGroup() {
    Restart();
    GameAssetRecord::ClearCaches();
  }
  static bool PumpUntil(const std::function<bool()>& done, int maxFrames = 900, double maxWallSeconds = 60.0) {
    return nettest::PumpUntil(done, maxFrames, maxWallSeconds);
  }
  static DataManager& Data() { return DataManager::Instance(); }
  // Installs firstDaysAgo days before the fake date's noon, launched now.
  static void Launch(int year, int month, int day, int firstDaysAgo) {
    eng::Clock::Get().SetFakeDate(year, month, day);
    const int64_t now = LocalWallSeconds();
    eng::KeyValueStore::Get().SetString(DataManager::kFistLaunchTime, std::to_string(now - firstDaysAgo * 86400LL));
    eng::KeyValueStore::Get().SetFloat(DataManager::kLastLaunchTime, static_cast<float>(now));
  }
  static std::vector<std::string> Ids(const std::vector<GameAssetInfoPtr>& list) {
    std::vector<std::string> out;
    for (const auto& p : list) out.push_back(p ? p->metaId : "<none>");
    return out;
  }
  // Binds a catalogue text through the cache path, as a launch without a download would.
  static void BindText(const std::string& text) {
    LocalSetting::SetString(Global::APP_KEY_REMOTEASSETLIST, text);
    Data().useLocalConfig = true;
    Data().InitDataManager();
    Data().LoadLocalConfigIfRemoteFailed(false);
  }
};

}  // namespace cattest
