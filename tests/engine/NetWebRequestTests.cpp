/*
 * Checks single web requests from start to end: text and bytes from a loopback server, built-in
 * files read through jar addresses, and the ways a request can fail. A request is started, frames
 * are pumped until it is done, and its outcome, code, error and body are then read from the object
 * itself. Fake time drives the timeouts while real transfers run in the background, so tests that
 * stall the server step plain frames instead of waiting for idle transfers. Dropping or aborting a
 * request must also end its transfer, and a coroutine step can wait on one.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <thread>

#include "engine/net/ContentAddress.h"
#include "engine/net/WebRequest.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "tests/engine/NetTestFrames.h"
#include "tools/testsupport/LoopbackCdn.h"

namespace {
namespace fs = std::filesystem;
using eng::WebRequest;
using Fault = testsupport::LoopbackCdn::Fault;

// Creates missing parent folders first, because ofstream does not, and writes in binary mode so
// that bytes such as NUL and newline land unchanged.
void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

class NetWebRequest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = nettest::MakeTempDir("pixolet-net-");
    WriteFile(root_ / "cdn/assetVersion.txt", R"({"assetGameVersions":[]})");
    WriteFile(root_ / "content/assetList.txt", "built-in list");
    // The length is given because the text starts with a NUL; without it the string would be
    // empty. Three control bytes, six letters and a final NUL make 10.
    WriteFile(root_ / "content/mainshell/a.bundle", std::string("\0\1\2binary\0", 10));
    // Sits beside the content folder, as a target that the jar addresses below must not reach.
    WriteFile(root_ / "outside.txt", "secret");
    nettest::InitRuntime(root_ / "data", root_ / "content");
    WebRequest::SetContentRoot("");
    cdn_ = std::make_unique<testsupport::LoopbackCdn>((root_ / "cdn").string());
    ASSERT_TRUE(cdn_->Start());
  }
  void TearDown() override {
    cdn_->Stop();
    // Lets requests still alive finish, for at most 30 frames, before the runtime is reset and the
    // files are removed.
    nettest::PumpUntil([] { return WebRequest::LiveCount() == 0; }, 30);
    nettest::ResetRuntime();
    fs::remove_all(root_);
  }
  std::string Url(const std::string& rel) const { return cdn_->BaseUrl() + rel; }

  fs::path root_;
  std::unique_ptr<testsupport::LoopbackCdn> cdn_;
};

TEST_F(NetWebRequest, GetDeliversTextOnTheMainThreadInALaterFrame) {
  auto request = WebRequest::Get(Url("assetVersion.txt"), 10);
  bool called = false;
  bool onMain = false;
  request->OnComplete([&](const WebRequest& r) {
    called = true;
    // Recorded inside the callback, since the thread it runs on can be asked for only there.
    onMain = eng::MainThread::IsCurrent();
  });
  EXPECT_FALSE(request->IsDone());
  // Even a finished transfer waits for the next drain.
  eng::HttpTransport::Get().WaitIdle(3);
  // The transfer may be over on its own thread, but the request changes state during a frame, so
  // code between frames sees a steady result.
  EXPECT_FALSE(request->IsDone());
  EXPECT_FALSE(called);
  ASSERT_TRUE(nettest::PumpUntil([&] { return request->IsDone(); }));
  EXPECT_TRUE(called);
  EXPECT_TRUE(onMain);
  EXPECT_FALSE(request->HasError());
  EXPECT_EQ(request->ResponseCode(), 200);
  EXPECT_EQ(request->Text(), R"({"assetGameVersions":[]})");
  EXPECT_EQ(request->Error(), "");
  EXPECT_FLOAT_EQ(request->Progress(), 1.0f);
}

TEST_F(NetWebRequest, FailuresAreToldApart) {
  // A complete reply with a bad status is an HttpError. A reply that breaks off is a NetworkError,
  // even when a 200 had already arrived.
  struct Case {
    const char* name;
    Fault fault;
    WebRequest::Outcome outcome;
    long code;
  };
  const Case cases[] = {
      {"not found", Fault::NotFound, WebRequest::Outcome::HttpError, 404},
      {"server error", Fault::ServerError, WebRequest::Outcome::HttpError, 500},
      {"cut short", Fault::CutShort, WebRequest::Outcome::NetworkError, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cdn_->SetFault("assetVersion.txt", c.fault, 1);
    auto request = WebRequest::Get(Url("assetVersion.txt"));
    ASSERT_TRUE(nettest::PumpUntil([&] { return request->IsDone(); }));
    EXPECT_EQ(request->Result(), c.outcome);
    // The two error kinds exclude each other, so callers can branch on either one.
    EXPECT_EQ(request->IsHttpError(), c.outcome == WebRequest::Outcome::HttpError);
    EXPECT_EQ(request->IsNetworkError(), c.outcome == WebRequest::Outcome::NetworkError);
    EXPECT_TRUE(request->HasError());
    EXPECT_FALSE(request->Error().empty());
    if (c.outcome == WebRequest::Outcome::HttpError) {
      EXPECT_EQ(request->ResponseCode(), c.code);
    } else {
      // The part received before the break is not exposed as text.
      EXPECT_TRUE(request->Text().empty());
    }
  }
}

TEST_F(NetWebRequest, ABodyOverItsCapIsCutOffAndCountsAsAFailedTry) {
  // 3 MiB, three times the 1 MiB cap the requests below set.
  cdn_->SetOversizeBytes(3u << 20);
  WriteFile(root_ / "cdn/exact.bin", std::string(1u << 20, 'e'));
  // One byte over the cap, 1048577 in all, to show that built-in files obey the same limit as
  // downloads.
  WriteFile(root_ / "content/big.bundle", std::string((1u << 20) + 1, 'b'));
  // With a declared length the client could refuse early; without one it has to count while
  // reading. Both must end the same way.
  struct Case {
    const char* name;
    Fault fault;
    std::string url;
  } cases[] = {
      {"no length given", Fault::Oversized, Url("huge.json")},
      {"length given", Fault::OversizedDeclared, Url("huge.json")},
      {"built-in file", Fault::None, "jar:file://" + (root_ / "content").string() + "!/assets/big.bundle"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.fault != Fault::None) cdn_->SetFault("huge.json", c.fault, 1);
    // The third argument is the cap for the body, in bytes.
    auto request = WebRequest::Get(c.url, 10, 1u << 20);
    ASSERT_TRUE(nettest::PumpUntil([&] { return request->IsDone(); }));
    EXPECT_EQ(request->Result(), WebRequest::Outcome::NetworkError);
    EXPECT_TRUE(request->IsNetworkError());
    EXPECT_NE(request->Error().find("over the limit of"), std::string::npos) << request->Error();
    EXPECT_TRUE(request->Text().empty());
  }
  // A body of exactly 1048576 bytes is within the cap, so the limit itself is allowed.
  auto exact = WebRequest::Get(Url("exact.bin"), 10, 1u << 20);
  ASSERT_TRUE(nettest::PumpUntil([&] { return exact->IsDone(); }));
  EXPECT_FALSE(exact->HasError()) << exact->Error();
  EXPECT_EQ(exact->Text().size(), 1u << 20);
  // Without a cap of its own a request takes a document's worth.
  cdn_->SetOversizeBytes(eng::DownloadCaps::kDocument + 1);
  cdn_->SetFault("huge.json", Fault::Oversized, 1);
  auto plain = WebRequest::Get(Url("huge.json"), 10);
  ASSERT_TRUE(nettest::PumpUntil([&] { return plain->IsDone(); }));
  // One byte over kDocument is enough to fail, which pins the default cap from above.
  EXPECT_TRUE(plain->IsNetworkError()) << plain->Error();
}

TEST_F(NetWebRequest, RefusedConnectionIsANetworkErrorWithoutACode) {
  // Read before Stop so that the address names a port where this server no longer listens.
  int port = cdn_->Port();
  cdn_->Stop();
  auto request = WebRequest::Get("http://127.0.0.1:" + std::to_string(port) + "/resources/Pixolet/x");
  ASSERT_TRUE(nettest::PumpUntil([&] { return request->IsDone(); }));
  EXPECT_TRUE(request->IsNetworkError());
  EXPECT_FALSE(request->IsHttpError());
  // No reply came, so there is no status to report and the code stays 0.
  EXPECT_EQ(request->ResponseCode(), 0);
}

TEST_F(NetWebRequest, TimeOutRunsOnTheEngineClock) {
  cdn_->SetFault("assetVersion.txt", Fault::Stall);
  // One second of engine time, which is 60 frames: still running after 55, timed out by 65.
  auto request = WebRequest::Get(Url("assetVersion.txt"), 1.0);
  nettest::RunFrames(55);  // under one second of fake time
  EXPECT_FALSE(request->IsDone());
  nettest::RunFrames(10);
  ASSERT_TRUE(request->IsDone());
  EXPECT_EQ(request->Result(), WebRequest::Outcome::TimedOut);
  // A timeout has its own outcome but also counts as a network error, so code that checks just for
  // that still catches it.
  EXPECT_TRUE(request->IsNetworkError());
  cdn_->ReleaseStalls();
}

TEST_F(NetWebRequest, WithoutATimeOutARequestWaitsForTheServer) {
  cdn_->SetFault("assetVersion.txt", Fault::Stall, 1);
  // A timeout of 0 means no limit, not an immediate end.
  auto request = WebRequest::Get(Url("assetVersion.txt"), 0);
  // The server holds the request before the fake time runs, so the wait below
  // is really spent waiting on it.
  ASSERT_TRUE(cdn_->WaitForHits("assetVersion.txt", 1, 10.0)) << "the request never reached the server";
  nettest::RunFrames(1200);  // twenty seconds of fake time
  EXPECT_FALSE(request->IsDone());
  cdn_->ReleaseStalls();
  ASSERT_TRUE(nettest::PumpUntil([&] { return request->IsDone(); }));
  // The code comes from the server's answer once it is released, proof that the request was still
  // listening after all that fake time.
  EXPECT_EQ(request->ResponseCode(), 503);
}

TEST_F(NetWebRequest, DroppingARequestAbortsItsTransfer) {
  cdn_->SetFault("assetVersion.txt", Fault::Stall);
  {
    // The sole owner of the request, so leaving this block destroys it.
    auto request = WebRequest::Get(Url("assetVersion.txt"));
    nettest::RunFrames(2);
  }
  // The server has not been released yet; WaitIdle can succeed within three seconds only because
  // dropping the request cancelled its transfer.
  EXPECT_TRUE(eng::HttpTransport::Get().WaitIdle(3));
  cdn_->ReleaseStalls();
}

TEST_F(NetWebRequest, AbortEndsTheRequestAndRunsItsCallback) {
  cdn_->SetFault("assetVersion.txt", Fault::Stall);
  auto request = WebRequest::Get(Url("assetVersion.txt"));
  bool called = false;
  request->OnComplete([&](const WebRequest&) { called = true; });
  nettest::RunFrames(2);
  // The callback runs inside this call. No frame follows, so the checks below would fail if it
  // were put off to the next one.
  request->Abort();
  EXPECT_TRUE(called);
  EXPECT_EQ(request->Result(), WebRequest::Outcome::Aborted);
  EXPECT_TRUE(request->IsNetworkError());
  EXPECT_TRUE(eng::HttpTransport::Get().WaitIdle(3));
  cdn_->ReleaseStalls();
}

TEST_F(NetWebRequest, PostSendsTheBodyAndReturnsBytes) {
  httplib::Server echo;
  echo.set_keep_alive_max_count(1);
  echo.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
    // Sends back both the content type and the body, so one comparison covers the two.
    res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
  });
  // Bound here so the port is known before the thread starts serving; a connection made early
  // waits in the listening socket.
  int port = echo.bind_to_any_port("127.0.0.1");
  std::thread serve([&] { echo.listen_after_bind(); });
  // Seven characters of JSON, a NUL and "tail" make 12. The NUL shows that the body is sent by
  // length and not as a C string.
  std::string body("{\"a\":1}\0tail", 12);
  auto request = WebRequest::Post("http://127.0.0.1:" + std::to_string(port) + "/echo", body, "application/json");
  bool done = nettest::PumpUntil([&] { return request->IsDone(); });
  // The server is stopped and joined before the first ASSERT, which returns from the test on
  // failure; leaving with the thread still joinable would end the process.
  echo.stop();
  serve.join();
  ASSERT_TRUE(done);
  EXPECT_EQ(request->ResponseCode(), 200);
  std::string expected = "application/json|" + body;
  // Sizes are compared first because this form of std::equal takes no end for the second range and
  // would read past a shorter one.
  ASSERT_EQ(request->Bytes().size(), expected.size());
  EXPECT_TRUE(std::equal(request->Bytes().begin(), request->Bytes().end(), expected.begin(),
                         [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); }));
}

TEST_F(NetWebRequest, JarAddressesReadOnlyInsideTheContentFolder) {
  std::string content = (root_ / "content").string();
  // The good addresses read files in the content folder, with or without the assets part. The
  // others climb out with "..", name an absolute path, use another root, point at a folder or a
  // missing file, or are not jar addresses at all.
  struct Case {
    std::string url;
    bool ok;
    std::string body;
  };
  const Case cases[] = {
      {eng::ContentAddress::MakeJar(content, "assetList.txt"), true, "built-in list"},
      {eng::ContentAddress::MakeJar(content, "mainshell/a.bundle"), true, std::string("\0\1\2binary\0", 10)},
      {eng::ContentAddress::MakeJar(content, "../outside.txt"), false, ""},
      {eng::ContentAddress::MakeJar(content, "mainshell/../../outside.txt"), false, ""},
      {eng::ContentAddress::MakeJar(content, "/etc/passwd"), false, ""},
      {eng::ContentAddress::MakeJar(root_.string(), "outside.txt"), false, ""},
      {eng::ContentAddress::MakeJar(content, "missing.txt"), false, ""},
      {"jar:file://" + content + "!/assetList.txt", true, "built-in list"},
      {"jar:file://" + content + "!/assets/", false, ""},
      {"jar:file://" + content, false, ""},
      {"file://" + content + "/assetList.txt", false, ""},
      {content + "/assetList.txt", false, ""},
      {"ftp://127.0.0.1/x", false, ""},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    auto request = WebRequest::Get(c.url, 10);
    // Even a malformed address does not fail inside Get; the error arrives in a later frame like
    // any other result.
    EXPECT_FALSE(request->IsDone());
    ASSERT_TRUE(nettest::PumpUntil([&] { return request->IsDone(); }));
    EXPECT_EQ(!request->HasError(), c.ok);
    if (c.ok) {
      EXPECT_EQ(request->Text(), c.body);
    } else {
      EXPECT_TRUE(request->IsNetworkError());
      // A built-in file has no HTTP status, so its failures are reported as network errors.
      EXPECT_FALSE(request->IsHttpError());
      EXPECT_TRUE(request->Text().empty());
    }
  }
}

class Waiter : public eng::Component {
 public:
  // Kept as a member so the test can inspect the request after the step has finished with it.
  std::shared_ptr<WebRequest> request;
  bool resumed = false;
  // The address is taken by value because the coroutine may outlive the caller's temporary string;
  // a reference could dangle after the first suspension.
  eng::Step Wait(std::string url) {
    request = WebRequest::Get(std::move(url), 10);
    // Suspends the step until the request is done, so resumed turns true no earlier than that.
    co_await eng::WaitFor(request);
    resumed = true;
  }
};

TEST_F(NetWebRequest, AStepWaitsForARequest) {
  auto* obj = eng::SceneObject::Create("waiter");
  auto* waiter = obj->AddComponent<Waiter>();
  // The component that owns the step starts it; the frames pumped below then carry it past the
  // wait.
  waiter->StartStep(waiter->Wait(Url("assetVersion.txt")));
  ASSERT_TRUE(nettest::PumpUntil([&] { return waiter->resumed; }));
  EXPECT_TRUE(waiter->request->IsDone());
  EXPECT_EQ(waiter->request->ResponseCode(), 200);
}

}  // namespace
