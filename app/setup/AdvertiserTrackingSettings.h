#pragma once
// The social SDK's advertiser-tracking setting: nothing to set on Android.
class AdvertiserTrackingSettings {
 public:
  static void SetAdvertiserTracking() {}
};
