/*
 * Resolves which remote-switch record is in force and holds small helpers for names and short
 * numbers. RemoteConfig chooses again at each call and hands out a reference to the record itself,
 * so writes through it are seen by later callers. A reference taken before SetRemoteConfig may
 * point to a record that is no longer the one in force.
 */
#include "core/config/Global.h"

#include "core/config/Env.h"
#include "core/ports/IRemoteSwitchDefaults.h"
#include "core/settings/LocalSetting.h"
#include "core/util/TextFormatter.h"
#include "engine/base/Log.h"

ZovClient::ZovSwitcherConfig& Global::RemoteConfig() {
  if (remoteConfig_) return *remoteConfig_;
  if (localRemoteConfig_) return *localRemoteConfig_;
  if (LocalSetting::Has(APP_KEY_REMOTE_CONFIG)) {
    ZovClient::ZovSwitcherConfig stored;
    std::string error;
    // Read into a local first, so a failed read leaves nothing cached and the next call tries
    // again.
    if (eng::json::FromJson(LocalSetting::GetString(APP_KEY_REMOTE_CONFIG), stored, &error)) {
      localRemoteConfig_ = std::move(stored);
      return *localRemoteConfig_;
    }
    // Not kept: the defaults below stay in force until a login sets a record.
    static eng::Logger log = eng::GetLogger("Global");
    log->error("stored remote switches under '{}' cannot be read ({}); using the defaults", APP_KEY_REMOTE_CONFIG, error);
  }
  return eng::ServiceRegistry::Get<IRemoteSwitchDefaults>().DefaultSwitches();
}

void Global::SetRemoteConfig(const ZovClient::ZovSwitcherConfig& config) {
  remoteConfig_ = config;
  // Runs on the kept copy, so the caller's record stays unchanged.
  remoteConfig_->UpdateConfigWithABTestConfig();
}

std::string Global::GetABModeSuffix() { return Env::ABMode() == AB_MODE_TYPE::B ? "_B" : "_A"; }
std::string Global::GetABModePrefix() { return Env::ABMode() == AB_MODE_TYPE::B ? "B_" : "A_"; }

// The first limit above the number picks the unit: 999 is printed as it is, 1500 is formatted as
// 1.5 with K. Negative numbers take the first branch.
std::string Global::GetSimpleNumber(int number) {
  if (number < 1000) return TextFormatter::Format("{0}", number);
  if (number < 1000000) return TextFormatter::Format("{0:F}K", static_cast<float>(number) / 1000.0f);
  if (number < 1000000000) return TextFormatter::Format("{0:F}M", static_cast<float>(number) / 1000000.0f);
  return TextFormatter::Format("{0:F}B", static_cast<float>(number) / 1000000000.0f);
}

std::string Global::FixedViewName(const std::string& viewName, bool containX) {
  // This test comes first, so "X" wins when both device flags are set and containX is true.
  if (IS_IPHONEX && containX) return viewName + "X";
  if (IS_IPAD) return viewName + "D";
  return viewName;
}

void Global::ResetRunState() {
  remoteConfig_.reset();
  localRemoteConfig_.reset();
  isBannerLoaded_ = false;
}

namespace {
// Before the back-end client registers its cache: the record's own defaults.
class DefaultRecord : public IRemoteSwitchDefaults {
 public:
  ZovClient::ZovSwitcherConfig& DefaultSwitches() override { return record; }
  ZovClient::ZovSwitcherConfig record;
};
}  // namespace

IRemoteSwitchDefaults& eng::NullService<IRemoteSwitchDefaults>::Get() {
  // Built on the first call, so its test_cdn is the default address set by then.
  static DefaultRecord defaults;
  return defaults;
}
