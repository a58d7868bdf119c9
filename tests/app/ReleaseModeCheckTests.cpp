// Store-review mode: the decision for each platform, stored answer and live
// version, and the geolocation check against a server on 127.0.0.1 (its key
// reaches the server and no log line, nor does the device's address) or with
// no endpoint set (nothing sent, finished at once).
#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/config/Global.h"
#include "core/config/ReleaseModeTool.h"
#include "core/settings/LocalSetting.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "tests/engine/NetTestFrames.h"
#include "tests/sdk/SdkFixture.h"

namespace {

// Drives ReleaseModeTool through its static settings and through a component on a scene object,
// with an httplib server on its own thread as the geolocation host. Serve starts that server and
// Base gives its address for SetGeolocation. Check then starts a request and pumps frames, and
// Targets tells what arrived. The endpoint, the remote config and the stored answer outlive a
// single check, so each table row sets up the state it depends on before it acts.
constexpr const char* kKey = "geoKey123abcXYZ";

class ReleaseModeTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    eng::SetLogLevel(eng::LogLevel::Info);
  }
  void TearDown() override {
    // The endpoint is static, so it is cleared here or the next test would start with this one's
    // port and key.
    ReleaseModeTool::SetGeolocation("", "");
    // The handler captures this fixture, so its thread must have ended before the members go;
    // destroying a std::thread that is still joinable would also end the process.
    StopServer();
    SdkTest::TearDown();
  }
  // Serves /json with the given status and body; keeps each request's target.
  void Serve(int status, std::string body) {
    // A table calls Serve once per row. Assigning to thread_ while it is joinable would terminate
    // the process, so the earlier server is stopped and joined first.
    StopServer();
    server_ = std::make_unique<httplib::Server>();
    server_->set_keep_alive_max_count(1);  // no idle connection holds the stop
    // Status and body are captured by value because the handler runs on the server's thread after
    // Serve has returned.
    server_->Get("/json", [this, status, body](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        targets_.push_back(req.target);
      }
      res.status = status;
      res.set_content(body, "application/json");
    });
    // Binding comes before the thread starts, so port_ is known by the time a test calls Base.
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // A stop before the loop runs would be missed, and the join would wait for ever.
    while (!server_->is_running()) std::this_thread::yield();
  }
  void StopServer() {
    // A joined thread is no longer joinable, so a second call, such as the one from TearDown after
    // a test stopped the server itself, does nothing.
    if (thread_.joinable()) {
      server_->stop();
      thread_.join();
    }
  }
  // Returns a copy made under the lock, as the server's thread may be appending while the test
  // compares.
  std::vector<std::string> Targets() {
    std::lock_guard<std::mutex> lock(mutex_);
    return targets_;
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Starts a check and pumps frames until it called back or gave up.
  bool Check(int* completions) {
    auto* tool = eng::SceneObject::Create("Splash")->AddComponent<ReleaseModeTool>();
    tool->CheckXYZStatus([completions] { ++*completions; });
    return nettest::PumpUntil([completions] { return *completions > 0; }, 120);
  }

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> targets_;
  // Keeps its value after StopServer, so Base goes on naming the last port used.
  int port_ = 0;
};

