// FileUtil::DownloadSync against the loopback CDN: it returns the ended request,
// and a server that never answers cannot hold it past its bound.
#include <thread>

#include "core/util/FileUtil.h"
#include "engine/base/Log.h"
#include "tests/core/ContentFixture.h"

namespace {
using Fault = testsupport::LoopbackCdn::Fault;

class DownloadSync : public ContentTest {};

TEST_F(DownloadSync, ReturnsTheEndedRequestForEveryAnswer) {
  Write(Cdn() / "hello.txt", "hello");
  // The fault is tied to the file's path, so the other two requests are answered normally.
  cdn_->SetFault("broken.txt", Fault::CutShort);
  Write(Cdn() / "broken.txt", "a body that is cut short");
  struct Case {
    const char* file;
    eng::WebRequest::Outcome outcome;
    long code;  // -1: whatever the status line said before the cut
    const char* body;
  };
  // An HTTP error keeps the body the server sent, here "not found". A body cut short is not handed
  // out in part: the text is empty.
  const Case cases[] = {
      {"hello.txt", eng::WebRequest::Outcome::Success, 200, "hello"},
      {"missing.txt", eng::WebRequest::Outcome::HttpError, 404, "not found"},
      {"broken.txt", eng::WebRequest::Outcome::NetworkError, -1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    auto request = FileUtil::DownloadSync(cdn_->BaseUrl() + c.file);
    ASSERT_TRUE(request);
    // Already done on return, so the result can be read without running frames.
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Result(), c.outcome);
    if (c.code >= 0) {
      EXPECT_EQ(request->ResponseCode(), c.code);
    }
    EXPECT_EQ(request->Text(), c.body);
  }
}

TEST_F(DownloadSync, AStalledServerIsGivenUpOnAfterTheBound) {
  cdn_->SetFault("slow.txt", Fault::Stall);
  eng::LogCapture cap;
  // The server never answers, so nothing but the bound can end the wait. A short one keeps the
  // test quick.
  auto request = FileUtil::DownloadSync(cdn_->BaseUrl() + "slow.txt", 0.05);
  ASSERT_TRUE(request);
  EXPECT_TRUE(request->IsDone());
  // Giving up yields a finished request with a network error, not a null pointer.
  EXPECT_TRUE(request->IsNetworkError());
  EXPECT_TRUE(cap.Contains("gave up after"));
}

TEST_F(DownloadSync, IsRefusedOffTheMainThread) {
  eng::MainThread::MarkCurrent();  // as the runtime does at start-up
  std::shared_ptr<eng::WebRequest> request;
  bool called = false;
  // Joined at once, so the captured locals outlive the thread and are read after its writes.
  std::thread([&] {
    request = FileUtil::DownloadSync(cdn_->BaseUrl() + "hello.txt");
    called = true;
  }).join();
  // Tells a refusal, which returns null, from a thread that never got this far.
  EXPECT_TRUE(called);
  EXPECT_FALSE(request);
  // The refusal comes before anything is sent.
  EXPECT_EQ(cdn_->TotalHits(), 0);
}

}  // namespace
