// The pack updater's download path against a CDN that stalls, and a download
// asked for before anything has read the CDN's version document.
#include "core/content/AssetUpdater.h"
#include "engine/base/Log.h"
#include "tests/core/ContentFixture.h"

namespace {
using Fault = testsupport::LoopbackCdn::Fault;

class PackDownloadBounds : public ContentTest {
 protected:
  const std::vector<PackFile> builtIn_ = {
      {"bundles", "MANIFEST", ""},
      {"mainshell/manifest.bundle", "12345678manifest", ""},
      {"mainshell/main/ui.bundle", "12345678ui", ""},
  };

  // A first start that unpacks; the updater stays registered, as after start-up.
  void SetUp() override {
    ContentTest::SetUp();
    Lay(Content(), "mainshell", "1.0.0", builtIn_);
    GamePlayManager::RunGame("mainshell", nullptr);
    ASSERT_TRUE(PumpUntil([&] { return Completed(); }));
    messages_.clear();
    std::vector<PackFile> files = builtIn_;
    files[2].bytes = "12345678ui-cdn";
    Lay(Cdn(), "mainshell", "1.1.0", files);
  }
  AssetUpdater* Updater() { return AssetUpdateManager::Instance().GetUpdater("mainshell"); }
};

TEST_F(PackDownloadBounds, AStalledPackFileEndsInUpdateFailAfterEveryPass) {
  cdn_->SetFault("mainshell/main/ui.bundle", Fault::Stall);
  eng::LogCapture cap;
  AssetUpdateManager::Instance().ContinueHotServer("mainshell");
  // The documents answer at once; from then on only the time-outs move things.
  ASSERT_TRUE(PumpUntil([&] { return Saw("HOTRES_UPDATE_START mainshell"); }));
  // 31 tries of 10 s each on the fake clock, frame by frame, with room to spare.
  for (int frame = 0; frame < 20000 && !Ended(); ++frame) eng::Runtime::Get().RunFrame();
  EXPECT_TRUE(Saw("UPDATE_FAIL"));
  EXPECT_FALSE(Completed());
  EXPECT_EQ(Updater()->RetriesLeft(), 0);
  EXPECT_TRUE(cap.Contains("request download fail"));
  // Nothing of the stalled file replaced the stored copy, and the version stays.
  EXPECT_EQ(Read(Store() / "mainshell/main/ui.bundle"), "12345678ui");
  AssetConfigHandle::Clear();
  EXPECT_EQ(AssetConfigHandle::GetLocalVersionInfo("mainshell")->version, "1.0.0");
}

TEST_F(PackDownloadBounds, AHotUpdateReadsTheCdnVersionDocumentItself) {
  // Start-up never read the CDN, so the comparison needs the document first;
  // without it the pack would report completion with nothing fetched.
  ASSERT_FALSE(AssetConfigHandle::RemoteVersion);
  EXPECT_EQ(cdn_->TotalHits(), 0);
  AssetUpdateManager::Instance().ContinueHotServer("mainshell");
  ASSERT_TRUE(PumpUntil([&] { return Ended(); }));
  EXPECT_TRUE(Completed());
  EXPECT_EQ(cdn_->Hits("assetVersion.txt"), 1);
  EXPECT_EQ(cdn_->Hits("mainshell/main/ui.bundle"), 1);
  EXPECT_EQ(Read(Store() / "mainshell/main/ui.bundle"), "12345678ui-cdn");
}

}  // namespace
