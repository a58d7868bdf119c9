// The launch login and the re-login on a changed user category, against the
// loopback back end: notices in order, the switches in force and stored, the
// user kept between runs, and each fault's fallback.
#include <gtest/gtest.h>

#include <regex>

#include "core/config/Global.h"
#include "sdk/launch/Zov3LaunchEventHelper.h"
#include "sdk/launch/ZovAppLaunchControl.h"
#include "sdk/ports/IAttribution.h"
#include "tests/sdk/BackendFixture.h"

namespace {

using Fault = testsupport::LoopbackBackend::Fault;
using ZovLaunch::ZovAppLaunchControl;

// An attribution whose category the test changes, raising the notice as the
// attribution manager does.
class AttributionFake : public IAttribution {
 public:
  // Nothing is cached here, so a login that asks after Change gets the new category.
  std::string UserCategory() override { return category; }
  std::string MediaSource() override { return source; }
  std::string AFChannel() override { return ""; }
  std::string CampaignID() override { return ""; }
  // Tokens count up from 1, because last is raised before it is stored with the handler.
  uint64_t AddUserCategoryChanged(CategoryHandler handler) override {
    handlers.emplace_back(++last, std::move(handler));
    return last;
  }
  // Removal does nothing: a handler, once added, hears each later Change for as long as the fake
  // lives.
  void RemoveUserCategoryChanged(uint64_t) override {}
  // Handlers are called even when the category stays the same, and the flag tells them which it
  // was: Change("Organic") on a fresh fake calls them with false, Change("Non-organic") with true.
  // The comparison has to come before the move, which empties the argument.
  void Change(std::string newCategory) {
    const bool changed = newCategory != category;
    category = std::move(newCategory);
    // The loop runs over a copy, so a handler that adds another one while being called cannot
    // invalidate the iteration.
    auto copy = handlers;
    for (auto& [token, handler] : copy) handler(changed);
  }
  std::string category = "Organic";
  std::string source;
  std::vector<std::pair<uint64_t, CategoryHandler>> handlers;
  uint64_t last = 0;
};

// Fixture for the launch tests. Observers and notices of different sources write into the one
// journal, so a single vector shows their order relative to each other.
class Launch : public BackendTest {
 protected:
  // Starts the launch login and waits for its notice; returns the journal.
  std::vector<std::string> LaunchAndWait() {
    auto& control = ZovAppLaunchControl::Instance();
    bool ended = false;
    // Both handlers are in place before StartLaunch, so a notice raised during that call is not
    // missed. They refer to the local flag, which is why both are removed before the method
    // returns.
    const auto ok = control.LoginSuccess.Add([&] {
      journal_.push_back("LoginSuccess");
      ended = true;
    });
    const auto failed = control.LoginFailed.Add([&](const std::string& message) {
      journal_.push_back("LoginFailed:" + message);
      ended = true;
    });
    control.StartLaunch(nullptr);
    // EXPECT and not ASSERT: the method returns a value, which a fatal assertion does not allow,
    // and after a timeout the handlers must still be removed.
    EXPECT_TRUE(PumpUntil([&] { return ended; }));
    control.LoginSuccess.Remove(ok);
    control.LoginFailed.Remove(failed);
    // Returns a copy and leaves the journal filled. A test that launches again has to clear it
    // first, or it sees the earlier entries too.
    return journal_;
  }
  int SignIns() const {
    int n = 0;
    for (const auto& seen : Requests()) n += seen.action == "sign_in";
    return n;
  }
  std::vector<std::string> journal_;
};

// Two runs over the same store. The first has no user and must give the notices in full and in
// order; the second, after Relaunch, must find the user that the first one saved.
TEST_F(Launch, AFreshInstallLogsInKeepsTheUserAndPutsTheSwitchesInForceBeforeSuccess) {
  auto& users = ZovClient::ZovUserInfoCache::Instance();
  auto& configs = ZovClient::ZovConfigCache::Instance();
  const auto a = users.AddUserFirstLoadedObserver([&] { journal_.push_back("first-loaded"); });
  const auto b = users.AddUserReLoadedObservers([&] { journal_.push_back("reloaded"); });
  const auto c = users.AddCoinsChangedObserver([&] { journal_.push_back("coins-changed"); });
  const auto d = configs.AddConfigReLoadedObserver([&] { journal_.push_back("config-reloaded"); });
  // What a handler of the notice sees.
  int seenReward = 0;
  std::string seenStored;
  // Reads the switches from inside the notice. Checking them after LaunchAndWait would also pass
  // if they were put in force or stored a little after LoginSuccess.
  const auto e = ZovAppLaunchControl::Instance().LoginSuccess.Add([&] {
    seenReward = Global::RemoteConfig().finishRewardMoney;
    seenStored = LocalSetting::GetString(Global::APP_KEY_REMOTE_CONFIG);
  });
  EXPECT_FALSE(users.is_login());

  const auto journal = LaunchAndWait();
  EXPECT_EQ(journal, (std::vector<std::string>{"first-loaded", "reloaded", "coins-changed", "config-reloaded",
                                               "LoginSuccess"}));
  // The record's own default is 50, so 80 can come from the login reply alone.
  EXPECT_EQ(seenReward, 80);
  ZovClient::ZovSwitcherConfig stored;
  ASSERT_TRUE(eng::json::FromJson(seenStored, stored)) << seenStored;
  EXPECT_EQ(stored.finishRewardMoney, 80);
  EXPECT_EQ(stored.onlineVersion, "2.0");

  const auto seen = Requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].rawPath, "/v2/user/no_user_id");
  // regex_match has to cover the whole query, so any further parameter next to the 32 hex digits
  // would fail here.
  EXPECT_TRUE(std::regex_match(seen[0].query, std::regex("accesskey=[0-9a-f]{32}")));
  EXPECT_EQ(seen[0].headers.size(), 4u);
  EXPECT_EQ(seen[0].action, "sign_in");
  EXPECT_TRUE(users.is_login());

  // Saved at once: a process killed now still knows its back-end user.
  ZovClient::ZovUser saved;
  ASSERT_TRUE(eng::json::FromJson(OnDisk()->GetString(ZovClient::ZovUserInfoCache::APP_LOCAL_SAVED_USER_INFO_KEY), saved));
  EXPECT_EQ(saved.user_id, std::optional<std::string>("u000001"));
  EXPECT_EQ(saved.first_signup_user, 1);
  // The handlers refer to the test's locals and journal, while the caches are reached through
  // Instance() and can outlive the test, so the tokens are given back. It also keeps this run's
  // observers out of the next journal.
  users.RemoveUserFirstLoadedObserver(a);
  users.RemoveUserReLoadedObservers(b);
  users.RemoveCoinsChangedObserver(c);
  configs.RemoveConfigReLoadedObserver(d);
  ZovAppLaunchControl::Instance().LoginSuccess.Remove(e);

  // The next run posts to the stored user; the same coins move no coin observer.
  Relaunch();
  journal_.clear();
  // No first-loaded or config observer is added for this run, so their notices cannot show in the
  // journal. The absence of "coins-changed" is what the expected list proves.
  const auto again = users.AddCoinsChangedObserver([&] { journal_.push_back("coins-changed"); });
  const auto reloaded = users.AddUserReLoadedObservers([&] { journal_.push_back("reloaded"); });
  LaunchAndWait();
  EXPECT_EQ(journal_, (std::vector<std::string>{"reloaded", "LoginSuccess"}));
  // The first run's request still counts: index 0 is the sign-in without a user, index 1 the one
  // of this run.
  ASSERT_EQ(Requests().size(), 2u);
  EXPECT_EQ(Requests()[1].rawPath, "/v2/user/u000001");
  users.RemoveCoinsChangedObserver(again);
  users.RemoveUserReLoadedObservers(reloaded);
}

