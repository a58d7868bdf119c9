#pragma once
// The three advert-SDK calls the advert controller's Init makes on the maker's
// event tracker. The start-up shell registers the tracker's adapter; until it
// does, the null service only logs that they were skipped.
#include <string>

#include "engine/base/ServiceRegistry.h"

class IAdSdkEventTracker {
 public:
  virtual ~IAdSdkEventTracker() = default;
  virtual void SetAdInternalEventEnable(bool enable) = 0;
  virtual void ConfigSDKVersion(const std::string& version) = 0;
  virtual void TrackAdSDKLaunchEvent() = 0;
};

template <>
struct eng::NullService<IAdSdkEventTracker> {
  static IAdSdkEventTracker& Get();
};
