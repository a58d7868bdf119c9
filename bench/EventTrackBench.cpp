// Main-thread cost of event tracking: one Track call, and one send pass, with
// 10 and 1,000 records pending (targets: under 10 us a recording, under
// 100 us a pass).
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/base/Clock.h"
#include "engine/net/HttpClient.h"
#include "engine/services/ReachabilityFake.h"
#include "engine/store/KeyValueStore.h"
#include "sdk/events/EventSettings.h"
#include "sdk/events/ZovEventTracker.h"
#include "sdk/events/ZovEventsSendingFailRetryController.h"

namespace {

using namespace ZovEventSystem;

struct EventWorld {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "pixolet_event_bench";
  std::shared_ptr<eng::ReachabilityFake> reach = std::make_shared<eng::ReachabilityFake>();
  EventWorld() {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    eng::Clock::Get().UseFakeClock(true);
    eng::KeyValueStore::Get().Open((dir / "settings.db").string());
    eng::Reachability::SetService(reach);
    // Nothing listens there: a pass's post fails later, off the measured call.
    EventSettings::Current().productionHost = "http://127.0.0.1:9";
    EventSettings::Current().developmentHost = "http://127.0.0.1:9";
    ZovEventTracker::Reset();
    reach->Set(eng::NetworkReachability::NotReachable);
    ZovEventTracker::Instance().InitZovEvent("Android_Pixolet", "A");
  }
  ~EventWorld() {
    ZovEventTracker::Reset();
    eng::HttpClient::AbortAll();
    eng::Reachability::SetService(nullptr);
    eng::KeyValueStore::Get().Close();
    std::filesystem::remove_all(dir);
  }
  static void Fill(size_t count) {
    auto& tracker = ZovEventTracker::Instance();
    while (tracker.Monetization().Controller().OpenCount() < count) {
      tracker.TrackAdEvent(ZovMonetizationEventEnum::ad_imp, ZovEventAdPlatformEnum::admob, "key", "id", "home", false);
    }
  }
};

void BM_EventTrack(benchmark::State& state) {
  EventWorld world;
  const auto pending = static_cast<size_t>(state.range(0));
  EventWorld::Fill(pending);
  for (auto _ : state) {
    ZovEventTracker::Instance().TrackAdEvent(ZovMonetizationEventEnum::ad_imp, ZovEventAdPlatformEnum::admob, "key",
                                             "id", "home", false);
    state.PauseTiming();
    if (ZovEventTracker::Instance().Monetization().Controller().OpenCount() > pending + 100) {
      // Back to the pending count: the queue's key is cleared and refilled.
      ZovEventTracker::Reset();
      eng::KeyValueStore::Get().DeleteAll();
      eng::KeyValueStore::Get().Save();
      ZovEventTracker::Instance().InitZovEvent("Android_Pixolet", "A");
      EventWorld::Fill(pending);
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_EventTrack)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_EventSendPass(benchmark::State& state) {
  EventWorld world;
  const auto pending = static_cast<size_t>(state.range(0));
  for (auto _ : state) {
    auto& tracker = ZovEventTracker::Instance();
    state.PauseTiming();
    ZovEventsSendingFailRetryController::Reset();
    world.reach->Set(eng::NetworkReachability::NotReachable);
    EventWorld::Fill(pending);
    world.reach->Set(eng::NetworkReachability::ReachableViaLocalAreaNetwork);
    state.ResumeTiming();
    tracker.Monetization().SubmitRecords();
    tracker.Behavior().SubmitRecords();
    tracker.AdSdk().SubmitRecords();
    state.PauseTiming();
    eng::HttpClient::AbortAll();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_EventSendPass)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
