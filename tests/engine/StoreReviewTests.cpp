// The review flow's stand-in takes a store's time and succeeds; the fake
// answers as scripted; either step can be waited on.
#include <gtest/gtest.h>

#include "KernelFixture.h"
#include "engine/services/StoreReview.h"
#include "engine/services/StoreReviewFake.h"
#include "engine/services/StoreReviewStandIn.h"

namespace {

using kernel_test::KernelTest;

class StoreReviewTest : public KernelTest {
 protected:
  // Runs whole frames until the unscaled clock has moved by `seconds`, so it can overshoot by part
  // of a frame. The 1e-9 slack keeps a rounding shortfall from costing an extra frame.
  static void RunReal(double seconds) {
    const double until = eng::Clock::Get().UnscaledTime() + seconds;
    while (eng::Clock::Get().UnscaledTime() < until - 1e-9) Frames(1);
  }
};

TEST_F(StoreReviewTest, TheStandInAnswersAfterAStoresDelays) {
  eng::StoreReviewStandIn store;
  store.SetDelays(0.5, 1.0);
  auto request = store.RequestReviewFlow();
  EXPECT_FALSE(request->IsDone());
  // 0.45 s falls short of the 0.5 s request delay; the next 0.1 s carries it past.
  RunReal(0.45);
  EXPECT_FALSE(request->IsDone());
  RunReal(0.1);
  ASSERT_TRUE(request->IsDone());
  EXPECT_EQ(request->Error(), eng::ReviewErrorCode::NoError);
  auto launch = store.LaunchReviewFlow(request->Info());
  // The launch delay of 1.0 s counts from the launch call: 0.9 s is too early, 1.05 s is enough.
  RunReal(0.9);
  EXPECT_FALSE(launch->IsDone());
  RunReal(0.15);
  EXPECT_TRUE(launch->IsDone());
  EXPECT_EQ(store.Requests(), 1);
  EXPECT_EQ(store.Launches(), 1);
  // The default service is a stand-in; setting none brings it back.
  auto fake = std::make_shared<eng::StoreReviewFake>();
  eng::StoreReview::SetService(fake);
  EXPECT_EQ(&eng::StoreReview::Service(), fake.get());
  eng::StoreReview::SetService(nullptr);
  EXPECT_NE(dynamic_cast<eng::StoreReviewStandIn*>(&eng::StoreReview::Service()), nullptr);
}

TEST_F(StoreReviewTest, TheFakeAnswersAsScriptedAndAStepWaitsForIt) {
  eng::StoreReviewFake fake;
  fake.ScriptRequest(eng::ReviewErrorCode::StoreUnavailable, 0.2);
  auto request = fake.RequestReviewFlow();
  bool resumed = false;
  auto* host = eng::SceneObject::Create("Host")->AddComponent<eng::Component>();
  // The lambda captures nothing and takes its state as parameters, because a coroutine copies its
  // parameters into its frame, while captures would stay in a closure that is gone before the step
  // resumes.
  host->StartStep([](std::shared_ptr<eng::ReviewOperation> op, bool* flag) -> eng::Step {
    co_await eng::WaitFor(op);
    *flag = true;
  }(request, &resumed));
  Frames(3);
  EXPECT_FALSE(resumed);
  RunReal(0.25);
  EXPECT_TRUE(resumed);
  EXPECT_STREQ(eng::ReviewErrorName(request->Error()), "StoreUnavailable");
  fake.LaunchReviewFlow(request->Info());
  // The launch entry carries the info of the request before it, even though that request ended in
  // an error.
  EXPECT_EQ(fake.Calls(), (std::vector<std::string>{"request", "launch:fake-1"}));

  // An operation without a deadline waits for its completion, which holds.
  eng::ReviewOperation pending;
  EXPECT_FALSE(pending.IsDone());
  pending.Complete(eng::ReviewErrorCode::Unknown);
  // The first completion wins: this later NoError must not replace Unknown.
  pending.Complete(eng::ReviewErrorCode::NoError);
  EXPECT_TRUE(pending.IsDone());
  EXPECT_EQ(pending.Error(), eng::ReviewErrorCode::Unknown);
}

}  // namespace
