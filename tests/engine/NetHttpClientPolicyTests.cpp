// What every back-end request gets from the HTTP client: no redirects, a reply
// cap, https except to this machine, certificates checked, and replies that
// land on a fixed frame once the fake-clock settle is installed.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <thread>

#include "engine/base/FrameHooks.h"
#include "engine/net/HttpClient.h"
#include "engine/net/SecureAddress.h"
#include "engine/net/WebRequest.h"
#include "tests/engine/NetTestFrames.h"
#include "tools/testsupport/TlsFiles.h"

namespace {
namespace fs = std::filesystem;
using eng::HttpClient;

// A small server of its own: fixed answers by path, counting the hits.
class PolicyServer {
 public:
  explicit PolicyServer(std::unique_ptr<httplib::Server> server) : server_(std::move(server)) {
    // One request per connection, so no idle kept-alive connection holds up the server when it
    // stops.
    server_->set_keep_alive_max_count(1);
    server_->Get("/redirect", [this](const httplib::Request&, httplib::Response& res) {
      res.status = 302;
      res.set_header("Location", Base() + "/target");
      res.set_content("moved", "text/plain");
    });
    server_->Get("/target", [this](const httplib::Request&, httplib::Response& res) {
      ++targetHits;
      res.set_content("here", "text/plain");
    });
    server_->Get("/exact", [](const httplib::Request&, httplib::Response& res) {
      // Exactly at the cap, which must still pass; "/big" adds a single byte and must fail.
      res.set_content(std::string(HttpClient::kMaxReplyBytes, 'x'), "text/plain");
    });
    server_->Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(HttpClient::kMaxReplyBytes + 1, 'x'), "text/plain");
    });
    server_->Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    // Binding comes before the thread starts, so the port is known here and Base() can use it.
    // listen_after_bind blocks, hence the thread; the loop below then waits until the server
    // really runs.
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::yield();
  }
  ~PolicyServer() {
    // stop() makes listen_after_bind return. Without it join() would wait for ever, and destroying
    // a thread that is still joinable ends the process.
    server_->stop();
    thread_.join();
  }
  std::string Base() const { return scheme_ + "://127.0.0.1:" + std::to_string(port_); }
  // Changes just the text that Base() builds; a caller passing an SSLServer has to set "https"
  // itself.
  void SetScheme(std::string scheme) { scheme_ = std::move(scheme); }
  // Atomic because the handler raises it on a server thread while the test reads it on its own.
  std::atomic<int> targetHits{0};

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  std::string scheme_ = "http";
};

class NetHttpClientPolicy : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = nettest::MakeTempDir("pixolet-policy-");
    nettest::InitRuntime(root_ / "data", root_ / "content");
    // The settings are process-wide: three connections per server, ten seconds for a request and
    // ten to connect.
    HttpClient::Configure(3, 10, 10);
    HttpClient::SetCaFile("");
  }
  void TearDown() override {
    HttpClient::AbortAll();
    // The certificate test points this static setting at a file under root_, which is deleted
    // below.
    HttpClient::SetCaFile("");
    // Cleared before the pump, so its frames run without hooks a test installed.
    eng::Runtime::Get().ClearHooks();
    nettest::PumpUntil([] { return eng::WebRequest::LiveCount() == 0; }, 30);
    nettest::ResetRuntime();
    fs::remove_all(root_);
  }
  // Sends one request and drives frames until its callback has run, returning a copy of the reply.
  // Refusals take this route too: even an address that is never contacted must report through the
  // callback, and not before Send has returned.
  HttpClient::Response Fetch(const std::string& url) {
    HttpClient::Response got;
    bool done = false;
    HttpClient::Request request;
    request.url = url;
    HttpClient::Send(request, [&](const HttpClient::Response& r) {
      got = r;
      done = true;
    });
    EXPECT_FALSE(done) << "never within the call";
    EXPECT_TRUE(nettest::PumpUntil([&] { return done; }));
    return got;
  }
  fs::path root_;
};