// The stored text breaks off after a member name, so it cannot be parsed. The half that could be
// read must not leak into the new user, nor into the log.
TEST_F(Launch, AnUnreadableSavedUserIsLoggedAndANewUserLogsIn) {
  LocalSetting::SetString(ZovClient::ZovUserInfoCache::APP_LOCAL_SAVED_USER_INFO_KEY, "{\"user_id\": \"u9\", \"email\": ");
  // The capture has to exist before ResetCaches, since the failed load and its log line happen
  // there.
  eng::LogCapture capture;
  ResetCaches();
  EXPECT_TRUE(capture.Contains("deserilize local user info exception ")) << capture.Text();
  EXPECT_FALSE(capture.Contains("u9"));
  const auto& user = ZovClient::ZovUserInfoCache::Instance().CurrentUser();
  // The text did hold an id before the break, so an empty id shows that nothing of a partly read
  // user is kept. Country and name were not in that text and come from elsewhere.
  EXPECT_FALSE(user.user_id.has_value());
  EXPECT_EQ(user.country_code, std::optional<std::string>("DE"));
  EXPECT_EQ(user.name, std::optional<std::string>("tester"));
  LaunchAndWait();
  EXPECT_EQ(Requests().back().rawPath, "/v2/user/no_user_id");
}

