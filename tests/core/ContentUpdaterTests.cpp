/*
 * Drives the updater through its two routes: RunGame unpacks the built-in pack into the store, and
 * ContinueHotServer then fetches a newer pack from the CDN. Each test lays documents and files,
 * starts a route, runs frames until an outcome is recorded and checks messages, stored bytes,
 * inodes and request counts. The recorded version is read after AssetConfigHandle::Clear(), so
 * that it comes from the store and not from the cache. Tests of the second route first complete a
 * start and clear messages_, or its completion would be taken for the update's.
 */
#include "core/content/AssetUpdater.h"
#include "engine/base/Log.h"
#include "tests/core/ContentFixture.h"

namespace {
namespace fs = std::filesystem;
using Fault = testsupport::LoopbackCdn::Fault;
using Strings = std::vector<std::string>;

class ContentUpdater : public ContentTest {
 protected:
  // Tests change files[2] by index, so ui.bundle must stay third, and the three entries give the
  // "1/3" to "3/3" extraction counts. The first file lies at the root, outside the mainshell
  // folder, so it survives when a test deletes that folder.
  const std::vector<PackFile> builtIn_ = {
      {"bundles", "MANIFEST", ""},
      {"mainshell/manifest.bundle", "12345678manifest", ""},
      {"mainshell/main/ui.bundle", "12345678ui", ""},
  };

  void SetUp() override {
    ContentTest::SetUp();
    Lay(Content(), "mainshell", "1.0.0", builtIn_);
  }

