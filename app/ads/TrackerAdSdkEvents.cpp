/*
 * Forwards each of the three calls at once, with its argument unchanged, to the shared event
 * tracker; the adapter keeps no state, so order and repetition are left to the caller.
 */
#include "app/ads/TrackerAdSdkEvents.h"

#include "sdk/events/ZovEventTracker.h"

using ZovEventSystem::ZovEventTracker;

void TrackerAdSdkEvents::SetAdInternalEventEnable(bool enable) {
  ZovEventTracker::Instance().OnlyMonetizationAdsInternalCall_SetAdInternalEventEnable(enable);
}

void TrackerAdSdkEvents::ConfigSDKVersion(const std::string& version) {
  ZovEventTracker::Instance().OnlyMonetizationAdsInternalCall_ConfigSDKVersion(version);
}

void TrackerAdSdkEvents::TrackAdSDKLaunchEvent() {
  ZovEventTracker::Instance().OnlyMonetizationAdsInternalCall_TrackAdSDKLaunchEvent();
}
