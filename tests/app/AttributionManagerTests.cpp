// The attribution manager: conversion data parsed over the defaults and kept
// across runs, its two notices, the device id asked once per install, the
// SDK's start-up in order; bad text never replaces what is known.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/attribution/AttributionManager.h"
#include "core/settings/LocalSetting.h"
#include "engine/base/Log.h"
#include "sdk/device/ZovDeviceCommonInfoFetcher.h"
#include "tests/app/AnalyticsFixture.h"

namespace {

class AttributionManagerTest : public AnalyticsTest {
 protected:
  // Starts listening to both notices of the live manager.
  AttributionManager& Listen() {
    // Handlers belong to one manager, so a test that restarts must call this again on the new one.
    auto& manager = AttributionManager::Instance();
    manager.AddUserCategoryChanged([this](bool changed) { notices.push_back(changed ? "category true" : "category false"); });
    manager.AddUserAttributionConversationDataChanged(
        [this](bool value) { notices.push_back(value ? "data true" : "data false"); });
    return manager;
  }
  // Both notices go into one list, so a comparison checks their order as well as their values.
  std::vector<std::string> notices;
};

TEST_F(AttributionManagerTest, ConversionTextBecomesTheSevenFields) {
  struct Case {
    const char* name;
    const char* text;
    AttributionConversionInfo expected;
  };
  // The expected fields stand in the order status, channel, campaign id, media source, site id,
  // campaign and first launch. The last case mixes kinds: 12345678901 doesn't fit in 32 bits and
  // must still come out in full, while the null status leaves "Organic" and the object and array
  // leave their fields empty.
  const Case cases[] = {
      {"non-organic, every key", R"({"af_status":"Non-organic","af_channel":"ch","campaign_id":"77","media_source":"net",)"
                                 R"("af_siteid":"site","campaign":"camp","is_first_launch":"true"})",
       {"Non-organic", "ch", "77", "net", "site", "camp", "true"}},
      {"the boolean true reads True", R"({"af_status":"Organic","is_first_launch":true})",
       {"Organic", "", "", "", "", "", "True"}},
      {"no first-launch key", R"({"af_status":"Non-organic","campaign":"c"})", {"Non-organic", "", "", "", "", "c", "false"}},
      {"numbers in decimal, null and nested values skipped",
       R"({"af_status":null,"campaign_id":12345678901,"af_siteid":-3,"media_source":{"a":1},"campaign":[1],"af_channel":2.5})",
       {"Organic", "2.5", "12345678901", "", "-3", "", "false"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AttributionConversionInfo info;
    EXPECT_TRUE(AttributionManager::BuildConversionInfo(c.text, info));
    EXPECT_EQ(info, c.expected);
  }
  // In turn: empty text, no JSON at all, an array, a bare JSON string and an object cut short.
  // Valid JSON is not enough; the top level must be an object.
  for (const char* bad : {"", "not json", "[1,2]", "\"Organic\"", "{\"af_status\":"}) {
    AttributionConversionInfo info;
    // The marker shows that a failed parse still resets the output to the defaults. A caller that
    // wants to keep its old values must therefore parse into a separate object.
    info.UserCategory = "before";
    EXPECT_FALSE(AttributionManager::BuildConversionInfo(bad, info)) << bad;
    EXPECT_EQ(info, AttributionConversionInfo()) << bad;
  }
}

TEST_F(AttributionManagerTest, FirstRunIsOrganicUntilDataArrivesAndTheNextRunStartsFromTheStoredText) {
  auto& manager = Listen();
  // Nothing has been stored or delivered yet, so these three answers are the starting values.
  EXPECT_FALSE(manager.IsADUser());
  EXPECT_EQ(manager.UserCategory(), "Organic");
  EXPECT_TRUE(manager.IsFirstLaunch());

  const std::string data = R"({"af_status":"Non-organic","media_source":"net","is_first_launch":true})";
  manager.onConversionDataSuccess(data);
  // The category notice comes before the data notice. Both carry true because the category went
  // from "Organic" to "Non-organic".
  EXPECT_EQ(notices, (std::vector<std::string>{"category true", "data true"}));
  EXPECT_TRUE(manager.IsADUser());
  EXPECT_EQ(manager.MediaSource(), "net");
  EXPECT_FALSE(manager.IsFirstLaunch()) << "the boolean reads \"True\"";
  // The text is kept exactly as it was received, and it is on disk without the test asking for a
  // save.
  EXPECT_EQ(OnDisk()->GetString(AttributionManager::kConversionDataKey, ""), data);

  // The new manager gets no delivery before the next two checks, so what it knows can only come
  // from the stored text.
  Restart();
  notices.clear();
  auto& next = Listen();
  EXPECT_EQ(next.UserCategory(), "Non-organic");
  EXPECT_EQ(next.AttributionConversationData(), data);
  // The same text again still raises both notices, now with false: the category is the same, no
  // field differs, and the boolean's "True" doesn't count as a first launch.
  next.onConversionDataSuccess(data);
  EXPECT_EQ(notices, (std::vector<std::string>{"category false", "data false"}));

  // Same category, text "true": the data notice carries the first-launch value.
  notices.clear();
  next.onConversionDataSuccess(R"({"af_status":"Non-organic","media_source":"net","is_first_launch":"true"})");
  EXPECT_EQ(notices, (std::vector<std::string>{"category false", "data true"}));
  // A changed channel alone raises the data notice with true.
  notices.clear();
  // This text has no first-launch key, so the true in the data notice comes from the change and
  // not from the first-launch value.
  next.onConversionDataSuccess(R"({"af_status":"Non-organic","af_channel":"other"})");
  EXPECT_EQ(notices, (std::vector<std::string>{"category false", "data true"}));
  // New data replaces the old as a whole and is not merged into it, so the earlier "net" is gone.
  EXPECT_EQ(next.MediaSource(), "") << "no media_source in the newest data";
}

TEST_F(AttributionManagerTest, FailuresAndUnreadableTextChangeNothing) {
  const std::string good = R"({"af_status":"Non-organic","media_source":"net"})";
  // Stored before the manager is first used, because it reads this text when it is made.
  LocalSetting::SetString(AttributionManager::kConversionDataKey, good);
  auto& manager = Listen();
  eng::LogCapture capture;
  manager.onConversionDataFail("timeout");
  // Parsing resets its own output on failure, yet the manager keeps "Non-organic" and "net",
  // raises no notice and leaves the stored text as it was. The last text lacks only its closing
  // brace, so a half-read object must not count either.
  for (const char* bad : {"", "<html>", "[\"Organic\"]", "{\"af_status\":\"Organic\""}) manager.onConversionDataSuccess(bad);
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(manager.UserCategory(), "Non-organic");
  EXPECT_EQ(manager.MediaSource(), "net");
  EXPECT_EQ(LocalSetting::GetString(AttributionManager::kConversionDataKey), good);
  EXPECT_TRUE(capture.Contains("is ignored")) << capture.Text();

  // A stored text that is not an object gives the defaults at the next start.
  LocalSetting::SetString(AttributionManager::kConversionDataKey, "{broken");
  // Puts the broken text on disk before the restart, so that the next manager starts from it.
  LocalSetting::Save();
  Restart();
  auto& next = AttributionManager::Instance();
  EXPECT_EQ(next.ConversionInfo(), AttributionConversionInfo());
  EXPECT_TRUE(next.IsFirstLaunch());
}

TEST_F(AttributionManagerTest, TheDeviceIdIsAskedOnceAndKeptAnEmptyOneIsAskedAgain) {
  // The manager asks for the id when it is made, so the fake's answer has to be set before the
  // first use of the instance.
  attribution->deviceId = "";
  EXPECT_EQ(AttributionManager::Instance().AttributionDeviceId(), "");
  // The empty answer was not kept as an id, so after this restart the SDK is asked again and its
  // real answer is stored.
  Restart();
  attribution->deviceId = "1700000000000-123";
  EXPECT_EQ(AttributionManager::Instance().AttributionDeviceId(), "1700000000000-123");
  EXPECT_EQ(OnDisk()->GetString(AttributionManager::kLocalAttributionDeviceId, ""), "1700000000000-123");
  Restart();
  // Drops the calls recorded by the earlier managers, so the empty list checked below speaks for
  // the last one alone. A different id is then offered, which would show up if the manager asked
  // again.
  attribution->Clear();
  attribution->deviceId = "another";
  EXPECT_EQ(AttributionManager::Instance().AttributionDeviceId(), "1700000000000-123");
  EXPECT_TRUE(attribution->Calls().empty()) << "a stored id is not asked for again";
}

TEST_F(AttributionManagerTest, InitStartsTheSdkInOrderOnceAndItsDataReachesTheManager) {
  auto& manager = Listen();
  manager.Init("dev-key", "ios-id", true, "org.pixolet.beads_1700000000000_abcdefgh");
  // The second call passes another user id. Neither that id nor a second "Init" or "Start" appears
  // in the list below, so repeated calls have no effect on the SDK.
  manager.Init("dev-key", "ios-id", true, "again");
  const std::string androidId = ZovDeviceInfo::ZovDeviceCommonInfoFetcher::OriginalDeviceId();
  // The id is asked when the manager is made, and again by Init for its log line.
  EXPECT_EQ(attribution->Calls(),
            (std::vector<std::string>{"GetDeviceId", "GetDeviceId", "Init", "SetIsDebug true",
                                      "SetCustomerUserId org.pixolet.beads_1700000000000_abcdefgh",
                                      "SetCollectIMEI false", "SetAndroidId " + androidId,
                                      "GetConversionData AttributionManager", "Start"}));
  EXPECT_EQ(attribution->InitKey(), "dev-key");
  EXPECT_EQ(attribution->InitIosAppId(), "ios-id");
  // The result tells whether a listener took the delivery. The notices that follow show that it
  // went through the SDK to the manager, with no direct call from the test.
  EXPECT_TRUE(attribution->DeliverConversion(R"({"af_status":"Non-organic"})"));
  EXPECT_EQ(notices, (std::vector<std::string>{"category true", "data true"}));
  EXPECT_TRUE(attribution->DeliverFailure("x"));

  // Gone with its scene object: the SDK delivers to no one.
  eng::World::Get().Clear();
  EXPECT_FALSE(attribution->DeliverConversion(R"({"af_status":"Organic"})"));
}

TEST_F(AttributionManagerTest, NoticeHandlersAreRemovedByTheirToken) {
  auto& manager = AttributionManager::Instance();
  int calls = 0;
  // The handlers add 1, 10 and 100, so the sum tells which of them ran: all three would give 111,
  // and the 10 expected at the end means only the one left in place, called once.
  const uint64_t token = manager.AddUserCategoryChanged([&](bool) { ++calls; });
  manager.AddUserCategoryChanged([&](bool) { calls += 10; });
  manager.RemoveUserCategoryChanged(token);
  const uint64_t data = manager.AddUserAttributionConversationDataChanged([&](bool) { calls += 100; });
  manager.RemoveUserAttributionConversationDataChanged(data);
  // "Organic" is already the category, but the notice is raised anyway, with false, so the
  // remaining handler still runs.
  manager.onConversionDataSuccess(R"({"af_status":"Organic"})");
  EXPECT_EQ(calls, 10);
}

}  // namespace
