#pragma once
// The remote configuration of a login reply: the switches and the app facts.
#include <string>

#include "core/config/ZovSwitcherConfig.h"

namespace ZovClient {

struct ZovAppInfoConfig {
  std::string onlineVersion;
  std::string appId;
  template <class V>
  void Fields(V& v) {
    v("onlineVersion", onlineVersion);
    v("appId", appId);
  }
};

struct ZovRemoteConfig {
  ZovSwitcherConfig switchers_config;
  ZovAppInfoConfig app_info_config;
  template <class V>
  void Fields(V& v) {
    v("switchers_config", switchers_config);
    v("app_info_config", app_info_config);
  }
};

}  // namespace ZovClient
