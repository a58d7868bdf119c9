/*
 * Sends one time request when the component starts and logs the outcome. The work is split over
 * two hooks: OnCreated sets the client name, and OnStart, which runs later, sends the request, so
 * the name is in place by then.
 */
#include "app/dev/scenes/ZovNetworkDemo.h"

#include "app/dev/scenes/TestSceneKit.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "sdk/client/Client.h"
#include "sdk/network/BackendSettings.h"

namespace {
eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("ZovNetwork.Demo");
  return log;
}
}  // namespace

void ZovNetworkDemo::OnCreated() {
  // The bases are the run's (the stand-in unless --backend or the settings file name another).
  const auto& settings = ZovNetwork::BackendSettings::Current();
  Log()->info("request layer: client {}, development {}, production {}", kClientName, settings.developmentBase,
              settings.productionBase);
  ZovClient::Client::SetClientName(kClientName);
}

void ZovNetworkDemo::OnStart() {
  // Both callbacks capture nothing and touch no member, so an answer that arrives late does not
  // need the component to be alive.
  ZovClient::Client::ReportClick(
      [](const ZovClient::ReportClickOutput& out) { Log()->info("returned utc time: {}", out.utc_time); },
      [](const ZovNetwork::NetworkError& error) { Log()->error("the time request failed: {}", error.ToString()); });
}

void ZovNetworkDemo::Open() {
  TestSceneKit kit("ZovNetwork.Demo");
  kit.Label("Note", "asks the back end for its time (see the log)");
  kit.Root()->AddComponent<ZovNetworkDemo>();
}
