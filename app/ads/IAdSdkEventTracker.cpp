/*
 * Stands in for the event tracker when none is registered: a call only logs what was not sent.
 */
#include "app/ads/IAdSdkEventTracker.h"

#include "engine/base/Log.h"

namespace {

class NullAdSdkEventTracker : public IAdSdkEventTracker {
 public:
  void SetAdInternalEventEnable(bool) override { Skipped("the advert-SDK internal events"); }
  void ConfigSDKVersion(const std::string&) override { Skipped("the advert SDK version"); }
  void TrackAdSDKLaunchEvent() override { Skipped("the advert-SDK launch event"); }

 private:
  static void Skipped(const char* what) {
    static eng::Logger log = eng::GetLogger("AdsPlayController");
    log->info("no event tracker: {} not sent", what);
  }
};

}  // namespace

IAdSdkEventTracker& eng::NullService<IAdSdkEventTracker>::Get() {
  // Built on the first call and shared by later ones, so callers may hold the reference while the
  // program runs.
  static NullAdSdkEventTracker tracker;
  return tracker;
}
