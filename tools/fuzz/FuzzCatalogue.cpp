// The picture catalogue and the unlock ladder as the content CDN or the cache
// hands them over: read, checked for a playable picture and bound into the views
// the screens use. Nothing here may throw, and every view the binding builds
// holds only pictures of the catalogue it was given.
#include <string>

#include "core/config/Env.h"
#include "core/config/Global.h"
#include "core/settings/LocalSetting.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"
#include "gameplay/data/DataManager.h"
#include "gameplay/data/RemoteGameAssetsDic.h"
#include "tools/fuzz/FuzzTarget.h"

namespace {

void SetUpOnce() {
  eng::SetLogLevel(eng::LogLevel::Off);
  eng::Clock::Get().UseFakeClock(true);
  eng::Clock::Get().SetFakeDate(2027, 1, 10);
  // No built-in copies: a text that binds to nothing then binds to nothing at all.
  eng::BuiltinResources::SetRoot("/nonexistent-pixolet-fuzz");
  LocalSetting::SetString(DataManager::kFistLaunchTime, "1798000000");
  eng::KeyValueStore::Get().SetFloat(DataManager::kLastLaunchTime, 1799200000.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (SetUpOnce(), true);
  (void)ready;
  const std::string text(reinterpret_cast<const char*>(data), size);

  // The reader alone, and its own written form read back.
  RemoteGameAssetsDic parsed;
  if (RemoteGameAssetsDic::Parse(text, parsed)) {
    RemoteGameAssetsDic again;
    FUZZ_CHECK(RemoteGameAssetsDic::Parse(parsed.ToJson(), again));
    FUZZ_CHECK(again.Res.size() == parsed.Res.size());
  }

  // Through the cache, as a launch without a download binds it; either A/B group.
  Env::ResetRunState();
  LocalSetting::SetInt(Global::APP_KEY_AB_MODE, size > 0 ? data[0] & 1 : 0);
  LocalSetting::SetString(Global::APP_KEY_REMOTEASSETLIST, text);
  LocalSetting::SetString(Global::APP_KEY_REMOTEUNLOCKASSETINFO, text);
  DataManager& manager = DataManager::Instance();
  manager.LoadGameAssets();
  manager.BindModel();
  manager.LoadUnlockInfo();
  for (const auto& info : manager.AllGameAssets()) {
    FUZZ_CHECK(info != nullptr);
    FUZZ_CHECK(manager.GetInfoByMetaId(info->metaId) != nullptr);
    info->addDate();
  }
  for (const auto& [name, list] : manager.GameAssetsDic()) {
    for (const auto& info : list) FUZZ_CHECK(info != nullptr);
  }
  manager.GetNextGame();
  manager.GetNextFreeGame();
  manager.DisplayedLevelInfos();
  for (const auto& step : manager.UnlockAssetInfos()) (void)step.needLevel;
  return 0;
}