// Runs each fault against default switches and an empty store. Whether the login itself succeeds
// or fails, neither the switches in force nor the stored ones may change.
TEST_F(Launch, FaultsKeepTheSwitchesInForce) {
  struct Case {
    const char* name;
    testsupport::LoopbackBackend::FaultSpec fault;
    const char* notice;
    bool warned;
  };
  // The failure text joins the status phrase and the reply body with a colon: status 500 with the
  // body "down" gives "Internal Server Error:down".
  const Case cases[] = {
      {"a reply without switches", {Fault::NoSwitches}, "LoginSuccess", true},
      {"a server error", {Fault::Status, 500, "down"}, "LoginFailed:Internal Server Error:down", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both the run state and the stored switches are cleared, otherwise an earlier case could
    // account for what is found below.
    Global::ResetRunState();
    LocalSetting::Remove(Global::APP_KEY_REMOTE_CONFIG);
    journal_.clear();
    backend_->SetFault("/user/", c.fault, 1);
    eng::LogCapture capture;
    const auto journal = LaunchAndWait();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0], c.notice);
    // Compared with a freshly made record and not with a number, so the check holds when a default
    // changes.
    EXPECT_EQ(Global::RemoteConfig().finishRewardMoney, ZovClient::ZovSwitcherConfig().finishRewardMoney);
    EXPECT_FALSE(LocalSetting::Has(Global::APP_KEY_REMOTE_CONFIG));
    // Checks both ways: the warning must be there for a reply without switches and must be absent
    // for the server error.
    EXPECT_EQ(capture.Contains("the login reply has no remote switches"), c.warned);
  }
}

