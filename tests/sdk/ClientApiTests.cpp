// Every operation of the client API: its method, route and action, the login
// body's shape, and what each reply does to the caches.
#include <gtest/gtest.h>

#include <functional>

#include "core/config/CommonEnum.h"
#include "core/config/Env.h"
#include "sdk/network/RouteText.h"
#include "tests/sdk/BackendFixture.h"

namespace {

using ZovClient::Client;
using Fault = testsupport::LoopbackBackend::Fault;

// Drives the client's operations against the loopback backend and checks the request it recorded,
// then what the reply left in the user and card caches. Call starts one operation, pumps until
// either callback fires and hands back the newest recorded request, so a test reads method, path,
// query and body from that one value. The caches are process-wide singletons and the cached user
// id becomes part of the route, so a test that needs a given id sets it before calling. Within a
// test, later calls build on the cache state that earlier replies left.
class ClientApi : public BackendTest {
 protected:
  // Assigns the id on the cached user by reference, without any request. Passing nullopt clears
  // it, which is how the cases without a user are set up.
  void SetUser(std::optional<std::string> id) {
    ZovClient::ZovUserInfoCache::Instance().CurrentUser().user_id = std::move(id);
  }
  // Calls, waits for its end, and returns what the stand-in saw.
  testsupport::LoopbackBackend::Seen Call(const std::function<void(std::function<void()> done)>& call) {
    // Counted first, so the check below proves that this call made exactly one request, whatever
    // earlier calls of the same test left in the record.
    const size_t before = Requests().size();
    bool done = false;
    // A refused request ends the wait as well as an accepted one; tests that care which it was
    // look at the status or at the caches.
    call([&done] { done = true; });
    EXPECT_TRUE(PumpUntil([&] { return done; }));
    auto seen = Requests();
    EXPECT_EQ(seen.size(), before + 1);
    // back() on an empty list is undefined, so a call that sent nothing yields a default Seen, and
    // the test then fails on its own comparisons.
    return seen.empty() ? testsupport::LoopbackBackend::Seen() : seen.back();
  }
  // Returns the member names in iteration order, so comparing them with a list checks order as
  // well as presence. The expected lists below are not alphabetical, so this relies on Json
  // keeping members in the order they came.
  static std::vector<std::string> Keys(const eng::json::Json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
  }
};

// Both callbacks end the call.
template <class Out>
std::function<void(const Out&)> Done(const std::function<void()>& done) {
  // done is copied into the callback because the referenced parameter may be gone when the reply
  // arrives. The reply itself is dropped: tests look at the recorded request and the caches
  // instead.
  return [done](const Out&) { done(); };
}
// Copies done for the same reason, so one d can be handed to both callbacks and whichever fires
// ends the wait.
inline std::function<void(const ZovNetwork::NetworkError&)> Failed(const std::function<void()>& done) {
  return [done](const ZovNetwork::NetworkError&) { done(); };
}

// Each row sets the user id, runs one operation and compares the recorded request with the row, so
// a new operation is covered by adding a row. The rows share one fixture, and what earlier replies
// left in the caches stays there for later rows.
TEST_F(ClientApi, EveryOperationsMethodRouteAndAction) {
  using namespace ZovClient;
  struct Case {
    const char* name;
    // nullopt means a user without an id: the login route then ends in no_user_id, while the
    // wallet route ends in a bare slash.
    std::optional<std::string> userId;
    std::function<void(std::function<void()>)> call;
    const char* method;
    // Compared in its encoded form, so the last row can tell an encoded slash from a real one: the
    // id a/b?c#d e has to arrive as the single segment a%2Fb%3Fc%23d%20e.
    const char* rawPath;
    const char* query;  // for GET; POST queries carry the signature
    // An empty string on a POST row means that the body must have no action member at all; on a
    // GET row it is not checked.
    const char* action;
  };
  // Login, the user updates and the coin list all post to /v2/user/ and the id, so the action is
  // what separates sign_in, modify_user_type, update_user and update_coins_count there. Operations
  // with a route of their own carry none.
  const Case cases[] = {
      {"Login, fresh", std::nullopt,
       [](auto d) { Client::Login(Done<LoginAPOutput>(d), Failed(d)); }, "POST", "/v2/user/no_user_id", "", "sign_in"},
      {"Login", "u42", [](auto d) { Client::Login(Done<LoginAPOutput>(d), Failed(d)); }, "POST", "/v2/user/u42", "",
       "sign_in"},
      {"ChangeUT", "u42", [](auto d) { Client::ChangeUT("g", Done<LoginAPOutput>(d), Failed(d)); }, "POST",
       "/v2/user/u42", "", "modify_user_type"},
      {"UpdateCurrentUserInfo", "u42",
       [](auto d) { Client::UpdateCurrentUserInfo("bea", "bea@example.org", Done<UpdateCurrentUserAPIOutput>(d), Failed(d)); },
       "POST", "/v2/user/u42", "", "update_user"},
      {"UpdateCurrentUserCustomGroup", "u42",
       [](auto d) { Client::UpdateCurrentUserCustomGroup("group_2", Done<UpdateCurrentUserAPIOutput>(d), Failed(d)); },
       "POST", "/v2/user/u42", "", "update_user"},
      {"UpdateCoinsChangeList", "u42",
       [](auto d) { Client::UpdateCoinsChangeList({{5, "level", 1}}, Done<UpdateUserCoinsAPIOutput>(d), Failed(d)); },
       "POST", "/v2/user/u42", "", "update_coins_count"},
      {"DeductCoins", "u42", [](auto d) { Client::DeductCoins(10, "shop", Done<DeductCoinsAPIOutput>(d), Failed(d)); },
       "POST", "/v2/coins/cost/u42", "", ""},
      {"WatchVideoForBonus", "u42",
       [](auto d) { Client::WatchVideoForBonus(20, Done<WatchVideoAPIOutput>(d), Failed(d)); }, "POST",
       "/v2/bonus/video_bonus/u42", "", ""},
      {"FetchGameEventInfo", "u42", [](auto d) { Client::FetchGameEventInfo(Done<EventFeedsAPIOutput>(d), Failed(d)); },
       "GET", "/v2/tbc/game_event/event_feeds/u42", "", ""},
      {"FetchSpecificEventInfo never sends its sub id", "u42",
       [](auto d) { Client::FetchSpecificEventInfo("e7", Done<EventSpecificAPIOutput>(d), Failed(d), "s1"); }, "GET",
       "/v2/tbc/game_event/specific_event/u42", "event_id=e7", ""},
      {"UpdateUserScoreInGameEvent", "u42",
       [](auto d) { Client::UpdateUserScoreInGameEvent("e7", "12", "K", Done<EventUpdateScoreAPIOutput>(d), Failed(d)); },
       "POST", "/v2/tbc/game_event/update_score/u42", "", ""},
      {"FetchLeaderBoardInfo", "u42",
       [](auto d) { Client::FetchLeaderBoardInfo("e7", Done<LeaderBoardAPIOutput>(d), Failed(d)); }, "GET",
       "/v2/tbc/game_event/leader_board/u42", "event_id=e7", ""},
      {"FetchLeaderBoardInfo with a sub id", "u42",
       [](auto d) { Client::FetchLeaderBoardInfo("e7", Done<LeaderBoardAPIOutput>(d), Failed(d), "s1"); }, "GET",
       "/v2/tbc/game_event/leader_board/u42", "event_id=e7&sub_event_id=s1", ""},
      {"GetUserData", "u42", [](auto d) { Client::GetUserData(Done<GetUserDataAPIOutput>(d), Failed(d), true); }, "GET",
       "/v2/tbc/user/user_data/u42", "", ""},
      {"UploadUserData", "u42",
       [](auto d) { Client::UploadUserData({{"level", 3}}, Done<LoadUserDataAPIOutput>(d), Failed(d)); }, "POST",
       "/v2/tbc/user/upload_user_data/u42", "", ""},
      {"SyncTime", "u42", [](auto d) { Client::SyncTime(Done<SyncTimeAPIOutput>(d), Failed(d)); }, "GET",
       "/v2/tbc/sync_time/u42", "", ""},
      {"RefreshRedeemAndWalletCard", "u42",
       [](auto d) { Client::RefreshRedeemAndWalletCard(Done<ZovRefreshWalletCardsOutput>(d), Failed(d)); }, "POST",
       "/v2/wallet/refresh_status/u42", "", ""},
      {"a wallet route without a user appends nothing", std::nullopt,
       [](auto d) { Client::RefreshRedeemAndWalletCard(Done<ZovRefreshWalletCardsOutput>(d), Failed(d)); }, "POST",
       "/v2/wallet/refresh_status/", "", ""},
      {"RedeemCard", "u42",
       [](auto d) { Client::RedeemCard("gift", "5", "USD", Done<ZovRedeemCardOutput>(d), Failed(d)); }, "POST",
       "/v2/wallet/claim_card/u42", "", ""},
      {"FetchWalletCardCode", "u42",
       [](auto d) { Client::FetchWalletCardCode(1000, Done<ZovWalletCardCodeOutput>(d), Failed(d)); }, "POST",
       "/v2/wallet/get_code/u42", "", ""},
      {"ReportClick, the sample's", "u42", [](auto d) { Client::ReportClick(Done<ReportClickOutput>(d), Failed(d)); },
       "GET", "/v2/tbc/sync_time/Tamberly_s4mpl3T0kn", "", ""},
      {"an id that would change the route is encoded", "a/b?c#d e",
       [](auto d) { Client::SyncTime(Done<SyncTimeAPIOutput>(d), Failed(d)); }, "GET",
       "/v2/tbc/sync_time/a%2Fb%3Fc%23d%20e", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set again for every row, because the reply to the previous row may have changed the cached
    // user and the id is part of the expected path.
    SetUser(c.userId);
    const auto seen = Call(c.call);
    EXPECT_EQ(seen.method, c.method);
    EXPECT_EQ(seen.rawPath, c.rawPath);
    // The whole query is compared, so an extra parameter fails the row: FetchSpecificEventInfo is
    // given s1 yet must show event_id=e7 alone. For a POST the backend's own verdict on the
    // signature is used instead of a fixed text.
    if (seen.method == "GET") {
      EXPECT_EQ(seen.query, c.query);
    } else {
      EXPECT_TRUE(seen.signatureOk);
    }
    // Refused requests are recorded too, so the status is what separates a request that was served
    // from one that merely arrived.
    EXPECT_EQ(seen.status, 200);
    const auto body = BodyOf(seen);
    if (*c.action) {
      // value() falls back to an empty string when the member is absent, so a missing action fails
      // the comparison instead of throwing.
      EXPECT_EQ(body.value("action", ""), c.action);
    } else if (seen.method == "POST") {
      EXPECT_FALSE(body.contains("action"));
    }
  }
}

TEST_F(ClientApi, TheLoginBodyIsNestedInItsOrderWithTheDeviceFacts) {
  // Set before the login so that network_type has a known value to be checked below. The request
  // still reaches the backend, because this only changes what the client is told about the
  // network.
  reach_->Set(eng::NetworkReachability::NotReachable);
  const auto seen = Call([](auto d) { Client::Login(Done<ZovClient::LoginAPOutput>(d), Failed(d)); });
  const auto body = BodyOf(seen);
  // Compared as an ordered list, so adding, dropping or moving a member of the body fails here.
  EXPECT_EQ(Keys(body), (std::vector<std::string>{"platform", "bundle_id", "client_version", "timestamp", "action",
                                                  "user", "device_info", "login_info"}));
  EXPECT_EQ(Keys(body["user"]), (std::vector<std::string>{"name", "country_code", "timezone", "category", "media_source",
                                                           "af_channel", "campaign_id", "ut", "custom_group"}));
  EXPECT_EQ(body["user"]["name"], "tester");  // the device's saved name, on a fresh install
  EXPECT_EQ(body["user"]["country_code"], "DE");
  EXPECT_EQ(body["user"]["timezone"], 2);
  EXPECT_EQ(body["user"]["category"], "Organic");
  EXPECT_EQ(body["user"]["media_source"], "");
  // The member is sent as an explicit null rather than left out: the key list above requires it to
  // be present, and this line requires it to hold no value.
  EXPECT_TRUE(body["user"]["ut"].is_null());
  // Computed from the current AB mode instead of written out, so the check holds whichever group
  // this device falls into.
  EXPECT_EQ(body["user"]["custom_group"], EnumName(Env::ABMode()));
  EXPECT_EQ(Keys(body["device_info"]), (std::vector<std::string>{"device_id", "advertise_id", "localizedModel",
                                                                  "device_model", "os_TypeVersion", "platform",
                                                                  "message_name"}));
  EXPECT_EQ(body["device_info"]["device_id"], kDeviceId);
  EXPECT_EQ(body["device_info"]["advertise_id"], kAdvertId);
  EXPECT_EQ(body["device_info"]["localizedModel"], "");
  EXPECT_EQ(body["device_info"]["device_model"], "Bench Rig");
  EXPECT_EQ(body["device_info"]["platform"], "Android");
  EXPECT_TRUE(body["device_info"]["message_name"].is_null());
  // login_info repeats device_id, device_model and os_TypeVersion from device_info and
  // country_code from user, but in an order of its own, so its list is checked separately.
  EXPECT_EQ(Keys(body["login_info"]), (std::vector<std::string>{"country_code", "device_id", "device_model",
                                                                 "network_type", "network_config", "carrier",
                                                                 "os_TypeVersion"}));
  EXPECT_EQ(body["login_info"]["network_type"], "NotReachable");
  EXPECT_EQ(body["login_info"]["os_TypeVersion"], "Linux 6.1");
  EXPECT_EQ(advert_->Queries(), 1) << "the advertising id is fetched before each login";
}

// ChangeUT shares its route and reply type with Login, but the reply is handled differently: the
// cached type becomes g, while the server time of the first login stays unset.
TEST_F(ClientApi, ChangeUTSendsTheTypeAndNoAttribution) {
  SetUser("u42");
  const auto seen = Call([](auto d) { Client::ChangeUT("g", Done<ZovClient::LoginAPOutput>(d), Failed(d)); });
  const auto user = BodyOf(seen)["user"];
  EXPECT_EQ(user["ut"], "g");
  for (const char* member : {"category", "media_source", "af_channel", "campaign_id", "custom_group"}) {
    EXPECT_TRUE(user[member].is_null()) << member;
  }
  EXPECT_EQ(ZovClient::ZovUserInfoCache::Instance().CurrentUser().ut, std::optional<std::string>("g"));
  // -1 is what the cache holds until a positive server time is taken, so finding it here shows
  // that this reply did not count as a first login.
  EXPECT_EQ(ZovClient::ZovUserInfoCache::Instance().ServerTimeUponFirstLogin, -1) << "the server time is not taken";
}

// Sends the same change twice, first into a forced 500 and then to a working backend, to show that
// the cached group moves only on acceptance.
TEST_F(ClientApi, TheCustomGroupGoesAsACopyAndIsTakenOnceAccepted) {
  auto& cache = ZovClient::ZovUserInfoCache::Instance();
  cache.CurrentUser().user_id = "u42";
  cache.CurrentUser().custom_group = "group_1";
  // The trailing 1 limits the fault to one request, so the second, identical call is served
  // normally.
  backend_->SetFault("/user/", {Fault::Status, 500, "down"}, 1);
  auto seen = Call([](auto d) {
    Client::UpdateCurrentUserCustomGroup("group_3", Done<ZovClient::UpdateCurrentUserAPIOutput>(d), Failed(d));
  });
  // The request already carries group_3 while the cache still holds group_1, so the body cannot
  // have been made by changing the cached user first.
  EXPECT_EQ(BodyOf(seen)["user"]["custom_group"], "group_3");
  EXPECT_EQ(cache.CurrentUser().custom_group, std::optional<std::string>("group_1")) << "refused: the cache keeps its group";
  seen = Call([](auto d) {
    Client::UpdateCurrentUserCustomGroup("group_3", Done<ZovClient::UpdateCurrentUserAPIOutput>(d), Failed(d));
  });
  EXPECT_EQ(cache.CurrentUser().custom_group, std::optional<std::string>("group_3"));
  ZovClient::ZovUser saved;
  // Reads the saved text rather than the cache. The assert stops the test if it does not parse,
  // since the comparison below would then say nothing about what was saved.
  ASSERT_TRUE(eng::json::FromJson(OnDisk()->GetString(ZovClient::ZovUserInfoCache::APP_LOCAL_SAVED_USER_INFO_KEY), saved));
  EXPECT_EQ(saved.custom_group, std::optional<std::string>("group_3")) << "saved at once";
}

// One chain of calls in which later steps need the state left by earlier ones, so their order
// matters.
TEST_F(ClientApi, CoinAndWalletRepliesReachTheirCaches) {
  auto& users = ZovClient::ZovUserInfoCache::Instance();
  auto& cards = ZovClient::ZovCardsDataCache::Instance();
  // The login gives the cache a user with 100 coins, the base of the sums below: 100 + 20 = 120
  // after the video, then 120 - 30 = 90 after the deduction.
  Call([](auto d) { Client::Login(Done<ZovClient::LoginAPOutput>(d), Failed(d)); });
  ASSERT_EQ(users.CurrentUser().coins, 100);
  int coinsChanged = 0;
  // Added after the login so that its coin change is not counted; the two notices expected are
  // those of the bonus and the deduction.
  const auto token = users.AddCoinsChangedObserver([&] { ++coinsChanged; });
  Call([](auto d) { Client::WatchVideoForBonus(20, Done<ZovClient::WatchVideoAPIOutput>(d), Failed(d)); });
  EXPECT_EQ(users.CurrentUser().coins, 120);
  Call([](auto d) { Client::DeductCoins(30, "shop", Done<ZovClient::DeductCoinsAPIOutput>(d), Failed(d)); });
  EXPECT_EQ(users.CurrentUser().coins, 90);
  EXPECT_EQ(coinsChanged, 2);
  // The observer refers to a local counter while the cache outlives this test, so it has to be
  // removed before the counter goes away.
  users.RemoveCoinsChangedObserver(token);

  Call([](auto d) { Client::RefreshRedeemAndWalletCard(Done<ZovClient::ZovRefreshWalletCardsOutput>(d), Failed(d)); });
  // An assert, because the next line indexes the first card and would read out of range on an
  // empty list.
  ASSERT_EQ(cards.redeemCards.size(), 1u);
  EXPECT_EQ(cards.redeemCards[0].currency, std::optional<std::string>("USD")) << "the first currency is applied";
  EXPECT_GT(cards.dataTimestamp, 0);
  Call([](auto d) { Client::RedeemCard("gift", "5", "USD", Done<ZovClient::ZovRedeemCardOutput>(d), Failed(d)); });
  ASSERT_EQ(cards.wallet.redeemed_card_list.size(), 1u);
  EXPECT_EQ(cards.wallet.redeemed_card_list[0].claim_code, std::optional<std::string>("CODE-1000"));
  // Drops the code that RedeemCard brought, so the same CODE-1000 afterwards can only have come
  // from FetchWalletCardCode.
  cards.wallet.redeemed_card_list[0].claim_code = std::nullopt;
  Call([](auto d) { Client::FetchWalletCardCode(1000, Done<ZovClient::ZovWalletCardCodeOutput>(d), Failed(d)); });
  EXPECT_EQ(cards.wallet.redeemed_card_list[0].claim_code, std::optional<std::string>("CODE-1000"));
}

// Letters, digits and the marks - _ . ~ pass unchanged. Other characters are encoded byte by byte
// in UTF-8 with uppercase hex digits, so 金, which is the three bytes E9 87 91, becomes %E9%87%91.
// Empty input gives empty output.
TEST(RouteText, NormalIdsStayAndTheRestIsPercentEncoded) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"u000001", "u000001"}, {"A-z_0.9~", "A-z_0.9~"}, {"a/b", "a%2Fb"},   {"x?y=1&z", "x%3Fy%3D1%26z"},
      {"#", "%23"},           {"..", ".."},             {"金", "%E9%87%91"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ZovNetwork::EncodeRouteText(c.in), c.out) << c.in;
}

}  // namespace
