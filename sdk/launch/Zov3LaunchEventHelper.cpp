/*
 * Sends launch events through an optional hook, each operation at most once per settings store.
 * Every public method first asks TakeOnce, which both tests and uses up its flag.
 */
#include "sdk/launch/Zov3LaunchEventHelper.h"

#include "core/settings/LocalSetting.h"

namespace ZovLaunch {

// The hook is tested first, so without one no flag is used up. Saving comes before sending: a
// crash in between loses the event but doesn't repeat it.
bool Zov3LaunchEventHelper::TakeOnce(const char* flag) {
  if (!EventLogger || LocalSetting::Has(flag)) return false;
  LocalSetting::SetInt(flag, 1);
  LocalSetting::Save();
  return true;
}

void Zov3LaunchEventHelper::LogAttributionCategoryAndMediaSource(const std::string& category,
                                                                 const std::string& mediaSource) {
  // One flag covers both events below.
  if (!TakeOnce("LogAttributionCategory")) return;
  EventLogger(ATTRIBUTION, "category", category);
  EventLogger(ATTRIBUTION, "media_source", mediaSource);
}

void Zov3LaunchEventHelper::LogUserModeChange(const std::string& oldUserMode, const std::string& newUserMode) {
  if (!TakeOnce("LogUserModeChange")) return;
  EventLogger(ATTRIBUTION, "user_mode_change", oldUserMode + "->" + newUserMode);
}

void Zov3LaunchEventHelper::LogLoadingSceneShow() {
  if (!TakeOnce("LogLoadingSceneShow")) return;
  EventLogger(USERPATH, "path", "loading_scene");
}

void Zov3LaunchEventHelper::LogMainSceneShow() {
  if (!TakeOnce("LogMainSceneShow")) return;
  EventLogger(USERPATH, "path", "main_scene");
}

}  // namespace ZovLaunch