// Counts the frames from Login to the request at the back end. At 60 frames a second the wait of 5
// s is 300 frames, so the first case accepts 299 to 302 and the second 0 to 3.
TEST_F(Launch, TheAdvertisingIdWaitIsBoundedAndNeverBlocksTheLogin) {
  struct Case {
    const char* name;
    eng::AdvertisingIdFake::Mode mode;
    int framesBeforeSend;  // at least
  };
  const Case cases[] = {
      {"never answers: sent after 5 s without an id", eng::AdvertisingIdFake::Mode::Never, 5 * 60 - 1},
      {"cannot start: sent at once without an id", eng::AdvertisingIdFake::Mode::CannotStart, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ZovDeviceInfo::ZovDeviceCommonInfoFetcher::Reset();
    advert_->SetMode(c.mode);
    const size_t before = Requests().size();
    bool ended = false;
    // Calls the client directly, without the launch control. Either ending will do, as the test is
    // about when the request leaves.
    ZovClient::Client::Login([&](const auto&) { ended = true; }, [&](const auto&) { ended = true; });
    int frames = 0;
    // The cap of 400 frames lies well above the 302 allowed, so a login that is never sent ends in
    // a failed check and not in an endless loop.
    while (Requests().size() == before && frames < 400) {
      // The transport gets time to settle before each frame, so that real network delay is not
      // counted as engine frames.
      eng::HttpTransport::Get().WaitIdle(3.0);
      eng::Runtime::Get().RunFrame();
      ++frames;
    }
    ASSERT_EQ(Requests().size(), before + 1);
    EXPECT_GE(frames, c.framesBeforeSend);
    EXPECT_LE(frames, c.framesBeforeSend + 3);
    EXPECT_EQ(BodyOf(Requests().back())["device_info"]["advertise_id"], "");
    ASSERT_TRUE(PumpUntil([&] { return ended; }));
  }
  // A late answer after the wait updates the id and sends nothing more.
  ZovDeviceInfo::ZovDeviceCommonInfoFetcher::Reset();
  advert_->SetMode(eng::AdvertisingIdFake::Mode::Late);
  // A counter and not a flag, because a second callback after the late answer would go unnoticed
  // with a flag.
  int ends = 0;
  ZovClient::Client::Login([&](const auto&) { ++ends; }, [&](const auto&) { ++ends; });
  ASSERT_TRUE(PumpUntil([&] { return ends == 1; }));
  const size_t sent = Requests().size();
  EXPECT_EQ(advert_->Answer(), 1u);
  EXPECT_EQ(ZovDeviceInfo::ZovDeviceCommonInfoFetcher::AdvertiseId(), kAdvertId);
  // The condition never holds, so this just pumps until its limit is used up and gives a stray
  // second request the time to appear.
  PumpUntil([] { return false; }, 5);
  EXPECT_EQ(Requests().size(), sent);
  EXPECT_EQ(ends, 1);
}

// Follows one user through a first login, an unchanged category, a successful re-login and a
// refused one. The back end's answers are altered between the steps, so each value found
// afterwards tells which reply was applied.
TEST_F(Launch, AChangedCategoryLogsInAgainAndRestoresTheFirstSignUp) {
  AttributionFake attribution;
  // The fake is registered before the launch, so the launch can find it and subscribe. The
  // registry is handed the address of a local, which must stay alive while anything may still call
  // it.
  eng::ServiceRegistry::Register<IAttribution>(&attribution);
  std::vector<std::string> events;
  ZovLaunch::Zov3LaunchEventHelper::Instance().EventLogger = [&](const std::string& e, const std::string& p,
                                                                  const std::string& v) {
    events.push_back(e + "/" + p + "/" + v);
  };
  LaunchAndWait();
  auto& users = ZovClient::ZovUserInfoCache::Instance();
  ASSERT_EQ(users.CurrentUser().first_signup_user, 1);
  ASSERT_EQ(users.CurrentUser().ut, std::optional<std::string>("m"));

  int relogins = 0;
  const auto token = ZovAppLaunchControl::Instance().ReLoginSuccessOnChannelChanged.Add([&] { ++relogins; });
  // Changed after the first login, so "g", 120 and "3.0" can reach the client through a new
  // sign-in alone.
  backend_->SetUserType("g");
  backend_->SetSwitchers({{"finishRewardMoney", 120}, {"onlineVersion", "3.0"}});
  attribution.Change("Organic");  // not changed: nothing happens
  PumpUntil([] { return false; }, 5);
  EXPECT_EQ(SignIns(), 1);
  eng::LogCapture capture;
  attribution.Change("Non-organic");
  ASSERT_TRUE(PumpUntil([&] { return relogins == 1; }));
  EXPECT_TRUE(capture.Contains("will relogin"));
  EXPECT_TRUE(capture.Contains("Relogin Success"));
  ASSERT_EQ(SignIns(), 2);
  EXPECT_EQ(BodyOf(Requests().back())["user"]["category"], "Non-organic");
  EXPECT_EQ(Requests().back().rawPath, "/v2/user/u000001");
  // One entry in all: the old type "m" and the new "g" are joined by an arrow, and the first login
  // raised no such event.
  EXPECT_EQ(events, (std::vector<std::string>{"attribution/user_mode_change/m->g"}));
  EXPECT_EQ(users.CurrentUser().first_signup_user, 1) << "the reply's 0 is overruled";
  EXPECT_EQ(Global::RemoteConfig().finishRewardMoney, 120);
  ZovClient::ZovSwitcherConfig stored;
  ASSERT_TRUE(eng::json::FromJson(LocalSetting::GetString(Global::APP_KEY_REMOTE_CONFIG), stored));
  EXPECT_EQ(stored.finishRewardMoney, 120);
  EXPECT_EQ(stored.onlineVersion, "3.0");

  // A refused re-login is only logged: switches, store and notices stay.
  backend_->SetFault("/user/", {Fault::Status, 500, "down"}, 1);
  // 7 is a marker: if anything of the refused reply were applied, the 120 expected below would be
  // gone.
  backend_->SetSwitchers({{"finishRewardMoney", 7}});
  capture.Clear();
  attribution.Change("Organic");
  // Waits on the log line, because a refused re-login does not raise the success notice counted
  // above.
  ASSERT_TRUE(PumpUntil([&] { return capture.Contains("Relogin Fail: "); }));
  EXPECT_TRUE(capture.Contains("Relogin Fail: Req State:Error, Code:500, msg:Internal Server Error:down"));
  EXPECT_EQ(relogins, 1);
  EXPECT_EQ(Global::RemoteConfig().finishRewardMoney, 120);
  // Compares the stored text with the earlier record written out again, so a change in any stored
  // field shows and not just one in the reward.
  EXPECT_EQ(LocalSetting::GetString(Global::APP_KEY_REMOTE_CONFIG), eng::json::ToJson(stored));
  ZovAppLaunchControl::Instance().ReLoginSuccessOnChannelChanged.Remove(token);
}

// Each start adds its own reaction to a category change. After two launches one Change leads to
// two re-logins, so the sign-ins go from 2 to 2 + 2 = 4.
TEST_F(Launch, StartingTwiceLogsInAgainTwicePerChange) {
  AttributionFake attribution;
  eng::ServiceRegistry::Register<IAttribution>(&attribution);
  LaunchAndWait();
  LaunchAndWait();
  ASSERT_EQ(SignIns(), 2);
  int relogins = 0;
  const auto token = ZovAppLaunchControl::Instance().ReLoginSuccessOnChannelChanged.Add([&] { ++relogins; });
  attribution.Change("Non-organic");
  ASSERT_TRUE(PumpUntil([&] { return relogins == 2; }));
  EXPECT_EQ(SignIns(), 4);
  ZovAppLaunchControl::Instance().ReLoginSuccessOnChannelChanged.Remove(token);
}

TEST_F(Launch, LaunchEventsGoOnceAndOnlyToASetHook) {
  auto& helper = ZovLaunch::Zov3LaunchEventHelper::Instance();
  helper.LogMainSceneShow();  // no hook: nothing sent, no flag set
  EXPECT_FALSE(LocalSetting::Has("LogMainSceneShow"));
  std::vector<std::string> events;
  helper.EventLogger = [&](const std::string& e, const std::string& p, const std::string& v) {
    events.push_back(e + "/" + p + "/" + v);
  };
  // The second pass must add nothing. The last call gives two events, one for the category and one
  // for the media source, so one pass makes four in all.
  for (int i = 0; i < 2; ++i) {
    helper.LogMainSceneShow();
    helper.LogLoadingSceneShow();
    helper.LogAttributionCategoryAndMediaSource("Non-organic", "ads");
  }
  EXPECT_EQ(events, (std::vector<std::string>{"user_path/path/main_scene", "user_path/path/loading_scene",
                                              "attribution/category/Non-organic", "attribution/media_source/ads"}));
  EXPECT_EQ(OnDisk()->GetInt("LogMainSceneShow", 0), 1) << "saved at once";
}

}  // namespace