TEST_F(ReleaseModeTest, TheDecisionFollowsPlatformAnswerAndLiveVersion) {
  struct Case {
    const char* name;
    bool android;
    std::optional<bool> answer;  // none: no check answered in this run
    const char* onlineVersion;
    const char* appVersion;
    bool expected;
    bool errorLine;
  };
  // The answer outranks the version: with answer true, live 9.0 against app 1.0 still expects
  // true. Only with answer false do the versions decide, by character: in 1.10.0 and 1.9.0 the
  // first difference is '1' against '9', so 1.10.0 counts as older and false is expected.
  const Case cases[] = {
      {"android, review network", true, true, "1.0", "1.0", false, false},
      {"first run, no answer yet", false, std::nullopt, "1.0", "1.0", true, false},
      {"store operator's network", false, true, "9.0", "1.0", true, false},
      {"live version newer", false, false, "1.2.0", "1.1.9", false, false},
      {"this build is live", false, false, "1.2.0", "1.2.0", true, true},
      {"this build is newer", false, false, "1.2.0", "1.3.0", true, true},
      {"ordinal: 1.10.0 sorts before 1.9.0", false, false, "1.9.0", "1.10.0", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetRun();
    // The first-run row needs an absent key, not merely a false one, so nothing stored earlier may
    // remain.
    LocalSetting::Remove(ReleaseModeTool::kSpecificIpKey);
    if (c.answer) ReleaseModeTool::SetCheckAnswer(*c.answer, "");
    Global::SetRemoteConfig(SwitchesWithVersion(c.onlineVersion));
    // Opened after the set-up, so only lines logged from the decision onwards are counted.
    eng::LogCapture log;
    EXPECT_EQ(ReleaseModeTool::Decide(c.android, c.appVersion), c.expected);
    EXPECT_EQ(log.Contains("远程Zo版本"), c.errorLine) << log.Text();
  }
  // The shipped build runs the Android branch.
  ReleaseModeTool::SetCheckAnswer(true, "");
  EXPECT_FALSE(ReleaseModeTool::IsReleaseMode());
}

TEST_F(ReleaseModeTest, TheCheckAsksOnceWithTheKeyAndKeepsTheAnswer) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    bool completes;
    bool specificIP;
  };
  // The 403 row completes with false because its body is a JSON object, while the HTML row fails
  // despite its status 200: the body's form settles completion, not the status.
  const Case cases[] = {
      {"the operator's network", 200, R"({"status":"success","isp":"Apple Inc.","query":"17.5.5.5"})", true, true},
      {"another provider", 200, R"({"isp":"Example Telecom","query":"203.0.113.9"})", true, false},
      {"an error status with a body", 403, R"({"message":"bad key","query":"203.0.113.9"})", true, false},
      {"not a JSON object", 200, "<html>203.0.113.9</html>", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    targets_.clear();
    ResetRun();
    LocalSetting::Remove(ReleaseModeTool::kSpecificIpKey);
    Serve(c.status, c.body);
    ReleaseModeTool::SetGeolocation(Base() + "/", kKey);
    eng::LogCapture log;
    int completions = 0;
    EXPECT_EQ(Check(&completions), c.completes);
    // Without a completion nothing proves that the request has arrived yet, so this gives it more
    // frames before the targets are compared.
    if (!c.completes) nettest::PumpUntil([this] { return !Targets().empty(); }, 60);
    // Comparing the whole list checks the count as well as the text. The base ends in a slash
    // here, yet the target must be /json?key=geoKey123abcXYZ with a single leading slash.
    EXPECT_EQ(Targets(), (std::vector<std::string>{std::string("/json?key=") + kKey}));
    EXPECT_EQ(ReleaseModeTool::HasSyncOnce(), c.completes);
    if (c.completes) {
      // The default is the opposite of the expected value, so a key that was never stored fails:
      // for an expected true the default is false.
      EXPECT_EQ(LocalSetting::GetBool(ReleaseModeTool::kSpecificIpKey, !c.specificIP), c.specificIP);
      EXPECT_TRUE(log.Contains(">>> CheckXYZStatus:{")) << log.Text();
    } else {
      EXPECT_FALSE(LocalSetting::Has(ReleaseModeTool::kSpecificIpKey));
      EXPECT_TRUE(log.Contains("not a JSON object")) << log.Text();
    }
    EXPECT_TRUE(log.Contains(">>> StartCheckRequest"));
    EXPECT_FALSE(log.Contains(kKey)) << log.Text();
    // Both addresses are looked for in every row. The HTML body holds one too, so the message
    // about a bad body must not quote it.
    EXPECT_FALSE(log.Contains("203.0.113.9")) << log.Text();
    EXPECT_FALSE(log.Contains("17.5.5.5")) << log.Text();
  }
}

TEST_F(ReleaseModeTest, WithoutAnEndpointNothingIsSentAndTheCheckEndsAtOnce) {
  // A live server is needed to prove silence: the row without a key uses its real base, so a
  // request sent by mistake would be recorded.
  Serve(200, R"({"isp":"Apple"})");
  struct Case {
    const char* name;
    std::string base, key;
    const char* logged;
  };
  const Case cases[] = {
      {"no base", "", kKey, "no endpoint configured"},
      {"no key", Base(), "", "no endpoint configured"},
      {"plain http off this machine", "http://geo.example.org", kKey, "endpoint refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetRun();
    ReleaseModeTool::SetGeolocation(c.base, c.key);
    eng::LogCapture log;
    int completions = 0;
    // Check is not used here because it pumps frames, which would hide a completion that came
    // late.
    auto* tool = eng::SceneObject::Create("Splash")->AddComponent<ReleaseModeTool>();
    tool->CheckXYZStatus([&completions] { ++completions; });
    // Done in the call that started it, before any frame.
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
    EXPECT_FALSE(log.Contains(kKey)) << log.Text();
    EXPECT_FALSE(ReleaseModeTool::HasSyncOnce());
  }
  // Gives a request that was wrongly queued some frames to go out before the targets are checked.
  nettest::RunFrames(5);
  EXPECT_TRUE(Targets().empty());
}

TEST_F(ReleaseModeTest, ANetworkErrorStillCompletesAndKeepsTheEarlierAnswer) {
  // Serves only to obtain a port that was bound a moment ago; the body is never requested.
  Serve(200, "{}");
  const std::string base = Base();
  StopServer();  // the port no longer answers
  LocalSetting::SetBool(ReleaseModeTool::kSpecificIpKey, false);
  ReleaseModeTool::SetGeolocation(base, kKey);
  eng::LogCapture log;
  int completions = 0;
  EXPECT_TRUE(Check(&completions));
  // Completion alone does not count as an answer: the callback ran, yet no sync is recorded.
  EXPECT_FALSE(ReleaseModeTool::HasSyncOnce());
  // The default is true, so reading false shows that the value stored before the check is still
  // there.
  EXPECT_FALSE(LocalSetting::GetBool(ReleaseModeTool::kSpecificIpKey, true));
  EXPECT_FALSE(log.Contains(kKey)) << log.Text();
}

}  // namespace