  AssetUpdater* Start(const std::function<void()>& call = nullptr) {
    return GamePlayManager::RunGame("mainshell", call);
  }
  // A first start that unpacks, then what a new start forgets.
  void Unpacked() {
    // Leaves the store at version 1.0.0 with no cached documents, updaters or messages, so the
    // next Start() behaves like a second launch. A failing ASSERT leaves only this helper, not the
    // calling test.
    Start();
    ASSERT_TRUE(PumpUntil([&] { return Ended(); }));
    ASSERT_TRUE(Completed());
    ForgetRun();
    messages_.clear();
  }
  // Maps full paths to inodes, so comparing two maps reveals added, removed and replaced files.
  // The settings database, including files whose names merely begin with its name, and the two
  // source folders are left out because they are not unpacked content.
  std::map<std::string, ino_t> StoreInodes() const {
    std::map<std::string, ino_t> inodes;
    for (const auto& e : fs::recursive_directory_iterator(Store())) {
      if (e.is_regular_file() && e.path().filename().string().rfind("settings.db", 0) != 0 &&
          e.path().string().find("/cdn/") == std::string::npos && e.path().string().find("/content/") == std::string::npos) {
        inodes[e.path().string()] = Inode(e.path());
      }
    }
    return inodes;
  }
  // The CDN offers a newer pack in which ui.bundle changed.
  void NewerOnCdn(const std::string& uiBytes, const std::string& listedMd5 = "") {
    std::vector<PackFile> files = builtIn_;
    // With an empty listedMd5 the list carries the true hash. A given one makes the list disagree
    // with the bytes the server delivers, which is how a corrupt download is staged.
    files[2] = {"mainshell/main/ui.bundle", uiBytes, listedMd5};
    Lay(Cdn(), "mainshell", "1.1.0", files);
  }
  // Works on the updater that a completed start has left in the manager, so the tests call it only
  // after that start, with the CDN folder already laid.
  void HotUpdate() {
    AssetUpdateManager::Instance().ContinueHotServer("mainshell");
  }
};

TEST_F(ContentUpdater, FirstRunUnpacksIntoTheStoreAndAnnouncesEachStage) {
  int calls = 0;
  Start([&] { ++calls; });
  ASSERT_TRUE(PumpUntil([&] { return Ended(); }));
  // Comparing the whole vector fixes the order and the number of messages, not just their
  // presence.
  EXPECT_EQ(messages_, (Strings{"CHECK_APPVERSION 开始解包资源", "UPDATE_MESSAGE 开始解包资源", "UPDATE_EXTRACT 1/3",
                                "UPDATE_EXTRACT 2/3", "UPDATE_EXTRACT 3/3", "UNPACK_COMPLETE mainshell",
                                "UPDATE_PROGRESS done", "UPDATE_COMPLETE mainshell"}));
  EXPECT_FLOAT_EQ(lastProgress_.Progress(), 1.0f);
  EXPECT_EQ(calls, 1);
  for (const auto& f : builtIn_) EXPECT_EQ(Read(Store() / f.name), f.bytes) << f.name;
  // Without this the version could come from the document cached during the run, which would not
  // prove that it was written.
  AssetConfigHandle::Clear();
  ASSERT_NE(AssetConfigHandle::GetLocalVersionInfo("mainshell"), nullptr);
  EXPECT_EQ(AssetConfigHandle::GetLocalVersionInfo("mainshell")->version, "1.0.0");
  EXPECT_EQ(Read(Store() / "assetList.txt"), FileList("mainshell", builtIn_));
  EXPECT_NE(GamePlayManager::GetGameRunner("mainshell"), nullptr);
  EXPECT_EQ(GamePlayManager::CurrentGameName(), "mainshell");
  // Start-up never asks the CDN for anything.
  EXPECT_EQ(cdn_->TotalHits(), 0);
}

TEST_F(ContentUpdater, ASecondRunWithTheSameVersionTouchesNothing) {
  Unpacked();
  auto before = StoreInodes();
  Start();
  ASSERT_TRUE(PumpUntil([&] { return Ended(); }));
  // The check is still announced, but there are no extraction messages and no UNPACK_COMPLETE when
  // version and folder are both in place.
  EXPECT_EQ(messages_, (Strings{"CHECK_APPVERSION 开始解包资源", "UPDATE_PROGRESS done", "UPDATE_COMPLETE mainshell"}));
  EXPECT_EQ(StoreInodes(), before);
  EXPECT_EQ(cdn_->TotalHits(), 0);
}

TEST_F(ContentUpdater, ANewerBuiltInVersionOrADeletedFolderUnpacksOnlyWhatChanged) {
  Unpacked();
  // Taken before the folder is deleted, to show later that unpacking again did not replace a file
  // that was still good.
  ino_t bundles = Inode(Store() / "bundles");
  // Same version, pack folder gone: unpacked again; the untouched root file stays.
  fs::remove_all(Store() / "mainshell");
  Start();
  ASSERT_TRUE(PumpUntil([&] { return Ended(); }));
  EXPECT_TRUE(Completed());
  EXPECT_EQ(Read(Store() / "mainshell/main/ui.bundle"), "12345678ui");
  EXPECT_EQ(Inode(Store() / "bundles"), bundles);

  // A newer built-in pack with one changed file.
  ForgetRun();
  messages_.clear();
  std::vector<PackFile> files = builtIn_;
  files[2].bytes = "12345678ui-v2";
  Lay(Content(), "mainshell", "1.0.1", files);
  // The new pack changes only ui.bundle, so this inode must survive while the other file's bytes
  // change.
  ino_t manifest = Inode(Store() / "mainshell/manifest.bundle");
  Start();
  ASSERT_TRUE(PumpUntil([&] { return Ended(); }));
  EXPECT_TRUE(Saw("UNPACK_COMPLETE mainshell"));
  EXPECT_EQ(Read(Store() / "mainshell/main/ui.bundle"), "12345678ui-v2");
  EXPECT_EQ(Inode(Store() / "mainshell/manifest.bundle"), manifest);
  AssetConfigHandle::Clear();
  EXPECT_EQ(AssetConfigHandle::GetLocalVersionInfo("mainshell")->version, "1.0.1");
}

// A split pack completes without extraction even though its files are present in the built-in
// folder and the store holds no copy.
TEST_F(ContentUpdater, ASplitPackIsNotUnpacked) {
  Lay(Content(), "mainshell", "1.0.0", builtIn_, /*split=*/true);
  Start();
  ASSERT_TRUE(PumpUntil([&] { return Ended(); }));
  EXPECT_EQ(messages_, (Strings{"CHECK_APPVERSION 开始解包资源", "UPDATE_PROGRESS done", "UPDATE_COMPLETE mainshell"}));
  EXPECT_FALSE(fs::exists(Store() / "mainshell"));
}

// The second request returns the existing updater and its callback is dropped, so second stays 0.
// An empty pack name gives no updater at all.
TEST_F(ContentUpdater, AskingTwiceGivesOneUpdaterAndOnlyTheFirstCompletion) {
  int first = 0, second = 0;
  AssetUpdater* a = Start([&] { ++first; });
  AssetUpdater* b = Start([&] { ++second; });
  EXPECT_EQ(a, b);
  ASSERT_TRUE(PumpUntil([&] { return Ended(); }));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(AssetUpdateManager::Instance().AddUpdater("", nullptr), nullptr);
}

TEST_F(ContentUpdater, AFileThatCannotBeUnpackedKeepsTheStoredCopy) {
  Unpacked();
  // A newer built-in pack whose ui.bundle is missing from the built-in folder.
  std::vector<PackFile> files = builtIn_;
  files[2].bytes = "12345678ui-v2";
  Lay(Content(), "mainshell", "1.0.1", files);
  // Removed after Lay, so the list still names the new hash while there is nothing to unpack from.
  fs::remove(Content() / "mainshell/main/ui.bundle");
  eng::LogCapture cap;
  Start();
  ASSERT_TRUE(PumpUntil([&] { return Ended(); }));
  // One file that can't be replaced does not fail the run as long as an older copy is in the
  // store.
  EXPECT_TRUE(Completed());
  EXPECT_FALSE(Saw("UPDATE_FAIL"));
  EXPECT_EQ(Read(Store() / "mainshell/main/ui.bundle"), "12345678ui");
  EXPECT_TRUE(cap.Contains("the stored copy stays"));
  // The version is not recorded, so the next start tries again.
  AssetConfigHandle::Clear();
  // The stored 1.0.0 still differs from the built-in 1.0.1, and that difference makes the next
  // start unpack again once the file is back.
  EXPECT_EQ(AssetConfigHandle::GetLocalVersionInfo("mainshell")->version, "1.0.0");
  ForgetRun();
  messages_.clear();
  Write(Content() / "mainshell/main/ui.bundle", "12345678ui-v2");
  Start();
  ASSERT_TRUE(PumpUntil([&] { return Ended(); }));
  EXPECT_TRUE(Saw("UNPACK_COMPLETE mainshell"));
  EXPECT_EQ(Read(Store() / "mainshell/main/ui.bundle"), "12345678ui-v2");
}

// Unlike the case with an older stored copy, this is a first start, so there is nothing to fall
// back on. The run fails and no version is recorded, which leaves GetLocalVersionInfo null.
TEST_F(ContentUpdater, NoUsableCopyEndsInUpdateFail) {
  fs::remove(Content() / "mainshell/main/ui.bundle");
  Start();
  ASSERT_TRUE(PumpUntil([&] { return Ended(); }));
  EXPECT_TRUE(Saw("UPDATE_FAIL"));
  EXPECT_FALSE(Completed());
  EXPECT_TRUE(AssetUpdateManager::Instance().GetUpdater("mainshell")->HasFailed());
  AssetConfigHandle::Clear();
  EXPECT_EQ(AssetConfigHandle::GetLocalVersionInfo("mainshell"), nullptr);
}

TEST_F(ContentUpdater, BuiltInNamesThatLeaveTheStoreAreRefused) {
  std::vector<PackFile> files = builtIn_;
  // The name is listed but Lay does not write it. Resolved against the store, it would land beside
  // dir_, and one such entry fails the whole run.
  files.push_back({"../escaped.txt", "x", ""});
  Lay(Content(), "mainshell", "1.0.0", files);
  Start();
  ASSERT_TRUE(PumpUntil([&] { return Ended(); }));
  EXPECT_TRUE(Saw("UPDATE_FAIL"));
  EXPECT_FALSE(fs::exists(dir_.parent_path() / "escaped.txt"));
}

TEST_F(ContentUpdater, ANewerCdnVersionDownloadsVerifiesAndInstalls) {
  Unpacked();
  Start();
  ASSERT_TRUE(PumpUntil([&] { return Completed(); }));
  messages_.clear();
  NewerOnCdn("12345678ui-cdn");
  HotUpdate();
  ASSERT_TRUE(PumpUntil([&] { return Ended(); }));
  EXPECT_TRUE(Saw("CHECK_HOTSEVEREND"));
  EXPECT_TRUE(Saw("HOTRES_UPDATE_START mainshell"));
  EXPECT_TRUE(Completed());
  EXPECT_EQ(Read(Store() / "mainshell/main/ui.bundle"), "12345678ui-cdn");
  // Only the file whose hash differs from the stored list is requested, and exactly once.
  EXPECT_EQ(cdn_->Hits("mainshell/main/ui.bundle"), 1);
  EXPECT_EQ(cdn_->Hits("bundles"), 0);  // unchanged files stay
  AssetConfigHandle::Clear();
  EXPECT_EQ(AssetConfigHandle::GetLocalVersionInfo("mainshell")->version, "1.1.0");
  // The stored file list must be updated along with the version, or later comparisons would use
  // the old hash.
  EXPECT_EQ(UtilSet::MD5String("12345678ui-cdn"),
            AssetConfigHandle::GetAssetFileInfo(AssetConfigHandle::GetLocalFileList("mainshell"), "mainshell/main/ui.bundle")->md5);
}

TEST_F(ContentUpdater, AFailedDownloadIsRetriedAndThenSucceeds) {
  Unpacked();
  Start();
  ASSERT_TRUE(PumpUntil([&] { return Completed(); }));
  messages_.clear();
  NewerOnCdn("12345678ui-cdn");
  // The fault covers one request, so the first transfer is cut short and the second delivers the
  // whole file. That makes 2 hits and takes one retry from 30, leaving 29.
  cdn_->SetFault("mainshell/main/ui.bundle", Fault::CutShort, 1);
  HotUpdate();
  ASSERT_TRUE(PumpUntil([&] { return Ended(); }));
  EXPECT_TRUE(Completed());
  EXPECT_EQ(cdn_->Hits("mainshell/main/ui.bundle"), 2);
  EXPECT_EQ(AssetUpdateManager::Instance().GetUpdater("mainshell")->RetriesLeft(), 29);
  EXPECT_EQ(Read(Store() / "mainshell/main/ui.bundle"), "12345678ui-cdn");
}

TEST_F(ContentUpdater, RepeatedFailuresEndInUpdateFail) {
  struct Case {
    const char* name;
    Fault fault;
    std::string listedMd5;
  };
  // The first two cases fail in the transfer. The third transfers completely and fails only when
  // the bytes are compared with the listed hash.
  const Case cases[] = {{"server error", Fault::ServerError, ""},
                        {"not found", Fault::NotFound, ""},
                        {"md5 mismatch", Fault::None, std::string(32, '0')}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Deleting the pack folder makes the next start unpack the built-in files again, so each case
    // begins from a good stored copy.
    fs::remove_all(Store() / "mainshell");
    ForgetRun();
    messages_.clear();
    Unpacked();
    Start();
    ASSERT_TRUE(PumpUntil([&] { return Completed(); }));
    messages_.clear();
    NewerOnCdn("12345678ui-cdn", c.listedMd5);
    cdn_->ClearFaults();
    if (c.fault != Fault::None) cdn_->SetFault("mainshell/main/ui.bundle", c.fault);
    // The server's counts run on across the cases, so each case measures the difference from here.
    int before = cdn_->Hits("mainshell/main/ui.bundle");
    eng::LogCapture cap;
    HotUpdate();
    // The frame limit is raised from 900 because this run goes through all its retries before it
    // fails.
    ASSERT_TRUE(PumpUntil([&] { return Ended(); }, 2000));
    EXPECT_TRUE(Saw("UPDATE_FAIL"));
    EXPECT_FALSE(Completed());
    // One first attempt plus 30 retries gives 31 requests, and a hash mismatch uses up retries
    // just like a transfer error.
    EXPECT_EQ(cdn_->Hits("mainshell/main/ui.bundle") - before, 31);
    // The good stored copy is never replaced by a bad download.
    EXPECT_EQ(Read(Store() / "mainshell/main/ui.bundle"), "12345678ui");
    AssetConfigHandle::Clear();
    EXPECT_EQ(AssetConfigHandle::GetLocalVersionInfo("mainshell")->version, "1.0.0");
    // Which text appears depends on the case: the first for failed transfers, the second for a
    // wrong hash.
    EXPECT_TRUE(cap.Contains("request download fail") || cap.Contains("does not match its list entry"));
    cdn_->ClearFaults();
  }
}

TEST_F(ContentUpdater, ACdnFileNameThatLeavesTheStoreIsRefused) {
  Unpacked();
  Start();
  ASSERT_TRUE(PumpUntil([&] { return Completed(); }));
  messages_.clear();
  std::vector<PackFile> files = builtIn_;
  // Two levels up from the store is the parent of the temporary folder, which is where the file is
  // looked for below. The refusal has to come before any request, so the hit count stays 0 and the
  // recorded version stays 1.0.0.
  files.push_back({"../../evil.txt", "evil", ""});
  Lay(Cdn(), "mainshell", "1.1.0", files);
  eng::LogCapture cap;
  HotUpdate();
  ASSERT_TRUE(PumpUntil([&] { return Ended(); }));
  EXPECT_TRUE(Saw("UPDATE_FAIL"));
  EXPECT_FALSE(Completed());
  EXPECT_TRUE(cap.Contains("refused"));
  EXPECT_EQ(cdn_->Hits("../../evil.txt"), 0);
  EXPECT_FALSE(fs::exists(dir_.parent_path().parent_path() / "evil.txt"));
  AssetConfigHandle::Clear();
  EXPECT_EQ(AssetConfigHandle::GetLocalVersionInfo("mainshell")->version, "1.0.0");
}

TEST_F(ContentUpdater, ExceedSizeRoundsHalvesToEvenAndStopEndsADownload) {
  Unpacked();
  Start();
  ASSERT_TRUE(PumpUntil([&] { return Completed(); }));
  struct Case {
    uint64_t size;
    bool exceeds;
  };
  // In units of 1024 * 1024 bytes, 10.5 rounds to 10 and 11.5 rounds to 12, each to its even
  // neighbour. The first result is within the limit and the second is over it.
  const Case cases[] = {{10 * 1024 * 1024 + 512 * 1024, false}, {11 * 1024 * 1024 + 512 * 1024, true}};
  for (const auto& c : cases) {
    messages_.clear();
    Write(Cdn() / "assetVersion.txt", VersionDoc("mainshell", "1.1.0"));
    // Written by hand because FileList takes the size from real bytes. Here only the listed size
    // matters, so no file of that size has to exist.
    Write(Cdn() / "assetList.txt",
          "{\"assetNodes\":[{\"gameName\":\"mainshell\",\"assetFiles\":[{\"fileName\":\"mainshell/big.bundle\","
          "\"md5\":\"" + std::string(32, 'a') + "\",\"size\":" + std::to_string(c.size) + "}]}]}");
    // The second case changes the CDN's documents within the same run. Without dropping the cached
    // ones, the updater could go on using the first case's size.
    AssetConfigHandle::RemoteVersion.reset();
    AssetConfigHandle::RemoteFileRoot.reset();
    // A stalled transfer keeps the download pending, so size and state can be examined before
    // Stop() ends it.
    cdn_->SetFault("mainshell/big.bundle", Fault::Stall);
    AssetUpdater* updater = AssetUpdateManager::Instance().GetUpdater("mainshell");
    HotUpdate();
    ASSERT_TRUE(PumpUntil([&] { return Saw("HOTRES_UPDATE_START mainshell"); }));
    Frames(3);
    EXPECT_EQ(updater->GetUpdateSize(), c.size);
    EXPECT_EQ(updater->IsExceedSize(), c.exceeds);
    updater->Stop();
    // Stop() empties the waiting list at once, while the working flag is checked only after a few
    // more frames.
    EXPECT_TRUE(updater->WaitingDownloads().empty());
    Frames(3);
    EXPECT_FALSE(Completed());
    EXPECT_FALSE(updater->IsWoring());
    // Lets the held request go before the next case stalls the same file again.
    cdn_->ReleaseStalls();
    cdn_->ClearFaults();
  }
}

// An answer naming a new client is announced, optional or forced as it says,
// and no pack file is downloaded for it.
TEST_F(ContentUpdater, NewClientAnswersAreAnnouncedInsteadOfDownloading) {
  struct Case {
    int updateType;
    const char* announced;
    const char* notAnnounced;
  };
  for (const Case c : {Case{AssetUpdater::FORCEDOWNLOADAPP, "DOWNLOAD_NEWCLIENT", "OPTIONAL_NEWCLINET"},
                       Case{AssetUpdater::OPTIONALEDOWNLOADAPP, "OPTIONAL_NEWCLINET", "DOWNLOAD_NEWCLIENT"}}) {
    SCOPED_TRACE(c.announced);
    fs::remove_all(Store() / "mainshell");
    ForgetRun();
    messages_.clear();
    Unpacked();
    Start();
    ASSERT_TRUE(PumpUntil([&] { return Completed(); }));
    messages_.clear();
    NewerOnCdn("12345678ui-cdn");  // a pack update is there too: the new client comes first
    // This document is the answer that RequestGameUpdataInfo reads, and updateType decides which
    // of the two announcements follows.
    Write(Cdn() / "Android_V1.0Updataversion.txt",
          R"({"result":0,"cdnUrl":"http://127.0.0.1:1/resources/Pixolet/","appUrl":"market://x","updateType":)" +
              std::to_string(c.updateType) + "}");
    // The request is a step that needs a component to run on, so a throwaway scene object hosts
    // it.
    auto* host = eng::SceneObject::Create("asker")->AddComponent<eng::Component>();
    auto handle = host->StartStep(AssetUpdateManager::Instance().RequestGameUpdataInfo());
    // The answer must have arrived before HotUpdate(), because the choice between announcing a
    // client and downloading files depends on it.
    ASSERT_TRUE(PumpUntil([&] { return !eng::StepScheduler::Get().IsRunning(handle); }));
    EXPECT_TRUE(Saw("CHECK_HOTSERVER "));
    ASSERT_TRUE(AssetUpdateManager::Instance().assetGameRoot);
    EXPECT_EQ(Env::APPDownloadUrl(), "market://x");
    const int before = cdn_->Hits("mainshell/main/ui.bundle");
    HotUpdate();
    ASSERT_TRUE(PumpUntil([&] { return Saw(c.announced); }));
    // Further frames after the announcement give a wrong second message, a completion or a
    // download the chance to show up.
    Frames(30);
    EXPECT_FALSE(Saw(c.notAnnounced));
    EXPECT_FALSE(Completed());
    EXPECT_EQ(cdn_->Hits("mainshell/main/ui.bundle"), before) << "nothing is downloaded for a new client";
  }
}

// A newer CDN version whose files the store already holds downloads nothing
// and still records the CDN's version, so the next start does not check again.
TEST_F(ContentUpdater, ANewerCdnVersionWithNothingToDownloadIsRecorded) {
  Unpacked();
  Start();
  ASSERT_TRUE(PumpUntil([&] { return Completed(); }));
  messages_.clear();
  // The listed hashes equal the stored ones, so only the version number tells the two packs apart.
  Lay(Cdn(), "mainshell", "1.1.0", builtIn_);  // same files, newer number
  HotUpdate();
  ASSERT_TRUE(PumpUntil([&] { return Ended(); }));
  EXPECT_TRUE(Completed());
  // The start of an update is announced only when there is something to download, yet the run
  // still ends in UPDATE_COMPLETE.
  EXPECT_FALSE(Saw("HOTRES_UPDATE_START mainshell"));
  for (const auto& f : builtIn_) EXPECT_EQ(cdn_->Hits(f.name), 0) << f.name;
  AssetConfigHandle::Clear();
  ASSERT_NE(AssetConfigHandle::GetLocalVersionInfo("mainshell"), nullptr);
  EXPECT_EQ(AssetConfigHandle::GetLocalVersionInfo("mainshell")->version, "1.1.0");
}

}  // namespace
