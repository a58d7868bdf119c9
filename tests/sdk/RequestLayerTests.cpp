// The request layer against the loopback back end: the envelope, the failure
// values, the tags, the base in force and what its logs may hold.
#include <algorithm>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>

#include "core/config/Env.h"
#include "sdk/network/NetworkExtensions.h"
#include "sdk/network/ZovClientRequest.h"
#include "sdk/ports/ISetupMode.h"
#include "tests/sdk/BackendFixture.h"
#include "tools/testsupport/SilentPort.h"

namespace {

namespace fs = std::filesystem;
using Fault = testsupport::LoopbackBackend::Fault;
using ZovNetwork::ErrorState;
using ZovNetwork::NetworkError;

using RefreshRequest = ZovNetwork::ZovClientRequest<ZovClient::ZovRefreshWalletCardsOperation,
                                                    ZovClient::ZovRefreshWalletCardsInput,
                                                    ZovClient::ZovRefreshWalletCardsOutput>;
using SyncRequest = ZovNetwork::ZovClientRequest<ZovClient::SyncTimeAPIOperation, ZovClient::SyncTimeAPIInput,
                                                 ZovClient::SyncTimeAPIOutput>;

// How a request ended. A failure sets done and error and leaves succeeded false, so a request
// still under way can be told from a failed one.
struct Outcome {
  bool done = false;
  bool succeeded = false;
  NetworkError error;
};

// Fixture for the request tests. Most of them send the same wallet refresh and vary the back end,
// so a difference in outcome comes from the back end or the settings.
class RequestLayer : public BackendTest {
 protected:
  // Sends the wallet refresh (a POST whose body is the envelope alone).
  std::string SendRefresh(Outcome& outcome) {
    RefreshRequest request;
    // The request object ends with this method, before the reply arrives; the callbacks and the
    // returned tag remain. The outcome is held by reference, so the caller has to keep it alive
    // until the request has ended.
    return request.Request(
        [&outcome](const ZovClient::ZovRefreshWalletCardsOutput&) {
          outcome.done = true;
          outcome.succeeded = true;
        },
        [&outcome](const NetworkError& e) {
          outcome.done = true;
          outcome.error = e;
        });
  }
  // Plain frames: engine time moves on while a transfer hangs.
  static void RunFrames(int n) {
    for (int i = 0; i < n; ++i) eng::Runtime::Get().RunFrame();
  }
};

// Takes one request apart as the server received it: address, signature, headers and body.
TEST_F(RequestLayer, APostCarriesTheEnvelopeTheFourHeadersAndItsSignature) {
  Outcome outcome;
  SendRefresh(outcome);
  ASSERT_TRUE(PumpUntil([&] { return outcome.done; }));
  EXPECT_TRUE(outcome.succeeded) << outcome.error.ToString();
  auto seen = Requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].path, "/v2/wallet/refresh_status/");
  ASSERT_TRUE(std::regex_match(seen[0].query, std::regex("accesskey=[0-9a-f]{32}"))) << seen[0].query;
  EXPECT_EQ(seen[0].query.substr(10), testsupport::LoopbackBackend::Signature(seen[0].body, kKey));
  EXPECT_TRUE(seen[0].signatureOk);
  EXPECT_EQ(seen[0].headers.at("Content-Type"), "application/json");
  EXPECT_EQ(seen[0].headers.at("Platform"), "android");
  EXPECT_EQ(seen[0].headers.at("BundleID"), ZovNetwork::ZovAPIInput::bundle_id());
  EXPECT_EQ(seen[0].headers.at("Client-Version"), ZovNetwork::ZovAPIInput::client_version());
  auto body = BodyOf(seen[0]);
  std::vector<std::string> members;
  for (auto it = body.begin(); it != body.end(); ++it) members.push_back(it.key());
  // The list fixes the order of the members too, and shows that a refresh adds nothing of its own
  // to the envelope.
  EXPECT_EQ(members, (std::vector<std::string>{"platform", "bundle_id", "client_version", "timestamp"}));
  EXPECT_EQ(body["platform"], "android");
  EXPECT_TRUE(body["timestamp"].is_number_integer());
  EXPECT_EQ(ZovNetwork::NetworkManager::Instance().PendingCount(), 0u);
}

