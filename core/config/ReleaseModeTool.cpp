#include "core/config/ReleaseModeTool.h"

#include "core/config/Global.h"
#include "core/settings/LocalSetting.h"
#include "engine/base/Log.h"

bool ReleaseModeTool::IsReleaseMode() { return Decide(Global::PLATFORM_ANDROID, appVersion_); }

bool ReleaseModeTool::Decide(bool android, const std::string& appVersion) {
  if (android) return false;
  if (hasSyncOnce_) {
    if (specificIP_) return true;
  } else if (!LocalSetting::Has(kSpecificIpKey) || LocalSetting::GetBool(kSpecificIpKey, true)) {
    return true;
  }
  const std::string& online = Global::RemoteConfig().onlineVersion;
  if (online.empty()) return true;
  if (appVersion.compare(online) < 0) return false;  // ordinal, as the back end compares
  static eng::Logger log = eng::GetLogger("ReleaseModeTool");
  log->error("远程Zo版本{}和当前发布版本{}一致", online, appVersion);
  return true;
}

void ReleaseModeTool::SetCheckAnswer(bool specificIP, std::string ip) {
  specificIP_ = specificIP;
  ip_ = std::move(ip);
  hasSyncOnce_ = true;
  LocalSetting::SetBool(kSpecificIpKey, specificIP);
}

void ReleaseModeTool::ResetRunState() {
  hasSyncOnce_ = false;
  specificIP_ = true;
  ip_.clear();
}
