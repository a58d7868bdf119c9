#include "app/dev/scenes/InitDemo.h"

#include "app/dev/scenes/TestSceneKit.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/SocialSdk.h"
#include "sdk/launch/GameSetupConfig.h"

namespace {
eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("InitDemo");
  return log;
}
}  // namespace

void InitDemo::OnCreated() {
  const std::string appId = ZovLaunch::GameSetupConfig::BuiltIn().SocialAppId;
  auto& social = eng::SocialSdk::Service();
  if (social.IsInitialized()) {
    Log()->info("InitDemo: the social SDK is already started");
    return;
  }
  social.Init(appId, eng::SocialInitOptions{}, nullptr,
              [] { Log()->info("InitDemo: social SDK initialised: {}", eng::SocialSdk::Service().IsInitialized()); });
  Log()->info("InitDemo: starting the social SDK");
}

void InitDemo::Open() {
  TestSceneKit kit("InitDemo");
  kit.Label("Note", "starts the social SDK (see the log)");
  kit.Root()->AddComponent<InitDemo>();
}
