/*
 * Sends fixed sample events to the event tracker, one handler per kind of event. Open wires the
 * buttons to the handlers through a Ref that is looked up on each press. The advert handlers and
 * the SDK's internal ones differ just in the enum value they pass; AdEvent and SdkEvent fill in
 * the remaining arguments. The behaviour, launch and mediation handlers call the tracker directly,
 * because those calls take other arguments. The component itself keeps no state, so the buttons
 * can be pressed in any order.
 */
#include "app/dev/scenes/ZovEventTest.h"

#include "app/dev/scenes/TestSceneKit.h"
#include "engine/scene/SceneObject.h"
#include "sdk/events/ZovEventTracker.h"

namespace {

using namespace ZovEventSystem;

// Shared by both helpers, so the advert events and the SDK's internal events name the same
// placement.
constexpr const char* kPlacementKey = "test_placement_key";
constexpr const char* kPlacementId = "test_placement_id";

ZovEventTracker& Tracker() { return ZovEventTracker::Instance(); }

void AdEvent(ZovMonetizationEventEnum kind) {
  Tracker().TrackAdEvent(kind, ZovEventAdPlatformEnum::admob, kPlacementKey, kPlacementId, "test_scenario", true);
}

// Format and platform are fixed along with the placement, so request, fill, fill_failed,
// impression and click all describe the same kind of advert.
void SdkEvent(ZovEventAdSDKInternalEventEnum kind) {
  Tracker().TrackAdSDKInternalEvent(kind, ZovAdFormatNameEnum::video, ZovEventAdPlatformEnum::admob, kPlacementKey,
                                    kPlacementId, 0, true, "");
}

}  // namespace

// The tracker's enum names resolve here without a prefix because the using directive in the
// unnamed namespace reaches the rest of the file.
void ZovEventTest::OnNativeImpression() { AdEvent(ZovMonetizationEventEnum::ad_imp); }
void ZovEventTest::OnNativeClick() { AdEvent(ZovMonetizationEventEnum::ad_click); }
void ZovEventTest::OnVideoImpression() { AdEvent(ZovMonetizationEventEnum::video_imp); }
void ZovEventTest::OnInterstitialImpression() { AdEvent(ZovMonetizationEventEnum::interstitial_imp); }

void ZovEventTest::OnBehaviour() {
  // A new model for each press, with just the event name set; no field carries over from an
  // earlier press.
  ZovBehaviorEventModel model;
  model.event_name = "app_launch";
  Tracker().TrackBehaviorEvent(model, "");
}

void ZovEventTest::OnAdSdkLaunch() { Tracker().TrackAdSDKLaunchEvent(); }
void ZovEventTest::OnAdSdkRequest() { SdkEvent(ZovEventAdSDKInternalEventEnum::request); }
void ZovEventTest::OnAdSdkFill() { SdkEvent(ZovEventAdSDKInternalEventEnum::fill); }
void ZovEventTest::OnAdSdkFillFailed() { SdkEvent(ZovEventAdSDKInternalEventEnum::fill_failed); }
void ZovEventTest::OnAdSdkImpression() { SdkEvent(ZovEventAdSDKInternalEventEnum::impression); }
void ZovEventTest::OnAdSdkClick() { SdkEvent(ZovEventAdSDKInternalEventEnum::click); }

void ZovEventTest::OnMediationRequest() {
  // The mediation call takes the kind and the format but no placement, so it cannot go through
  // SdkEvent.
  Tracker().TrackAdSDKMediationEvent(ZovEventAdSDKInternalEventEnum::mediation_request, ZovAdFormatNameEnum::video);
}

void ZovEventTest::OnMediationFill() {
  Tracker().TrackAdSDKMediationEvent(ZovEventAdSDKInternalEventEnum::mediation_fill, ZovAdFormatNameEnum::video);
}

void ZovEventTest::Open() {
  TestSceneKit kit("ZovEventTest");
  auto* self = kit.Root()->AddComponent<ZovEventTest>();
  eng::Ref<ZovEventTest> ref(self);
  // bind runs only while Open does and may refer to the local kit; the callback it stores outlives
  // Open and so copies ref and handler.
  auto bind = [&kit, ref](const char* name, const char* text, void (ZovEventTest::*handler)()) {
    kit.Button(name, text, [ref, handler] {
      if (ZovEventTest* t = ref.Get()) (t->*handler)();
    });
  };
  bind("AppLaunch", "app launch", &ZovEventTest::OnAppLaunch);
  bind("NativeImpression", "native ad_imp", &ZovEventTest::OnNativeImpression);
  bind("NativeClick", "native ad_click", &ZovEventTest::OnNativeClick);
  bind("VideoImpression", "video_imp", &ZovEventTest::OnVideoImpression);
  bind("InterstitialImpression", "interstitial_imp", &ZovEventTest::OnInterstitialImpression);
  bind("Behaviour1", "behaviour app_launch", &ZovEventTest::OnBehaviour);
  // Same handler as the button above, so pressing both sends the identical event twice.
  bind("Behaviour2", "behaviour app_launch again", &ZovEventTest::OnBehaviour);
  bind("AdSdkLaunch", "ad SDK launch", &ZovEventTest::OnAdSdkLaunch);
  bind("AdSdkRequest", "ad SDK request", &ZovEventTest::OnAdSdkRequest);
  bind("AdSdkFill", "ad SDK fill", &ZovEventTest::OnAdSdkFill);
  bind("AdSdkFillFailed", "ad SDK fill_failed", &ZovEventTest::OnAdSdkFillFailed);
  bind("AdSdkImpression", "ad SDK impression", &ZovEventTest::OnAdSdkImpression);
  bind("AdSdkClick", "ad SDK click", &ZovEventTest::OnAdSdkClick);
  bind("MediationRequest", "mediation_request", &ZovEventTest::OnMediationRequest);
  bind("MediationFill", "mediation_fill", &ZovEventTest::OnMediationFill);
}
