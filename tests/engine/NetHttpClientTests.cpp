/*
 * Exercises the HTTP client against a loopback server that can be told to fail, cut a reply short
 * or stall. Requests are sent with a callback, and the tests then drive engine frames until it has
 * run, because replies are handed over during a frame. Timeouts follow the engine's fake clock, so
 * they are reached by counting frames rather than by waiting. Configuration and pending requests
 * are process-wide, which is why the fixture sets the limits for each test and aborts what is left
 * at the end.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/net/HttpClient.h"
#include "engine/net/WebRequest.h"
#include "tests/engine/NetTestFrames.h"
#include "tools/testsupport/LoopbackCdn.h"

namespace {
namespace fs = std::filesystem;
using eng::HttpClient;
using Fault = testsupport::LoopbackCdn::Fault;

class NetHttpClient : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = nettest::MakeTempDir("pixolet-http-");
    std::ofstream(root_ / "config.json") << R"({"ok":true})";
    nettest::InitRuntime(root_ / "data", root_ / "content");
    cdn_ = std::make_unique<testsupport::LoopbackCdn>(root_.string(), "/v2/");
    ASSERT_TRUE(cdn_->Start());
    HttpClient::Configure(3, 10, 10);
  }
  void TearDown() override {
    HttpClient::AbortAll();
    // The server stops after the client has let go of its requests and before root_, the folder it
    // was given, is deleted.
    cdn_->Stop();
    nettest::PumpUntil([] { return eng::WebRequest::LiveCount() == 0; }, 30);
    nettest::ResetRuntime();
    fs::remove_all(root_);
  }
  // Builds a request for a path below the server's base address. An empty tag leaves it to Send to
  // make one up.
  HttpClient::Request Get(const std::string& rel, std::string tag = {}) {
    HttpClient::Request r;
    r.url = cdn_->BaseUrl() + rel;
    r.tag = std::move(tag);
    return r;
  }

  fs::path root_;
  std::unique_ptr<testsupport::LoopbackCdn> cdn_;
};

TEST_F(NetHttpClient, ConfigureIsProcessWideAndTheLastCallWins) {
  HttpClient::Configure(5, 30, 10);
  // Arguments are connections per server, request timeout and connect timeout. All three replace
  // the earlier values, and the transport underneath must see the new limit too.
  HttpClient::Configure(3, 10, 8);
  EXPECT_EQ(HttpClient::MaxConnectionsPerServer(), 3);
  EXPECT_EQ(eng::HttpTransport::Get().MaxConnectionsPerServer(), 3);
  EXPECT_DOUBLE_EQ(HttpClient::RequestTimeout(), 10);
  EXPECT_DOUBLE_EQ(HttpClient::ConnectTimeout(), 8);
}

TEST_F(NetHttpClient, CompletesOnTheMainThreadWithTheReplyAndItsTag) {
  HttpClient::Response got;
  int calls = 0;
  std::string tag = HttpClient::Send(Get("config.json", "7"), [&](const HttpClient::Response& r) {
    got = r;
    ++calls;
  });
  EXPECT_EQ(tag, "7");
  // Still pending straight after Send, since no frame has run yet to deliver a reply.
  EXPECT_TRUE(HttpClient::IsPending("7"));
  ASSERT_TRUE(nettest::PumpUntil([&] { return calls > 0; }));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(got.end, HttpClient::End::Finished);
  EXPECT_TRUE(got.hasReply);
  EXPECT_EQ(got.status, 200);
  EXPECT_EQ(got.statusText, "OK");
  EXPECT_EQ(got.text, R"({"ok":true})");
  EXPECT_EQ(got.tag, "7");
  EXPECT_FALSE(HttpClient::IsPending("7"));
}

TEST_F(NetHttpClient, EndStates) {
  // An HTTP status such as 500 is a complete answer and ends as Finished. A body that breaks off
  // is an Error and reports status 0, with a message in its place.
  struct Case {
    const char* name;
    Fault fault;
    HttpClient::End end;
    long status;
  };
  const Case cases[] = {
      {"http error still finishes", Fault::ServerError, HttpClient::End::Finished, 500},
      {"cut short", Fault::CutShort, HttpClient::End::Error, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cdn_->SetFault("config.json", c.fault, 1);
    HttpClient::Response got;
    bool done = false;
    HttpClient::Send(Get("config.json"), [&](const HttpClient::Response& r) {
      got = r;
      done = true;
    });
    ASSERT_TRUE(nettest::PumpUntil([&] { return done; }));
    EXPECT_EQ(got.end, c.end);
    EXPECT_EQ(got.status, c.status);
    if (c.end == HttpClient::End::Error) {
      EXPECT_FALSE(got.error.empty());
    }
  }
}

TEST_F(NetHttpClient, ProcessingTimeOutOnTheEngineClock) {
  cdn_->SetFault("config.json", Fault::Stall);
  // A request timeout of two seconds, with the connect timeout left at ten.
  HttpClient::Configure(3, 2, 10);
  HttpClient::Response got;
  bool done = false;
  HttpClient::Send(Get("config.json"), [&](const HttpClient::Response& r) {
    got = r;
    done = true;
  });
  // Plain frames instead of PumpUntil, which would wait in real time for the stalled transfer. At
  // 60 frames a second 110 frames are about 1.83 seconds, and the 20 more make about 2.17, just
  // past the limit.
  nettest::RunFrames(110);
  EXPECT_FALSE(done);
  nettest::RunFrames(20);
  ASSERT_TRUE(done);
  EXPECT_EQ(got.end, HttpClient::End::TimedOut);
  EXPECT_FALSE(got.hasReply);
  cdn_->ReleaseStalls();
}

TEST_F(NetHttpClient, AbortByTagAndReplacingATag) {
  cdn_->SetFault("config.json", Fault::Stall);
  std::vector<HttpClient::End> ends;
  auto record = [&](const HttpClient::Response& r) { ends.push_back(r.end); };
  HttpClient::Send(Get("config.json", "a"), record);
  HttpClient::Send(Get("config.json", "a"), record);  // replaces the first
  // The replaced request ends inside the second Send, with no frame in between.
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0], HttpClient::End::Aborted);
  EXPECT_EQ(HttpClient::PendingCount(), 1u);
  EXPECT_TRUE(HttpClient::Abort("a"));
  // The tag was freed by the first Abort, so there is nothing left to find and the callback does
  // not run again.
  EXPECT_FALSE(HttpClient::Abort("a"));
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(ends[1], HttpClient::End::Aborted);
  EXPECT_EQ(HttpClient::PendingCount(), 0u);
  // The server is still stalling at this point, so the transport can go idle only if the abort
  // really cancelled the transfers.
  EXPECT_TRUE(eng::HttpTransport::Get().WaitIdle(3));
  cdn_->ReleaseStalls();
}

TEST_F(NetHttpClient, MadeUpTagsAreDistinct) {
  // Stalling keeps both requests pending, so that the count of 2 below cannot be upset by an early
  // reply.
  cdn_->SetFault("config.json", Fault::Stall);
  auto noop = [](const HttpClient::Response&) {};
  std::string a = HttpClient::Send(Get("config.json"), noop);
  std::string b = HttpClient::Send(Get("config.json"), noop);
  EXPECT_NE(a, b);
  EXPECT_EQ(HttpClient::PendingCount(), 2u);
  HttpClient::AbortAll();
  EXPECT_EQ(HttpClient::PendingCount(), 0u);
  cdn_->ReleaseStalls();
}

}  // namespace
