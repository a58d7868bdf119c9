/*
 * Builds a request's address, asking the settings and the set-up mode anew on each call.
 */
#include "sdk/events/ZovEventApi.h"

#include "engine/base/ServiceRegistry.h"
#include "sdk/events/EventSettings.h"
#include "sdk/ports/ISetupMode.h"

namespace ZovEventSystem {

std::string ZovEventApiOperation::host() {
  const auto& settings = EventSettings::Current();
  return eng::ServiceRegistry::Get<ISetupMode>().InDebugMode() ? settings.developmentHost : settings.productionHost;
}

std::string ZovEventApiOperation::Uri() const {
  // Trailing slashes are removed because "/v2" brings its own; a host of slashes alone ends up
  // empty.
  std::string base = host();
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/v2" + route;
}

}  // namespace ZovEventSystem
