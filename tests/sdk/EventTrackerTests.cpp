// The event tracker against the loopback collector: what a first run, a later
// run and the advert SDK record, the wire form of a batch, and the rules that
// gate recording.
#include <gtest/gtest.h>

#include <map>

#include "core/settings/LocalSetting.h"
#include "sdk/events/SimpleEncryption.h"
#include "sdk/launch/GameSetupConfig.h"
#include "tests/sdk/EventFixture.h"

namespace {

using ZovEventSystem::ZovAdFormatNameEnum;
using ZovEventSystem::ZovEventAdPlatformEnum;
using ZovEventSystem::ZovMonetizationEventEnum;
using NameLists = std::vector<std::vector<std::string>>;

// Each test drives the tracker frame by frame on the fake clock, then reads back what the loopback
// collector accepted. Init starts the library, PumpUntil runs frames until an expected batch has
// come, and RunSeconds lets a timed pass go by; Names and Batches then decode what arrived. The
// collector's record grows through a test until ResetCounts, while RelaunchEvents drops the
// tracker but keeps the store. Batch order on a route is not fixed when two are posted together,
// so such tests sort or search.
class EventTracker : public EventTest {};

TEST_F(EventTracker, AFirstRunPostsFirstLaunchOnceCommittedAndLaunchByTheFirstPass) {
  Init();
  ASSERT_TRUE(Tracker().IsFirstLaunch());
  ASSERT_TRUE(PumpUntil([&] { return Names(kLiquidate).size() == 2; }, 200));
  EXPECT_EQ(SortedNames(kLiquidate), (NameLists{{"first_launch"}, {"launch"}}));
  // Empty queues post nothing, now or at the next pass.
  RunSeconds(61);
  // Posts counts refused requests as well as accepted ones, so a retry or an empty batch would
  // show here though Names would miss it.
  EXPECT_EQ(Posts(kLiquidate), 2);
  EXPECT_EQ(Posts(kBehavior), 0);
  EXPECT_EQ(Posts(kAd), 0);
  // Once its events are accepted, the queue's key leaves the store altogether; an empty list left
  // behind would fail this.
  EXPECT_FALSE(Committed()->Has(Tracker().Monetization().Controller().Key()));

  // A second run records only "launch".
  RelaunchEvents();
  // The first run's two batches must be forgotten, or the wait below for exactly one batch would
  // never be met.
  backend_->ResetCounts();
  Init();
  EXPECT_FALSE(Tracker().IsFirstLaunch());
  ASSERT_TRUE(PumpUntil([&] { return Names(kLiquidate).size() == 1; }, 200));
  // The wait above ends at the first batch; two more seconds give a mistaken "first_launch" time
  // to arrive.
  RunSeconds(2);
  EXPECT_EQ(Names(kLiquidate), (NameLists{{"launch"}}));
}

TEST_F(EventTracker, ABatchReachesTheCollectorOnlyOnceItsCopyIsOnDisk) {
  // The collector withholds its answer to one post, which freezes the moment when a batch has
  // arrived but has not been acknowledged.
  backend_->SetFault(kLiquidate, {testsupport::LoopbackBackend::Fault::Hold, 0, ""}, 1);
  Init();
  ASSERT_TRUE(PumpUntil([&] { return backend_->HeldCount() == 1; }, 200));
  // Read as a process killed now would find the file: the writer is not waited for.
  const std::string onDisk = OnDisk()->GetString(Tracker().Monetization().Controller().Key());
  // "first_launch" and "launch" travel as two batches in either order: look for the held one.
  std::vector<std::string> held;
  for (const auto& seen : Requests()) {
    // Status 0 marks a request still unanswered; the other launch batch may already have its
    // answer and is passed over.
    if (seen.path != std::string("/v2") + kLiquidate || seen.status != 0) continue;
    const auto plain = ZovEventSystem::SimpleEncryption::DecryptString(BodyOf(seen)["data"].get<std::string>());
    ASSERT_TRUE(plain.has_value());
    const auto batch = eng::json::Json::parse(*plain);
    for (const auto& event : batch["events"]) held.push_back(event["event_name"]);
  }
  // Without this an empty list would let the loop below pass with nothing compared.
  ASSERT_FALSE(held.empty());
  // The quotes are part of the search: "launch" in quotes is not found inside "first_launch", so
  // one name cannot stand in for the other.
  for (const auto& name : held) EXPECT_NE(onDisk.find("\"" + name + "\""), std::string::npos) << name;
  backend_->ReleaseHeld();
}

TEST_F(EventTracker, ABatchIsOneDataMemberWhoseCipherHoldsTheCommonFieldsThenTheEvents) {
  Init();
  Tracker().ConfigUserId("u000042");
  ASSERT_TRUE(PumpUntil([&] { return Names(kLiquidate).size() == 2; }, 200));
  std::vector<testsupport::LoopbackBackend::Seen> posts;
  for (const auto& seen : Requests()) {
    if (seen.path == std::string("/v2") + kLiquidate) posts.push_back(seen);
  }
  ASSERT_EQ(posts.size(), 2u);
  for (const auto& post : posts) {
    const auto body = BodyOf(post);
    ASSERT_TRUE(body.is_object());
    // Exactly one member, so no common field travels in clear beside the cipher.
    EXPECT_EQ(body.size(), 1u);
    EXPECT_TRUE(body["data"].is_string());
    // The whole header map is compared, so an added header fails as surely as a missing one.
    EXPECT_EQ(post.headers, (std::map<std::string, std::string>{{"Content-Type", "application/json"}}));
    EXPECT_TRUE(ZovEventSystem::SimpleEncryption::DecryptString(body["data"].get<std::string>()).has_value());
  }
  auto batches = Batches(kLiquidate);
  // Takes the "launch" batch wherever it landed, because the local id checked further down belongs
  // to that event alone.
  const auto batch = batches[0]["events"][0]["event_name"] == "launch" ? batches[0] : batches[1];
  std::vector<std::string> fields;
  for (auto it = batch.begin(); it != batch.end(); ++it) fields.push_back(it.key());
  // Two vectors are compared, so the order of the members counts: a field moved fails like a field
  // missing.
  EXPECT_EQ(fields, (std::vector<std::string>{"bundle_id", "app_name", "platform", "app_version", "os_version",
                                              "session", "init_time", "time", "wifi", "country_code", "user_id",
                                              "appsflyer_device_id", "customer_user_id", "user_group", "device_type",
                                              "android_id", "gaid", "ad_sdk_version", "events"}));
  EXPECT_EQ(batch["platform"], "android");
  EXPECT_EQ(batch["app_name"], "Android_Pixolet");
  EXPECT_EQ(batch["user_group"], "A");
  // Given right after InitZovEvent, as the shell does: the launch batches carry it.
  EXPECT_EQ(batch["user_id"], "u000042");
  EXPECT_EQ(batch["country_code"], "FR");
  EXPECT_EQ(batch["android_id"], "ev3ntd3v1c30001");
  EXPECT_EQ(batch["gaid"], kAdvertId);
  EXPECT_EQ(batch["wifi"], true);
  EXPECT_EQ(batch["ad_sdk_version"], "");  // a text never set travels empty
  // The times are compared as texts, which agrees with time order only while both have the same
  // fixed-width form.
  EXPECT_GE(batch["time"].get<std::string>(), batch["events"][0]["time"].get<std::string>());
  const auto& event = batch["events"][0];
  std::vector<std::string> eventFields;
  for (auto it = event.begin(); it != event.end(); ++it) eventFields.push_back(it.key());
  // Monetization events go whole: empty texts, zeros and false stay.
  EXPECT_EQ(eventFields, (std::vector<std::string>{"event_name", "time", "custom_local_event_id", "milisecs_in_session",
                                                   "ad_platform", "placement_key", "placement_id", "place",
                                                   "received_reward"}));
  // "first_launch" took id 1 in this queue, so "launch" has 2.
  EXPECT_EQ(event["custom_local_event_id"], 2);
  // Later records carry the user id.
  Tracker().TrackAdEvent(ZovMonetizationEventEnum::ad_click, ZovEventAdPlatformEnum::admob, "", "", "", false);
  // A single record does not go at once; it waits for a timed pass. RunSeconds(61) runs 3661
  // frames, enough for one to fall due.
  RunSeconds(61);
  ASSERT_EQ(Batches(kLiquidate).size(), 3u);
  EXPECT_EQ(Batches(kLiquidate)[2]["user_id"], "u000042");
  EXPECT_EQ(Batches(kLiquidate)[2]["events"][0]["event_name"], "ad_click");

  // A later run records "launch" inside InitZovEvent (the advertising id is
  // stored): the id given right after still travels with it.
  RelaunchEvents();
  backend_->ResetCounts();
  Init();
  Tracker().ConfigUserId("u000043");
  ASSERT_TRUE(PumpUntil([&] { return Batches(kLiquidate).size() == 1; }, 200));
  EXPECT_EQ(Batches(kLiquidate)[0]["events"][0]["event_name"], "launch");
  EXPECT_EQ(Batches(kLiquidate)[0]["user_id"], "u000043");
}

TEST_F(EventTracker, BehaviourEventsAreTrimmedAndTheFifthWaitsForThePass) {
  Init();
  RunSeconds(2);  // past the first pass
  ZovEventSystem::ZovBehaviorEventModel model;
  // The same model is reused with only the name changed, so each call has to record its own state.
  // The fourth record fills the trigger count of 4 and sends the batch; "late" starts the next
  // one.
  for (const char* name : {"open", "tap", "swipe", "close", "late"}) {
    model.event_name = name;
    Tracker().TrackBehaviorEvent(model, "");
  }
  ASSERT_TRUE(PumpUntil([&] { return !Names(kBehavior).empty(); }, 200));
  // Five further seconds without "late" show that it is held for the pass and not merely slower to
  // arrive.
  RunSeconds(5);
  EXPECT_EQ(Names(kBehavior), (NameLists{{"open", "tap", "swipe", "close"}}));
  const auto first = Batches(kBehavior)[0]["events"][0];
  std::vector<std::string> fields;
  for (auto it = first.begin(); it != first.end(); ++it) fields.push_back(it.key());
  // The model's unset fields are gone, unlike those of monetization events. The session time stays
  // because the two seconds run earlier made it non-zero.
  EXPECT_EQ(fields, (std::vector<std::string>{"event_name", "time", "custom_local_event_id", "milisecs_in_session"}));
  // The behaviour queue numbers its own events: the launch records made before it do not raise
  // this id.
  EXPECT_EQ(first["custom_local_event_id"], 1);
  RunSeconds(60);
  EXPECT_EQ(Names(kBehavior), (NameLists{{"open", "tap", "swipe", "close"}, {"late"}}));
}

// Calls made while a gate is closed are lost, not kept for later. The test therefore makes the
// same calls before and after each gate opens and counts what arrives.
TEST_F(EventTracker, OnceOnlyBehaviourAndTheAdvertSdkGates) {
  ZovEventSystem::ZovBehaviorEventModel model;
  model.event_name = "before_init";
  Tracker().TrackBehaviorEvent(model, "");  // nothing before the common data
  Init();
  Tracker().TrackAdSDKLaunchEvent();  // nothing before it is enabled
  Tracker().TrackAdSDKAdStatus(false, ZovAdFormatNameEnum::video, "home", "");
  model.event_name = "tutorial";
  Tracker().TrackBehaviorEvent(model, "tutorial_done");
  // The second argument is the once-only key: this repeat under "tutorial_done" records nothing,
  // whereas an empty key, as used in the test above, sets no such limit.
  Tracker().TrackBehaviorEvent(model, "tutorial_done");
  Tracker().ConfigBehaviorEventsSendingInterval(0);
  // An interval of 0 does not become a trigger count of 0; the count reads 4, while 10 below is
  // taken as given.
  EXPECT_EQ(Tracker().Behavior().TriggerCount(), 4);
  Tracker().ConfigBehaviorEventsSendingInterval(10);
  EXPECT_EQ(Tracker().Behavior().TriggerCount(), 10);
  Tracker().SetAdInternalEventEnable(true);
  Tracker().ConfigAdConfig("cfg1");
  Tracker().TrackAdSDKLaunchEvent();
  Tracker().TrackAdSDKAdStatus(false, ZovAdFormatNameEnum::video, "home", "");
  Tracker().TrackAdEvent(ZovMonetizationEventEnum::video_imp, ZovEventAdPlatformEnum::platform_12, "k", "p", "shop", true);
  RunSeconds(3);
  // One name proves two rules: "before_init" was not queued for later, and the repeated "tutorial"
  // was dropped.
  EXPECT_EQ(Names(kBehavior), (NameLists{{"tutorial"}}));
  // Recorded in the frame of the initialisation: its zero session time is dropped.
  const auto tutorial = Batches(kBehavior)[0]["events"][0];
  EXPECT_FALSE(tutorial.contains("milisecs_in_session"));
  EXPECT_EQ(tutorial["event_name"], "tutorial");
  RunSeconds(60);  // the monetization record waits for the pass: the trigger's 5 s had not passed
  // One "launch" and one "not_ready", though each was called twice: the calls made before enabling
  // left no trace. The false argument is what gives "not_ready".
  ASSERT_EQ(Names(kAd), (NameLists{{"launch", "not_ready"}}));
  const auto ad = Batches(kAd)[0]["events"];
  EXPECT_EQ(ad[0]["ad_config"], "cfg1");
  EXPECT_EQ(ad[1]["ad_format"], "video");
  // The loop skips other events, so without this flag it would pass even if "video_imp" never
  // arrived.
  bool sawAdEvent = false;
  for (const auto& batch : Batches(kLiquidate)) {
    for (const auto& event : batch["events"]) {
      if (event["event_name"] != "video_imp") continue;
      sawAdEvent = true;
      EXPECT_EQ(event["ad_platform"], "platform_12");
      EXPECT_EQ(event["place"], "shop");
      EXPECT_EQ(event["received_reward"], true);
    }
  }
  EXPECT_TRUE(sawAdEvent);
}

TEST_F(EventTracker, TheCustomUserIdIsMadeOnceAndKept) {
  const std::string id = Tracker().GetCustomUserId();
  EXPECT_EQ(Tracker().GetCustomUserId(), id);
  const std::string prefix = ZovLaunch::GameSetupConfig::BuiltIn().ApplicationIdentifier + "_";
  ASSERT_EQ(id.rfind(prefix, 0), 0u) << id;
  const std::string rest = id.substr(prefix.size());
  // After the prefix come 13 digits, an underscore and 8 lower-case letters, 22 characters in all.
  ASSERT_EQ(rest.size(), 13u + 1u + 8u) << id;
  // The first character that is no digit stands at index 13, so indexes 0 to 12 are all digits.
  EXPECT_EQ(rest.find_first_not_of("0123456789"), 13u);
  EXPECT_EQ(rest[13], '_');
  EXPECT_EQ(rest.find_first_not_of("abcdefghijklmnopqrstuvwxyz", 14), std::string::npos);
  // The id has to be in the saved store before the relaunch, which starts again from that store.
  LocalSetting::Save();
  RelaunchEvents();
  EXPECT_EQ(Tracker().GetCustomUserId(), id);
}

TEST_F(EventTracker, WithoutAnAdvertisingIdAnswerTheLaunchEventsStillCome) {
  advert_->SetMode(eng::AdvertisingIdFake::Mode::Never);
  Init();
  // The scheduler is created only when the advertising id fetch has ended, by answer or by
  // timeout, so right after Init there is none yet.
  EXPECT_EQ(Tracker().Scheduler(), nullptr);
  RunSeconds(6);  // the fetch's bounded wait
  ASSERT_NE(Tracker().Scheduler(), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return Names(kLiquidate).size() == 2; }, 200));
  // The timeout leaves the id empty, and the batch goes with an empty member instead of being held
  // back.
  EXPECT_EQ(Batches(kLiquidate)[0]["gaid"], "");
}

}  // namespace
