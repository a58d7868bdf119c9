#pragma once
// The advert controller's three advert-SDK calls, made on the maker's event tracker.
#include "app/ads/IAdSdkEventTracker.h"

class TrackerAdSdkEvents : public IAdSdkEventTracker {
 public:
  void SetAdInternalEventEnable(bool enable) override;
  void ConfigSDKVersion(const std::string& version) override;
  void TrackAdSDKLaunchEvent() override;
};
