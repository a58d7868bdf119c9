// Main-thread cost of event tracking: one Track call, and one send pass, with
// 10 and 1,000 records pending (targets: under 10 us a recording, under
// 100 us a pass). A pass's main-thread share is the submit of the three
// queues, the next frame's hand-over to the writer and the post once the
// writer has made the body; the writer's own work is off the frame. The
// counters are the main thread's processor time; the times beside them are
// wall clock, which a busy machine stretches. Fixed iteration counts: every
// refill commits the store, which the disk paces.
#include <ctime>
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/base/BackgroundWriter.h"
#include "engine/base/Clock.h"
#include "engine/base/MainThread.h"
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
    Fresh(0);
  }
  ~EventWorld() {
    ZovEventTracker::Reset();
    eng::MainThread::Drain();
    eng::HttpClient::AbortAll();
    eng::Reachability::SetService(nullptr);
    eng::KeyValueStore::Get().Close();
    std::filesystem::remove_all(dir);
  }
  // A fresh tracker on an empty store, offline, with count records queued.
  void Fresh(size_t count) {
    ZovEventTracker::Reset();
    eng::MainThread::Drain();  // what the last tracker left posted finds it gone
    eng::HttpClient::AbortAll();
    eng::KeyValueStore::Get().DeleteAll();
    eng::KeyValueStore::Get().Save();
    ZovEventsSendingFailRetryController::Reset();
    reach->Set(eng::NetworkReachability::NotReachable);
    ZovEventTracker::Instance().InitZovEvent("Android_Pixolet", "A");
    auto& tracker = ZovEventTracker::Instance();
    while (tracker.Monetization().Controller().OpenCount() < count) {
      tracker.TrackAdEvent(ZovMonetizationEventEnum::ad_imp, ZovEventAdPlatformEnum::admob, "key", "id", "home", false);
    }
  }
};

// The main thread's own processor time: the machine may be shared, and a
// descheduled main thread is not work the frame does.
double ThreadMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

void BM_EventTrack(benchmark::State& state) {
  EventWorld world;
  const auto pending = static_cast<size_t>(state.range(0));
  world.Fresh(pending);
  double cpu = 0;
  for (auto _ : state) {
    const double t0 = ThreadMicros();
    ZovEventTracker::Instance().TrackAdEvent(ZovMonetizationEventEnum::ad_imp, ZovEventAdPlatformEnum::admob, "key",
                                             "id", "home", false);
    cpu += ThreadMicros() - t0;
    state.PauseTiming();
    // Back to the pending count now and then.
    if (ZovEventTracker::Instance().Monetization().Controller().OpenCount() > pending + 100) world.Fresh(pending);
    state.ResumeTiming();
  }
  state.counters["main_cpu_us"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EventTrack)->Arg(10)->Arg(1000)->Iterations(5000)->Unit(benchmark::kMicrosecond);

// One pass: the three queues submitted and, the next frame, the batch handed
// to the writer (pass_cpu_us); then, once the writer has made the body, the
// post started (post_cpu_us).
void BM_EventSendPass(benchmark::State& state) {
  EventWorld world;
  const auto pending = static_cast<size_t>(state.range(0));
  double pass = 0, post = 0;
  for (auto _ : state) {
    state.PauseTiming();
    world.Fresh(pending);
    world.reach->Set(eng::NetworkReachability::ReachableViaLocalAreaNetwork);
    auto& tracker = ZovEventTracker::Instance();
    eng::MainThread::Drain();  // whatever the set-up left posted
    state.ResumeTiming();
    const double t0 = ThreadMicros();
    tracker.Monetization().SubmitRecords();
    tracker.Behavior().SubmitRecords();
    tracker.AdSdk().SubmitRecords();
    eng::MainThread::Drain();
    pass += ThreadMicros() - t0;
    state.PauseTiming();
    eng::BackgroundWriter::Shared().WaitIdle();
    state.ResumeTiming();
    const double t1 = ThreadMicros();
    eng::MainThread::Drain();
    post += ThreadMicros() - t1;
    state.PauseTiming();
    eng::HttpClient::AbortAll();
    state.ResumeTiming();
  }
  state.counters["pass_cpu_us"] = benchmark::Counter(pass, benchmark::Counter::kAvgIterations);
  state.counters["post_cpu_us"] = benchmark::Counter(post, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EventSendPass)->Arg(10)->Arg(1000)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
