#pragma once
// Where the switches come from before any login and without a stored copy: the
// back-end client's configuration cache implements it; with none registered a
// default record serves.
#include "core/config/ZovSwitcherConfig.h"
#include "engine/base/ServiceRegistry.h"

class IRemoteSwitchDefaults {
 public:
  virtual ~IRemoteSwitchDefaults() = default;
  virtual ZovClient::ZovSwitcherConfig& DefaultSwitches() = 0;
};

template <>
struct eng::NullService<IRemoteSwitchDefaults> {
  static IRemoteSwitchDefaults& Get();
};
