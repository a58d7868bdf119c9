// The user and card caches on their own: what a reply changes, what is saved,
// and the server time of the first login.
#include <gtest/gtest.h>

#include "tests/sdk/BackendFixture.h"

namespace {

using ZovClient::ZovUser;

// Feeds hand-made users and cards straight into the user, card and device caches and checks what
// changes, what observers hear and what reaches storage. Where a change matters, the test first
// loads a known user with ReloadUser, adds its observer after that so the setup is not counted,
// and then applies the change. The caches are shared singletons, so observers that refer to locals
// are removed before the test returns. Only the last test starts a login.
class ClientCaches : public BackendTest {};

// A null id leaves user_id unset, which is how a reply without a user id is built; assigning the
// null pointer to the string would be undefined.
ZovUser UserWith(const char* id, int coins) {
  ZovUser user;
  if (id) user.user_id = id;
  user.coins = coins;
  return user;
}

TEST_F(ClientCaches, AFreshInstallHasANewUserOfTheDevice) {
  auto& cache = ZovClient::ZovUserInfoCache::Instance();
  EXPECT_FALSE(cache.CurrentUser().user_id.has_value());
  EXPECT_EQ(cache.CurrentUser().country_code, std::optional<std::string>("DE"));
  EXPECT_EQ(cache.CurrentUser().name, std::optional<std::string>("tester"));
  EXPECT_FALSE(cache.is_login());
}

// 0 and -1 are both passed over, leaving the unset value -1. Then 1000 is taken, and 2000 comes
// too late because a time is already held.
TEST_F(ClientCaches, OnlyAPositiveServerTimeOfTheFirstReplyCounts) {
  auto& cache = ZovClient::ZovUserInfoCache::Instance();
  const ZovUser user = UserWith("u1", 0);
  for (int64_t time : {int64_t{0}, int64_t{-1}}) {
    cache.ReloadUser(&user, time);
    EXPECT_EQ(cache.ServerTimeUponFirstLogin, -1);
  }
  cache.ReloadUser(nullptr, 1000);  // no user: the time is still taken
  EXPECT_EQ(cache.ServerTimeUponFirstLogin, 1000);
  cache.ReloadUser(&user, 2000);
  EXPECT_EQ(cache.ServerTimeUponFirstLogin, 1000);
  EXPECT_TRUE(cache.is_login());
}

TEST_F(ClientCaches, AReplyWithoutAUserIdChangesNothing) {
  auto& cache = ZovClient::ZovUserInfoCache::Instance();
  const ZovUser known = UserWith("u1", 5);
  cache.ReloadUser(&known, -1);
  int notices = 0;
  const auto token = cache.AddUserReLoadedObservers([&] { ++notices; });
  // 99 differs from the known 5, so a reply applied by mistake would show in the coins even if the
  // id survived.
  const ZovUser anonymous = UserWith(nullptr, 99);
  cache.ReloadUser(&anonymous, -1);
  EXPECT_EQ(cache.CurrentUser().user_id, std::optional<std::string>("u1"));
  EXPECT_EQ(cache.CurrentUser().coins, 5);
  EXPECT_EQ(notices, 0);
  cache.RemoveUserReLoadedObservers(token);
}

// Both the cached id and the saved entry have to go. With no id left, RouteUserId falls back to
// the text that a fresh login carries in its route.
TEST_F(ClientCaches, DeletingTheUserRoutesTheNextLoginToNoUserId) {
  auto& cache = ZovClient::ZovUserInfoCache::Instance();
  const ZovUser known = UserWith("u1", 5);
  cache.ReloadUser(&known, -1);
  cache.DeleteUserFromDevice();
  EXPECT_FALSE(cache.CurrentUser().user_id.has_value());
  EXPECT_FALSE(OnDisk()->Has(ZovClient::ZovUserInfoCache::APP_LOCAL_SAVED_USER_INFO_KEY));
  EXPECT_EQ(ZovClient::RouteUserId(), "no_user_id");
}

// Going from 5 to 5 and passing no user are both silent; going from 5 to 8 gives one notice and is
// found in storage without a separate save.
TEST_F(ClientCaches, CoinUpdatesNotifyOnlyOnAChangeAndAreSaved) {
  auto& cache = ZovClient::ZovUserInfoCache::Instance();
  const ZovUser known = UserWith("u1", 5);
  cache.ReloadUser(&known, -1);
  int notices = 0;
  const auto token = cache.AddCoinsChangedObserver([&] { ++notices; });
  const ZovUser same = UserWith("u1", 5), more = UserWith("u1", 8);
  cache.UpdateCoinsInfo(&same);
  cache.UpdateCoinsInfo(nullptr);
  EXPECT_EQ(notices, 0);
  cache.UpdateCoinsInfo(&more);
  EXPECT_EQ(notices, 1);
  ZovUser saved;
  ASSERT_TRUE(eng::json::FromJson(OnDisk()->GetString(ZovClient::ZovUserInfoCache::APP_LOCAL_SAVED_USER_INFO_KEY), saved));
  EXPECT_EQ(saved.coins, 8);
  cache.RemoveCoinsChangedObserver(token);
}

// Cards are matched by card_timestamp. Two of them share 7, so the first gets the code and the
// third stays without one; 11 matches no card, and the list stays at three instead of growing.
TEST_F(ClientCaches, AWalletCardCodeReplacesTheFirstCardWithItsTime) {
  auto& cards = ZovClient::ZovCardsDataCache::Instance();
  ZovClient::ZovWalletCardItem a, b, c;
  a.card_timestamp = 7;
  b.card_timestamp = 9;
  c.card_timestamp = 7;
  cards.wallet.redeemed_card_list = {a, b, c};
  ZovClient::ZovWalletCardItem coded;
  coded.card_timestamp = 7;
  coded.claim_code = "CODE";
  cards.UpdateWalletCardCode(coded);
  EXPECT_EQ(cards.wallet.redeemed_card_list[0].claim_code, std::optional<std::string>("CODE"));
  EXPECT_FALSE(cards.wallet.redeemed_card_list[2].claim_code.has_value());
  coded.card_timestamp = 11;
  cards.UpdateWalletCardCode(coded);
  EXPECT_EQ(cards.wallet.redeemed_card_list.size(), 3u);
}

// StatsChannelOf works from the id alone, while StatsChannelString also stores its result on first
// use. A group set later takes the place of the stored one and is returned from then on.
TEST_F(ClientCaches, TheDeviceGroupIsKeptOnceMadeOrSet) {
  struct Case {
    const char* deviceId;
    const char* group;
  };
  const Case cases[] = {{"0000000000001003", "group_4"}, {"000000000000067f", "group_1"}};
  for (const auto& c : cases) EXPECT_EQ(ZovDeviceInfo::ZovDeviceCommonInfoFetcher::StatsChannelOf(c.deviceId), c.group);
  using Fetcher = ZovDeviceInfo::ZovDeviceCommonInfoFetcher;
  const std::string made = Fetcher::StatsChannelString();
  EXPECT_EQ(made, Fetcher::StatsChannelOf(kDeviceId));
  EXPECT_EQ(OnDisk()->GetString(Fetcher::kStatsChannelKey), made) << "saved at once";
  Fetcher::SetStatsChannelString("group_x");
  EXPECT_EQ(Fetcher::StatsChannelString(), "group_x");
}

TEST_F(ClientCaches, ABrokenBridgeGivesEmptyFactsNotAStop) {
  eng::JavaBridge::SetService(std::make_shared<eng::JavaBridgeFake>());  // no class at all
  // Done after the bridge is swapped, so that the facts below are read through the empty bridge
  // and not left over from the earlier one.
  ZovDeviceInfo::ZovDeviceCommonInfoFetcher::Reset();
  using Fetcher = ZovDeviceInfo::ZovDeviceCommonInfoFetcher;
  EXPECT_EQ(Fetcher::CountryCode(), "");
  EXPECT_EQ(Fetcher::TimeZone(), 0);
  EXPECT_EQ(Fetcher::DeviceId(), "");
  // Still filled in although the bridge has no class to offer, so this fact does not depend on it.
  EXPECT_EQ(Fetcher::Platform(), "Android");
  EXPECT_EQ(Fetcher::AdvertiseId(), "") << "before the first fetch";
  bool done = false;
  // Either outcome ends the wait: what counts is that the login finishes and sends its one request
  // with empty device facts.
  ZovClient::Client::Login([&](const auto&) { done = true; }, [&](const auto&) { done = true; });
  ASSERT_TRUE(PumpUntil([&] { return done; }));
  EXPECT_EQ(Requests().size(), 1u);
}

}  // namespace
