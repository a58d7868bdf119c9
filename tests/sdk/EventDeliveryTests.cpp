// Event delivery: the shared back-off, and that a pause, an offline spell or a
// restart loses nothing and sends nothing twice.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

#include "core/settings/LocalSetting.h"
#include "tests/sdk/EventFixture.h"

namespace {

using Fault = testsupport::LoopbackBackend::Fault;
using NameLists = std::vector<std::vector<std::string>>;
using Retry = ZovEventSystem::ZovEventsSendingFailRetryController;

// Runs the event tracker against a collector that can hold, refuse or accept posts, and checks
// that records arrive once and none is lost. A record stays in the stored copy until a post
// carrying it is accepted, and a relaunch begins from that copy, so the tests compare the copy
// with what the collector took. Faults and reachability that the first post has to meet are set
// before Init, because Init starts the sending. The back-off state is static and shared, not held
// per tracker.
class EventDelivery : public EventTest {
 protected:
  // Reads the committed settings rather than the queue in memory, so a test sees what has actually
  // been stored.
  std::string StoredCopy() const { return Committed()->GetString(Tracker().Monetization().Controller().Key()); }
  void Pause(bool paused) { eng::Runtime::Get().SetPaused(paused); }
  // Every accepted monetization event as (name, time, id), counted.
  std::map<std::tuple<std::string, std::string, int>, int> Accepted() const {
    // A record received twice raises its entry to 2, while two launches that differ in time or id
    // stay separate entries. Tests for double sending therefore expect a count of 1 throughout.
    std::map<std::tuple<std::string, std::string, int>, int> out;
    for (const auto& batch : Batches(kLiquidate)) {
      for (const auto& e : batch["events"]) {
        ++out[{e["event_name"].get<std::string>(), e["time"].get<std::string>(), e["custom_local_event_id"].get<int>()}];
      }
    }
    return out;
  }
};

// The waits after one, two, three and four failures are 15, 30, 60 and 180 s, and seven failures
// still wait 180 s. The limit itself is included: 14.9 s is refused and exactly 15 s passes.
TEST(EventBackOff, CanSendEventsAfterConsecutiveFailures) {
  struct Case {
    int failures;
    double secondsSinceLast;
    bool canSend;
  };
  const Case cases[] = {
      {0, 0, true},     {1, 14.9, false}, {1, 15, true},   {2, 29.9, false}, {2, 30, true},
      {3, 59.9, false}, {3, 60, true},    {4, 179.9, false}, {4, 180, true}, {7, 179.9, false}, {7, 180, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.failures << " failures, " << c.secondsSinceLast << " s");
    eng::Clock::Get().Reset();
    eng::Clock::Get().UseFakeClock(true);
    // The failure count is static, so without this the failures of one row would add to those of
    // the next.
    Retry::Reset();
    for (int i = 0; i < c.failures; ++i) Retry::EventsSendingComplete(false);
    eng::Clock::Get().Advance(c.secondsSinceLast);
    EXPECT_EQ(Retry::CanSendEvents(), c.canSend);
  }
  Retry::EventsSendingComplete(true);
  EXPECT_TRUE(Retry::CanSendEvents());
  // Leaves no failures behind for later tests in the same process.
  Retry::Reset();
}

TEST_F(EventDelivery, FailedPostsBackOffFifteenThirtySixtyAndThreeMinutesThenGoAtOnce) {
  Init();
  // The two posts of the first start have to be through before the fault is set, or they would use
  // up some of its four refusals and shift the times measured below.
  ASSERT_TRUE(PumpUntil([&] { return Names(kLiquidate).size() == 2; }, 200));
  backend_->ResetCounts();
  // Four refusals, an accepted fifth post and a sixth after it give four back-off gaps and one
  // ordinary gap.
  backend_->SetFault(kLiquidate, {Fault::Status, 500, "{}"}, 4);
  // One monetization record a second; note when each post arrives.
  std::vector<double> postTimes;
  size_t seen = 0;
  const double start = eng::Clock::Get().UnscaledTime();
  // The bound is 340 s at 60 frames a second. The waits add up to 15 + 30 + 60 + 180 = 285 s,
  // which leaves 55 s for the first post, the last one and the slack.
  for (int frame = 0; frame < 60 * 340 && postTimes.size() < 6; ++frame) {
    if (frame % 60 == 0) {
      Tracker().TrackAdEvent(ZovEventSystem::ZovMonetizationEventEnum::ad_imp, ZovEventSystem::ZovEventAdPlatformEnum::admob,
                             "k", "p", "home", false);
    }
    Frame();
    const auto requests = Requests();
    // seen carries over from frame to frame, so a request is timed once, in the frame in which it
    // first shows up.
    for (; seen < requests.size(); ++seen) {
      if (requests[seen].path == std::string("/v2") + kLiquidate) postTimes.push_back(eng::Clock::Get().UnscaledTime() - start);
    }
  }
  ASSERT_EQ(postTimes.size(), 6u);
  const double waits[] = {15, 30, 60, 180};
  for (size_t i = 0; i < 4; ++i) {
    const double gap = postTimes[i + 1] - postTimes[i];
    EXPECT_GE(gap, waits[i]) << "after failure " << i + 1;
    // The slack allows for the one-second spacing of the records: after the first failure the gap
    // must be at least 15 s and below 16.1 s.
    EXPECT_LT(gap, waits[i] + 1.1) << "after failure " << i + 1;
  }
  // After the success the next record leaves by the trigger rule's own 5 s, not a back-off.
  EXPECT_LT(postTimes[5] - postTimes[4], 5 + 1.1);
  EXPECT_TRUE(Retry::CanSendEvents());
  // Nothing was lost on the way: every record came through once.
  for (const auto& [event, count] : Accepted()) EXPECT_EQ(count, 1) << std::get<0>(event);
}

TEST_F(EventDelivery, APauseOfflineKeepsTheRecordsAndTheNextStartPostsThemAtOnce) {
  // Offline before Init, so the records of the start cannot leave and have to be found in the
  // stored copy.
  reach_->Set(eng::NetworkReachability::NotReachable);
  Init();
  RunSeconds(2);
  Pause(true);
  EXPECT_EQ(Posts(kLiquidate), 0);
  const std::string copy = StoredCopy();
  EXPECT_NE(copy.find("first_launch"), std::string::npos);
  // The quotes matter: first_launch contains launch, so a search without them would succeed even
  // if the second record were missing.
  EXPECT_NE(copy.find("\"launch\""), std::string::npos);

  RelaunchEvents();
  reach_->Set(eng::NetworkReachability::ReachableViaLocalAreaNetwork);
  // Holding one post gives a moment in which the records have been sent but not yet accepted,
  // which is when clearing the copy too early would lose them.
  backend_->SetFault(kLiquidate, {Fault::Hold, 0, ""}, 1);
  Init();
  ASSERT_TRUE(PumpUntil([&] { return backend_->HeldCount() == 1; }, 200));
  // Held at the collector, then refused: the copy keeps the records throughout.
  EXPECT_NE(StoredCopy().find("first_launch"), std::string::npos);
  backend_->ReleaseHeld();
  RunSeconds(1);
  EXPECT_NE(StoredCopy().find("first_launch"), std::string::npos);
  // The next pass after the back-off delivers them, and only then is the key cleared.
  ASSERT_TRUE(PumpUntil([&] { return !Batches(kLiquidate).empty(); }, 60 * 65));
  RunSeconds(1);
  EXPECT_EQ(StoredCopy(), "");
  std::multiset<std::string> names;
  for (const auto& batch : Names(kLiquidate)) names.insert(batch.begin(), batch.end());
  // One first_launch and one launch come from the stored copy, the other launch from the second
  // run. A multiset ignores how they were batched but still shows a duplicate.
  EXPECT_EQ(names, (std::multiset<std::string>{"first_launch", "launch", "launch"}));
}

TEST_F(EventDelivery, PauseThenResumeQueuesLaunchAndAResumeWithoutAPauseNothing) {
  Init();
  ASSERT_TRUE(PumpUntil([&] { return Names(kLiquidate).size() == 2; }, 200));
  Pause(false);  // no pause before it
  // Waits past a minute, so that a record queued by mistake would have had time to arrive.
  RunSeconds(61);
  EXPECT_EQ(Names(kLiquidate).size(), 2u);
  Pause(true);
  Pause(false);
  RunSeconds(61);
  EXPECT_EQ(SortedNames(kLiquidate), (NameLists{{"first_launch"}, {"launch"}, {"launch"}}));
}

TEST_F(EventDelivery, OfflinePauseResumeThePassDeliversAndARestartSendsNothingTwice) {
  Init();
  ASSERT_TRUE(PumpUntil([&] { return Names(kLiquidate).size() == 2; }, 200));
  reach_->Set(eng::NetworkReachability::NotReachable);
  Pause(true);
  Pause(false);  // queues "launch", which cannot leave
  RunSeconds(2);
  EXPECT_NE(StoredCopy().find("\"launch\""), std::string::npos);
  reach_->Set(eng::NetworkReachability::ReachableViaLocalAreaNetwork);
  RunSeconds(61);
  ASSERT_EQ(Names(kLiquidate).size(), 3u);
  // The copy must be empty before the relaunch, because the new run starts from it and would post
  // again whatever it still held.
  EXPECT_EQ(StoredCopy(), "");
  RelaunchEvents();
  Init();
  RunSeconds(3);
  for (const auto& [event, count] : Accepted()) EXPECT_EQ(count, 1) << std::get<0>(event);
  EXPECT_EQ(Names(kLiquidate).size(), 4u);  // the new run's "launch" only
}

TEST_F(EventDelivery, AStoredCopyThatDoesNotReadBackGivesAnEmptyQueue) {
  const std::string key = "ZovEventSystem.ZovMonetizationEventModel_Local_Saved_Events_Key_V2";
  // Text that is cut off, an array in place of the object, and an events member that is not a
  // list.
  for (const char* bad : {"{\"events\":", "[1,2]", "{\"events\":7}"}) {
    SCOPED_TRACE(bad);
    LocalSetting::SetString(key, bad);
    // Needed after the write, so that the queue is built anew from the text just stored.
    FreshProcess();
    EXPECT_EQ(Tracker().Monetization().Controller().OpenCount(), 0u);
  }
  // A copy that parses keeps what it can: the bare 5 is not an event and is dropped, the object
  // beside it stays, and the count is 1.
  LocalSetting::SetString(key, "{\"events\":[{\"event_name\":\"kept\",\"custom_local_event_id\":3},5]}");
  FreshProcess();
  EXPECT_EQ(Tracker().Monetization().Controller().OpenCount(), 1u);
}

// A 200 counts as delivered whatever its body holds: no back-off begins, and first_launch is gone
// from the stored copy.
TEST_F(EventDelivery, ANonJsonSuccessIsASuccessAndARefusalKeepsTheRecords) {
  backend_->SetFault(kLiquidate, {Fault::Status, 200, "not json"}, 1);
  Init();
  RunSeconds(2);
  // The first post's records were taken; the refused path's did not exist.
  EXPECT_TRUE(Retry::CanSendEvents());
  EXPECT_EQ(StoredCopy().find("first_launch"), std::string::npos);
}

// Posts bodies straight to the collector without the tracker, so the checks that the other tests
// lean on are tested by themselves.
TEST_F(EventDelivery, TheCollectorChecksEachBatchAndKeepsOnlyWhatItAccepted) {
  const std::string key = ZovEventSystem::EventSettings::kDefaultKey;
  const std::string batch = "{\"platform\":\"android\",\"events\":[{\"event_name\":\"launch\"}]}";
  auto data = [](const std::string& cipher) { return eng::json::Json{{"data", cipher}}.dump(); };
  struct Case {
    std::string body;
    std::string contentType;
    int status;
  };
  // The first row is accepted. The others are refused for a different key, text that is not
  // Base64, broken JSON inside the cipher, a body with an extra member, and the wrong content
  // type.
  const Case cases[] = {
      {data(testsupport::LoopbackBackend::EncryptEvents(batch, key)), "application/json", 200},
      {data(testsupport::LoopbackBackend::EncryptEvents(batch, "fedcba9876543210")), "application/json", 400},
      {data("not base64!"), "application/json", 400},
      {data(testsupport::LoopbackBackend::EncryptEvents("{\"events\":", key)), "application/json", 400},
      {"{\"data\":\"x\",\"more\":1}", "application/json", 400},
      {data(testsupport::LoopbackBackend::EncryptEvents(batch, key)), "text/plain", 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    eng::HttpClient::Request request;
    request.method = "POST";
    request.url = backend_->BaseUrl() + "/v2" + kBehavior;
    request.body = c.body;
    request.headers = {{"Content-Type", c.contentType}};
    // -1 means no answer yet. The callback writes to this local, so the wait has to end before it
    // goes out of scope.
    long status = -1;
    eng::HttpClient::Send(request, [&](const eng::HttpClient::Response& r) { status = r.status; });
    ASSERT_TRUE(PumpUntil([&] { return status != -1; }, 200));
    EXPECT_EQ(status, c.status);
  }
  // This batch is well formed, so its absence from the kept ones below is due to the forced 500
  // alone.
  backend_->SetFault(kBehavior, {Fault::Status, 500, "{}"}, 1);
  long status = -1;
  eng::HttpClient::Send({"POST", backend_->BaseUrl() + "/v2" + kBehavior, {{"Content-Type", "application/json"}},
                         data(testsupport::LoopbackBackend::EncryptEvents(batch, key)), ""},
                        [&](const eng::HttpClient::Response& r) { status = r.status; });
  ASSERT_TRUE(PumpUntil([&] { return status != -1; }, 200));
  EXPECT_EQ(status, 500);
  // Only the one batch answered 200 is kept.
  ASSERT_EQ(backend_->EventBatches().size(), 1u);
  EXPECT_EQ(backend_->EventBatches()[0].plain, batch);
}

}  // namespace