TEST(SecureAddress, HttpsAnywhereHttpOnlyToThisMachine) {
  struct Case {
    const char* url;
    bool allowed;
  };
  // The refused hosts are near misses on purpose: a loopback address used as user name, as the
  // start of a longer domain name, or with an extra digit. The allowed ones cover the whole
  // 127.x.x.x range, letter case and bracketed IPv6.
  const Case cases[] = {
      {"https://backend.example.com/v2/user/1", true},
      {"http://127.0.0.1:8090/v2", true},
      {"http://127.3.4.5/", true},
      {"http://localhost:1/x", true},
      {"http://LOCALHOST/x", true},
      {"http://[::1]:8090/", true},
      {"http://backend.example.com/v2", false},
      {"http://127.0.0.1@backend.example.com/v2", false},  // the host is the part after "@"
      {"http://127.0.0.1.example.com/", false},
      {"http://1270.0.0.1/", false},
      {"http://10.0.0.1/", false},
      {"jar:file:///tmp/x!/assets/a.txt", false},
      {"file:///etc/passwd", false},
      {"ftp://127.0.0.1/", false},
      {"not an address", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    std::string why;
    EXPECT_EQ(eng::SecureAddress::IsAllowed(c.url, &why), c.allowed);
    // A reason is given exactly when the address is refused.
    EXPECT_EQ(why.empty(), c.allowed);
  }
}

TEST_F(NetHttpClientPolicy, RedirectsAreAnswersAndLongRepliesFail) {
  PolicyServer server(std::make_unique<httplib::Server>());
  auto redirect = Fetch(server.Base() + "/redirect");
  // A 302 counts as a finished answer with its own status and body; the zero hits on "/target"
  // prove that nobody followed the Location header.
  EXPECT_EQ(redirect.end, HttpClient::End::Finished);
  EXPECT_EQ(redirect.status, 302);
  EXPECT_EQ(redirect.statusText, "Found");
  EXPECT_EQ(redirect.text, "moved");
  EXPECT_EQ(server.targetHits.load(), 0);

  // The cap is inclusive: 4194304 bytes pass, 4194305 do not.
  auto exact = Fetch(server.Base() + "/exact");
  EXPECT_EQ(exact.end, HttpClient::End::Finished);
  EXPECT_EQ(exact.text.size(), HttpClient::kMaxReplyBytes);

  auto big = Fetch(server.Base() + "/big");
  EXPECT_EQ(big.end, HttpClient::End::Error);
  // Going over the cap discards the reply as a whole, so a caller never sees a truncated body.
  EXPECT_FALSE(big.hasReply);
  EXPECT_NE(big.error.find("larger than 4194304 bytes"), std::string::npos) << big.error;
  EXPECT_TRUE(big.text.empty());
}

TEST_F(NetHttpClientPolicy, PlainHttpAwayFromThisMachineIsRefusedUnsent) {
  for (const char* url : {"http://backend.example.invalid/v2/user/1", "jar:file:///tmp!/assets/a.txt"}) {
    SCOPED_TRACE(url);
    auto refused = Fetch(url);
    EXPECT_EQ(refused.end, HttpClient::End::Error);
    // rfind with position 0 matches at the start only, so this checks the prefix of the message.
    EXPECT_EQ(refused.error.rfind("Refused address: ", 0), 0u) << refused.error;
    EXPECT_EQ(HttpClient::PendingCount(), 0u);
  }
  // The transport has nothing running, in line with addresses being refused before any transfer
  // begins.
  EXPECT_EQ(eng::HttpTransport::Get().ActiveCount(), 0u);
}

TEST_F(NetHttpClientPolicy, CertificatesAreCheckedAgainstTheCaFile) {
  testsupport::TlsFiles files;
  std::string error;
  ASSERT_TRUE(testsupport::MakeTlsFiles((root_ / "tls").string(), {"127.0.0.1"}, files, error)) << error;
  PolicyServer server(std::make_unique<httplib::SSLServer>(files.certFile.c_str(), files.keyFile.c_str()));
  server.SetScheme("https");
  // Asked before the CA file is set, so the same URL fails here and succeeds later with that
  // setting as the one change.
  auto unknown = Fetch(server.Base() + "/ok");
  EXPECT_EQ(unknown.end, HttpClient::End::Error);
  EXPECT_NE(unknown.error.find("certificate"), std::string::npos) << unknown.error;
  HttpClient::SetCaFile(files.caFile);
  auto trusted = Fetch(server.Base() + "/ok");
  EXPECT_EQ(trusted.end, HttpClient::End::Finished) << trusted.error;
  EXPECT_EQ(trusted.text, "ok");
  // The certificate names 127.0.0.1 only.
  auto otherName = Fetch("https://localhost:" + server.Base().substr(server.Base().rfind(':') + 1) + "/ok");
  // Same server, port and CA as the request that worked; the host name alone makes it fail.
  EXPECT_EQ(otherName.end, HttpClient::End::Error);
}

TEST_F(NetHttpClientPolicy, WithTheSettleEachReplyLandsOnTheNextFrame) {
  PolicyServer server(std::make_unique<httplib::Server>());
  // From here a single RunFrame has to be enough, where Fetch would pump as many frames as the
  // reply needs.
  HttpClient::InstallFakeClockSettle();
  // Repeated because a reply that arrives in time by luck could pass once.
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    bool done = false;
    HttpClient::Request request;
    request.url = server.Base() + "/ok";
    HttpClient::Send(request, [&](const HttpClient::Response&) { done = true; });
    eng::Runtime::Get().RunFrame();
    EXPECT_TRUE(done);
  }
}

}  // namespace
