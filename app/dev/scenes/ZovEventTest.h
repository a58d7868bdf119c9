#pragma once
// Test scene: a button per event the tracker records (advert impressions and
// clicks, behaviour events, the advert SDK's launch, internal and mediation
// events), each sending its sample to the event tracker.
#include "engine/scene/Component.h"

class ZovEventTest : public eng::Component {
 public:
  static void Open();

  void OnAppLaunch() {}
  void OnNativeImpression();
  void OnNativeClick();
  void OnVideoImpression();
  void OnInterstitialImpression();
  void OnBehaviour();
  void OnAdSdkLaunch();
  void OnAdSdkRequest();
  void OnAdSdkFill();
  void OnAdSdkFillFailed();
  void OnAdSdkImpression();
  void OnAdSdkClick();
  void OnMediationRequest();
  void OnMediationFill();
};
