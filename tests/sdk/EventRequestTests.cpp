// The event library's request and its app-status listener against the
// loopback collector: a GET goes bare and its refusal reaches the caller with
// the status; the listener turns back and front notices into the scheduler's
// calls only while a live scheduler is attached.
#include <gtest/gtest.h>

#include <optional>

#include "engine/scene/SceneObject.h"
#include "sdk/events/ZovEventAppStatusListenerProxy.h"
#include "sdk/events/ZovEventRequest.h"
#include "tests/sdk/EventFixture.h"

namespace {

using namespace ZovEventSystem;

struct ProbeOperation : ZovEventApiOperation {
  ProbeOperation() {
    route = "/in-app-liquidate";
    method = "GET";
  }
};

class EventRequests : public EventTest {};

TEST_F(EventRequests, AGetGoesWithoutABodyAndItsRefusalCarriesTheStatus) {
  std::optional<NetworkError> failed;
  bool succeeded = false;
  std::string tag;
  {
    // The request object goes before its answer comes.
    ZovEventRequest<ProbeOperation, ZovMonetizationEventInput, ZovMonetizationEventOutput> request;
    request.API.input.data = "never sent";
    tag = request.Request([&](const ZovMonetizationEventOutput&) { succeeded = true; },
                          [&](const NetworkError& error) { failed = error; });
  }
  EXPECT_EQ(tag.rfind("getid_", 0), 0u) << tag;
  ASSERT_TRUE(PumpUntil([&] { return failed.has_value() || succeeded; }, 200));
  EXPECT_FALSE(succeeded);
  EXPECT_EQ(failed->state, NetworkError::ErrorState::Error);
  EXPECT_EQ(failed->code, 400);
  const auto seen = Requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "GET");
  EXPECT_EQ(seen[0].path, "/v2/in-app-liquidate");
  EXPECT_EQ(seen[0].body, "");
}

TEST_F(EventRequests, TheStatusListenerReachesOnlyALiveAttachedScheduler) {
  Init();
  ASSERT_TRUE(PumpUntil([&] { return Names(kLiquidate).size() == 2; }, 200));
  reach_->Set(eng::NetworkReachability::NotReachable);  // what is queued stays queued
  auto& queue = Tracker().Monetization().Controller();
  ASSERT_EQ(queue.OpenCount(), 0u);

  ZovEventAppStatusListenerProxy listener;
  listener.onBack();
  listener.onFront();
  EXPECT_EQ(queue.OpenCount(), 0u) << "nothing attached";

  ASSERT_TRUE(Tracker().Scheduler());
  listener.Attach(Tracker().Scheduler());
  listener.onFront();
  EXPECT_EQ(queue.OpenCount(), 0u) << "a front notice without a back one records nothing";
  listener.onBack();
  listener.onFront();
  EXPECT_EQ(queue.OpenCount(), 1u) << "back then front records launch";

  // The engine's pause notices take the same road.
  eng::World::Get().BroadcastPause(true);
  eng::World::Get().BroadcastPause(false);
  EXPECT_EQ(queue.OpenCount(), 2u);

  eng::DestroyImmediate(&Tracker().Scheduler()->Object());
  listener.onBack();
  listener.onFront();
  EXPECT_EQ(queue.OpenCount(), 2u) << "the scheduler is gone";
}

}  // namespace