TEST_F(RequestLayer, SignatureKnownAnswersAndTheStandInTakesThem) {
  struct Case {
    const char* body;
    const char* accesskey;
  };
  const Case cases[] = {
      {"{}", "5b49dc7f99ab6873ccc9295f1a623abd"},
      {"{\"name\":\"金币\"}", "583ac9640cde3261d293e4cc37aa366e"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(ZovNetwork::NetworkExtensions::MD5EncrptWithSand(c.body, "abc"), c.accesskey);
    EXPECT_EQ(testsupport::LoopbackBackend::Signature(c.body, "abc"), c.accesskey);
  }
  // The key in force signs; the address keeps its path and loses any query.
  EXPECT_EQ(ZovNetwork::NetworkExtensions::Encrpt("http://h/v2/r?x=1", "{}"),
            "http://h/v2/r?accesskey=5b49dc7f99ab6873ccc9295f1a623abd");
}

// Each case prepares one fault, sends the refresh and drives frames until it ends; the state, code
// and message must then match, and the pending tag must be gone. The code is the HTTP status when
// a complete reply came, as in 200 for bad JSON, and 0 when none did.
TEST_F(RequestLayer, FailureTable) {
  testsupport::SilentPort silent;
  ASSERT_TRUE(silent.IsOpen());
  // A port that refuses: bound by a stand-in, then closed.
  auto gone = StartBackend();
  const std::string refusedBase = gone->BaseUrl();
  gone->Stop();
  const fs::path tlsDir = dir_ / "tls";
  auto tls = StartBackend(kKey, (tlsDir / "ok").string());
  // This certificate names other.invalid, while the request goes to the address in BaseUrl, so the
  // host name check is what refuses it.
  auto wrongName = StartBackend(kKey, (tlsDir / "other").string(), {"other.invalid"});
  // Copying or writing a parsed value recurses per level: this one would end the process.
  const std::string deep = "{\"available_currency_list\":" + std::string(1000000, '[') + std::string(1000000, ']') + "}";
  Env::SetDebugMode(true);  // the request logs read every reply too

  struct Case {
    const char* name;
    std::function<void()> arrange;  // before the request
    std::function<void()> drive;    // frames until it ends
    ErrorState state;
    int code;
    std::string message;  // exact, or a prefix when it ends with "…"
  };
  // The returned function keeps a reference to the outcome it was given. The loop must therefore
  // reset that same object and not make a new one for each case.
  auto pump = [&](Outcome& o) { return [&o] { PumpUntil([&o] { return o.done; }); }; };
  Outcome outcome;
  const Case cases[] = {
      {"404 with a body", [&] { backend_->SetFault("/wallet/", {Fault::Status, 404, "x"}, 1); }, pump(outcome),
       ErrorState::Error, 404, "Not Found:x"},
      {"wrong key", [&] { ZovNetwork::BackendSettings::Current().signatureKey = "xyz"; }, pump(outcome),
       ErrorState::Error, 403, "Forbidden:{\"error\":\"bad accesskey\"}"},
      {"no answer in time", [&] { backend_->SetFault("/wallet/", {Fault::Hold}, 1); },
       [&] {
         // The back end must have the request in hand before engine time moves on, otherwise the
         // connection and not the reply might be what times out.
         backend_->WaitForHeld(1);
         // 10.5 times 60 is 630 frames, a little over ten seconds of engine time.
         RunFrames(static_cast<int>(10.5 * 60));
       },
       ErrorState::TimedOut, 0, "Processing the request Timed Out!"},
      {"connection never accepted", [&] { UseBackendBase("http://127.0.0.1:" + std::to_string(silent.Port())); },
       [&] { RunFrames(static_cast<int>(10.5 * 60)); }, ErrorState::ConnectionTimedOut, 0, "Connection Timed Out!"},
      {"refused", [&] { UseBackendBase(refusedBase); }, pump(outcome), ErrorState::Error, 0,
       "Request Finished with Error! …"},
      {"body cut short", [&] { backend_->SetFault("/wallet/", {Fault::CutShort}, 1); }, pump(outcome),
       ErrorState::Error, 0, "Request Finished with Error! …"},
      {"connection reset", [&] { backend_->SetFault("/wallet/", {Fault::Reset}, 1); }, pump(outcome),
       ErrorState::Error, 0, "Request Finished with Error! …"},
      {"not JSON on 200", [&] { backend_->SetFault("/wallet/", {Fault::BadJson}, 1); }, pump(outcome),
       ErrorState::Error, 200, "Request Finished with Error! …"},
      {"a redirect is not followed", [&] { backend_->SetFault("/wallet/", {Fault::Redirect}, 1); }, pump(outcome),
       ErrorState::Error, 302, "Found:moved"},
      {"nested a million deep", [&] { backend_->SetFault("/wallet/", {Fault::Status, 200, deep}, 1); }, pump(outcome),
       ErrorState::Error, 200, "Request Finished with Error! …"},
      {"a reply over 4 MiB", [&] { backend_->SetFault("/wallet/", {Fault::Oversize}, 1); }, pump(outcome),
       ErrorState::Error, 0, "Request Finished with Error! …"},
      {"an unknown CA", [&] { UseBackendBase(tls->BaseUrl()); }, pump(outcome), ErrorState::Error, 0,
       "Request Finished with Error! …"},
      {"a certificate for another host",
       [&] {
         UseBackendBase(wrongName->BaseUrl());
         // With this back end's own CA accepted, the wrong host name is the one reason left to
         // refuse the connection.
         eng::HttpClient::SetCaFile(wrongName->CaFile());
       },
       pump(outcome), ErrorState::Error, 0, "Request Finished with Error! …"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    outcome = Outcome();
    // Undoes what the previous case set: a case may have changed the base address, the signature
    // key or the CA file.
    UseBackend(*backend_, kKey);
    eng::HttpClient::SetCaFile("");
    c.arrange();
    SendRefresh(outcome);
    c.drive();
    // Comes before the first ASSERT, which would leave the test with a request still held at the
    // back end.
    backend_->ReleaseHeld();
    ASSERT_TRUE(outcome.done);
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_EQ(outcome.error.state, c.state) << outcome.error.ToString();
    EXPECT_EQ(outcome.error.code, c.code) << outcome.error.ToString();
    const std::string ellipsis = "…";
    // The ellipsis takes several bytes in UTF-8, so the end is compared by the length of the
    // string and not as a single character.
    const bool prefix = c.message.size() > ellipsis.size() &&
                        c.message.compare(c.message.size() - ellipsis.size(), ellipsis.size(), ellipsis) == 0;
    const std::string want = prefix ? c.message.substr(0, c.message.size() - ellipsis.size()) : c.message;
    if (prefix) {
      // rfind with position 0 finds the text at the very start or not at all.
      EXPECT_EQ(outcome.error.message.rfind(want, 0), 0u) << outcome.error.message;
      EXPECT_GT(outcome.error.message.size(), want.size()) << "the cause follows";
    } else {
      EXPECT_EQ(outcome.error.message, want);
    }
    EXPECT_EQ(ZovNetwork::NetworkManager::Instance().PendingCount(), 0u) << "the tag always goes";
  }
  // The text form, and the redirect's target never asked for.
  EXPECT_EQ((NetworkError{ErrorState::Error, 404, "Not Found:x"}).ToString(), "Req State:Error, Code:404, msg:Not Found:x");
  for (const auto& seen : Requests()) EXPECT_NE(seen.path, "/v2/moved");
}

// The counterpart to the refused TLS cases: the same kind of back end answers once its CA file is
// set, so those refusals come from the certificate and not from TLS as such.
TEST_F(RequestLayer, WithTheRightCaTheSameTlsBackEndAnswers) {
  auto tls = StartBackend(kKey, (dir_ / "tls").string());
  UseBackendBase(tls->BaseUrl());
  eng::HttpClient::SetCaFile(tls->CaFile());
  Outcome outcome;
  SendRefresh(outcome);
  ASSERT_TRUE(PumpUntil([&] { return outcome.done; }));
  EXPECT_TRUE(outcome.succeeded) << outcome.error.ToString();
  // Asks the TLS back end itself, since the fixture's plain one could have answered as well.
  ASSERT_EQ(tls->Requests().size(), 1u);
  EXPECT_TRUE(tls->Requests()[0].signatureOk);
}

// Aborts a request that the back end already has but will not answer, so no reply can get in
// first.
TEST_F(RequestLayer, AbortReportsAbortedWithoutAReply) {
  backend_->SetFault("/wallet/", {Fault::Hold}, 1);
  Outcome outcome;
  const std::string tag = SendRefresh(outcome);
  ASSERT_TRUE(backend_->WaitForHeld(1));
  ZovNetwork::NetworkManager::Instance().AbortRequest(tag);
  // No frame runs between the abort and this check: AbortRequest calls the failure callback before
  // it returns.
  ASSERT_TRUE(outcome.done);
  EXPECT_EQ(outcome.error.state, ErrorState::Aborted);
  EXPECT_EQ(outcome.error.code, 0);
  EXPECT_EQ(outcome.error.message, "Request Aborted!");
  EXPECT_FALSE(ZovNetwork::NetworkManager::Instance().IsPending(tag));
  backend_->ReleaseHeld();
}

// An empty body counts as a success with default fields and not as broken JSON. That goes for 304
// too, although it is not a 2xx status.
TEST_F(RequestLayer, EmptySuccessBodiesAreEmptyRecords) {
  for (int status : {200, 204, 304}) {
    SCOPED_TRACE(status);
    if (status == 200) {
      backend_->SetFault("/wallet/", {Fault::EmptyBody}, 1);
    } else {
      backend_->SetFault("/wallet/", {Fault::Status, status, ""}, 1);
    }
    Outcome outcome;
    SendRefresh(outcome);
    ASSERT_TRUE(PumpUntil([&] { return outcome.done; }));
    EXPECT_TRUE(outcome.succeeded) << outcome.error.ToString();
  }
}

// One counter serves all request types: the GET takes a number and the POST sent right after it
// takes the next.
TEST_F(RequestLayer, TagsCountUpAcrossGetAndPost) {
  Outcome first, second;
  SyncRequest sync;
  const std::string a = sync.Request([&](const auto&) { first.done = true; }, [&](const auto&) { first.done = true; });
  const std::string b = SendRefresh(second);
  EXPECT_EQ(std::stoll(b), std::stoll(a) + 1);
  // stoll also accepts leading zeros and trailing text; writing the number out again rules both
  // out.
  EXPECT_EQ(std::to_string(std::stoll(a)), a) << "decimal text";
  ASSERT_TRUE(PumpUntil([&] { return first.done && second.done; }));
  auto seen = Requests();
  ASSERT_EQ(seen.size(), 2u);
  // Both are in flight at once: the server may see either first.
  const auto get = std::find_if(seen.begin(), seen.end(), [](const auto& r) { return r.method == "GET"; });
  ASSERT_NE(get, seen.end());
  EXPECT_EQ(get->query, "") << "GET requests are not signed";
}

// The missing name shows in two ways: a direct request throws to its caller, while a login reports
// the same text through its failure callback.
TEST_F(RequestLayer, WithoutAClientNameNothingIsSent) {
  ZovNetwork::ZovAPIBaseHelper::Reset();
  SyncRequest sync;
  try {
    // Null callbacks will do, as the exception comes before either could be called.
    sync.Request(nullptr, nullptr);
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "ZovNewwork: Client Name must be configured");
  }
  // A login goes out from a callback: it reports the same text as a failure.
  Outcome login;
  ZovClient::Client::Login(nullptr, [&](const NetworkError& e) {
    login.done = true;
    login.error = e;
  });
  ASSERT_TRUE(PumpUntil([&] { return login.done; }, 10));
  EXPECT_EQ(login.error.message, "ZovNewwork: Client Name must be configured");
  // One more frame, so that a request queued by mistake would still reach the back end before the
  // check.
  eng::Runtime::Get().RunFrame();
  EXPECT_TRUE(Requests().empty());
}

class DebugModeFake : public ISetupMode {
 public:
  bool InDebugMode() override { return debug; }
  bool debug = false;
};

// The base is chosen when a request is sent. Both requests are in flight together and the mode
// changes between them, so each back end must see exactly one.
TEST_F(RequestLayer, TheDebugModeChoosesTheBaseOfTheNextRequest) {
  auto development = StartBackend();
  auto& settings = ZovNetwork::BackendSettings::Current();
  settings.developmentBase = development->BaseUrl();
  ZovClient::Client::SetClientName("Android_Pixolet");
  DebugModeFake mode;
  eng::ServiceRegistry::Register<ISetupMode>(&mode);
  Outcome first, second;
  SendRefresh(first);
  mode.debug = true;  // the request already sent keeps its base
  SendRefresh(second);
  ASSERT_TRUE(PumpUntil([&] { return first.done && second.done; }));
  EXPECT_EQ(backend_->Requests().size(), 1u);
  EXPECT_EQ(development->Requests().size(), 1u);
}

// The key is one that cannot turn up in a hex hash by chance, since Q and z are not hex digits; a
// hit in the log would be the key itself.
TEST_F(RequestLayer, RequestLogsAreDebugOnlyAndHoldNoSecretOrId) {
  auto backend = StartBackend("Qz9");
  UseBackend(*backend, "Qz9");
  for (bool debug : {false, true}) {
    SCOPED_TRACE(debug);
    Env::SetDebugMode(debug);
    eng::LogCapture capture;
    bool done = false;
    // A login and not a refresh, because its body carries the device id that the log must not
    // show.
    ZovClient::Client::Login([&](const auto&) { done = true; }, [&](const auto&) { done = true; });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    const std::string log = capture.Text();
    EXPECT_NE(log.find("ZovClient will login"), std::string::npos);
    // Compared with the debug flag, so the line must be missing without debug mode and present
    // with it.
    EXPECT_EQ(log.find("post request body") != std::string::npos, debug) << log;
    EXPECT_EQ(log.find("Request Succeed: ") != std::string::npos, debug) << log;
    const auto seen = backend->Requests().back();
    const std::string signature = seen.query.substr(10);
    for (const std::string& secret : {std::string("Qz9"), ZovNetwork::NetworkExtensions::ZovCalculateMD5Hash("Qz9"),
                                     signature, std::string(kDeviceId), std::string(kAdvertId)}) {
      EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in\n" << log;
    }
  }
  ASSERT_EQ(backend->Requests().size(), 2u);
  // Without this the log check would prove little: the id has to be in the request for its absence
  // from the log to mean anything.
  EXPECT_NE(backend->Requests()[0].body.find(kDeviceId), std::string::npos) << "the id itself is sent";
}

}  // namespace

namespace {

// The hook hears of successes and failures alike, one call for each request that ends.
TEST_F(RequestLayer, EveryFinishedRequestIsOfferedToTheRequestLogHook) {
  std::vector<std::string> offered;
  ZovNetwork::ZovNetworkEventHelper::Instance().EventLogger = [&](const std::string& e, const std::string& p,
                                                                  const std::string& v) {
    offered.push_back(e + "/" + p + "/" + v);
  };
  Outcome ok, failed;
  SendRefresh(ok);
  // The second request starts after the first has ended, which makes the order of the two entries
  // certain.
  ASSERT_TRUE(PumpUntil([&] { return ok.done; }));
  backend_->SetFault("/wallet/", {Fault::Status, 404, "x"}, 1);
  SendRefresh(failed);
  ASSERT_TRUE(PumpUntil([&] { return failed.done; }));
  // The value is the name of the operation type, a dash, and then either "success" or the text
  // form of the error.
  EXPECT_EQ(offered, (std::vector<std::string>{
                         "network_request/result/ZovRefreshWalletCardsOperation-success",
                         "network_request/result/ZovRefreshWalletCardsOperation-Req State:Error, Code:404, msg:Not Found:x"}));
}

}  // namespace
