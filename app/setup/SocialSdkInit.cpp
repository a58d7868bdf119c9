/*
 * Brings the social SDK up and activates the app once it is ready. The constructor activates at
 * once when the SDK is already up, stops on an empty id, or calls Init and leaves the activation
 * to OnInitComplete. The callbacks handed to the SDK are static and use no object, so they stay
 * valid if the SocialSdkInit is destroyed first.
 */
#include "app/setup/SocialSdkInit.h"

#include "app/setup/AppTrackingHelper.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/services/SocialSdk.h"
#include "engine/services/StandInRecord.h"

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("SocialSdkInit");
  return log;
}

}  // namespace

SocialSdkInit::SocialSdkInit(std::string socialAppId) : socialAppId_(std::move(socialAppId)) {
  auto& sdk = eng::SocialSdk::Service();
  // Tested before the id, so an SDK that is already up is activated even when the id is empty.
  if (sdk.IsInitialized()) {
    ActivateApp();
    return;
  }
  // A made-up id would send our events to someone else's app: no init at all.
  if (socialAppId_.empty()) {
    Log()->error("social app id is empty; the social SDK is not initialised");
    return;
  }
  sdk.Init(socialAppId_, eng::SocialInitOptions{}, &SocialSdkInit::OnHideApp, &SocialSdkInit::OnInitComplete);
  Log()->info("social SDK initialising with app id {}", eng::StandInRecord::Secret(socialAppId_));
}

void SocialSdkInit::LogAppEvent(const std::string& name) {
  auto& sdk = eng::SocialSdk::Service();
  // Events that come too early are dropped, not kept for later.
  if (name.empty() || !sdk.IsInitialized()) return;
  sdk.LogAppEvent(name, std::nullopt, {});
}

void SocialSdkInit::OnInitComplete() {
  // The callback carries no result, so the SDK's own state tells success from failure.
  if (!eng::SocialSdk::Service().IsInitialized()) {
    Log()->error("Failed to Initialize the social SDK");
    return;
  }
  Log()->info("social SDK initialised");
  ActivateApp();
}

void SocialSdkInit::ActivateApp() {
  auto& sdk = eng::SocialSdk::Service();
  sdk.ActivateApp();
  sdk.FetchDeferredAppLinkData([](const std::optional<std::string>& url) {
    Log()->info("DeepLinkCallback ");
    if (url) Log()->info("DeepLinkCallback {}", *url);
  });
  auto& tracking = AppTrackingHelper::Instance();
  // Only where a tracking prompt exists; on Android the helper is never valid.
  if (tracking.Valid() && !tracking.NeedExlicitRequest()) {
    Log()->info("advertiser tracking {}", tracking.CanGetIDFA());
  }
}

// Showing the game sets the scale to 1, whatever it was before the SDK covered it.
void SocialSdkInit::OnHideApp(bool isGameShown) { eng::Clock::Get().SetTimeScale(isGameShown ? 1 : 0); }
