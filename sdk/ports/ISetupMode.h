#pragma once
// Whether the SDK set-up runs in debug mode: development back-end hosts and
// the request logs. The app's set-up implements it; the null service answers
// the built-in set-up asset's value.
#include "engine/base/ServiceRegistry.h"

class ISetupMode {
 public:
  virtual ~ISetupMode() = default;
  virtual bool InDebugMode() = 0;
};

template <>
struct eng::NullService<ISetupMode> {
  static ISetupMode& Get();
};
