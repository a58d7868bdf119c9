/*
 * Starts the social SDK through the game's own set-up class, unless the service already reports
 * itself initialized. The work happens once, when the component is created.
 */
#include "app/dev/scenes/InitDemo.h"

#include <memory>

#include "app/dev/scenes/TestSceneKit.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "app/setup/GameSetup.h"
#include "app/setup/SocialSdkInit.h"
#include "engine/services/SocialSdk.h"

namespace {
eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("InitDemo");
  return log;
}
}  // namespace

void InitDemo::OnCreated() {
  if (eng::SocialSdk::Service().IsInitialized()) {
    Log()->info("InitDemo: the social SDK is already started");
    return;
  }
  // The set-up's own road: an empty id is refused there with its error line.
  static std::unique_ptr<SocialSdkInit> social;
  // The static pointer keeps the starter alive after this function and the scene are gone; another
  // start replaces it.
  social = std::make_unique<SocialSdkInit>(GameSetup::appConfig().SocialAppId);
  Log()->info("InitDemo: starting the social SDK");
}

void InitDemo::Open() {
  TestSceneKit kit("InitDemo");
  kit.Label("Note", "starts the social SDK (see the log)");
  kit.Root()->AddComponent<InitDemo>();
}
