/*
 * Checks the version and file-list documents that decide whether a content pack is downloaded,
 * kept or removed. AssetConfigHandle holds static copies of them, read from the store folder, the
 * app's content folder and a loopback CDN, and GameRunner and GamePlayManager build on those
 * copies. A test typically writes files, runs a read step through the frame loop and then looks at
 * the copy. It calls Clear, or resets a single copy, when the next answer has to come from the
 * source again.
 */
#include <sys/stat.h>

#include "core/content/ContentPath.h"
#include "core/content/ContentVersion.h"
#include "engine/base/Log.h"
#include "tests/core/ContentFixture.h"

namespace {
namespace fs = std::filesystem;
using Fault = testsupport::LoopbackCdn::Fault;

class ContentDocuments : public ContentTest {
 protected:
  // Runs a document read as a step on its own host and waits for it to end.
  void RunRead(eng::Step step) {
    auto* host = eng::SceneObject::Create("reader")->AddComponent<eng::Component>();
    auto handle = host->StartStep(std::move(step));
    // The wait is bounded, so a step that does not end fails the test and does not hang it. The
    // failure returns from RunRead alone, and the caller's own checks still run.
    ASSERT_TRUE(PumpUntil([&] { return !eng::StepScheduler::Get().IsRunning(handle); }, 900));
  }
};

TEST(ContentVersionTest, OrderAndBadTexts) {
  struct Case {
    const char* a;
    const char* b;
    int order;  // sign of a <=> b
  };
  const Case cases[] = {
      {"1.0", "1.0.0", -1},   {"1.0.0", "1.0", 1},     {"1.0.0", "1.0.0", 0},  {"1.2", "1.1.9", 1},
      {"2.0.0.1", "2.0.0", 1}, {"1.10", "1.9", 1},     {"0.0.0.0", "0.0.1", -1}, {"01.2", "1.2", 0},
  };
  for (const auto& c : cases) {
    auto order = ContentVersion::Parse(c.a) <=> ContentVersion::Parse(c.b);
    int sign = order < 0 ? -1 : (order > 0 ? 1 : 0);
    EXPECT_EQ(sign, c.order) << c.a << " vs " << c.b;
  }
  for (const char* bad : {"", "1", "1.", ".1", "a.b", "1.2.3.4.5", "-1.0", " 1.0", "1.0 ", "1..0", "1.0-beta"}) {
    // A version is two to four runs of digits with single dots between them. Both ways of parsing
    // must agree: TryParse comes back empty where Parse throws.
    EXPECT_FALSE(ContentVersion::TryParse(bad)) << '"' << bad << '"';
    EXPECT_THROW(ContentVersion::Parse(bad), std::invalid_argument) << bad;
  }
  EXPECT_EQ(ContentVersion().ToString(), "0.0.0.0");
  EXPECT_EQ(ContentVersion::Parse("3.4.5").ToString(), "3.4.5");
}

TEST(ContentPathTest, NamesThatLeaveTheFolderAreRefused) {
  struct Case {
    const char* name;
    bool ok;
  };
  // A ".." part is refused even where the path would end inside the folder, as in a/../b. Absolute
  // names, drive letters and backslashes are refused as well. A "." part within a name passes and
  // stays in the result as written.
  const Case cases[] = {
      {"bundles", true},        {"mainshell/a.bundle", true}, {"a/./b", true},     {"..", false},
      {"../x", false},          {"a/../../x", false},         {"a/..", false},     {"/etc/passwd", false},
      {"C:/x", false},          {"c:x", false},               {"a\\..\\x", false}, {"", false},
      {".", false},             {"a/../b", false},
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_EQ(ContentPath::JoinInside("/store/", c.name, out), c.ok) << c.name;
    if (c.ok) {
      EXPECT_EQ(out, std::string("/store/") + c.name);
    }
  }
  std::string out;
  // Here the folder has no slash at its end, so the join has to add one.
  ASSERT_TRUE(ContentPath::JoinInside("/store", "x", out));
  EXPECT_EQ(out, "/store/x");
}

TEST_F(ContentDocuments, WritingAVersionWithoutAStoreFileCreatesExactlyThatEntry) {
  // The text is compared whole, so field order, the false defaults and the compact form all count.
  ASSERT_TRUE(AssetConfigHandle::SetLocalVersion("mainshell", "1.0.0"));
  EXPECT_EQ(Read(Store() / "assetVersion.txt"),
            R"({"assetGameVersions":[{"gameName":"mainshell","version":"1.0.0","isSplit":false,"isPreload":false}]})");
}

TEST_F(ContentDocuments, VersionEntriesAreReplacedKeepingFlagsAndRemovedByAnEmptyVersion) {
  Write(Store() / "assetVersion.txt",
        R"({"assetGameVersions":[{"gameName":"a","version":"1.0","isSplit":true,"isPreload":true},)"
        R"({"gameName":"b","version":"2.0","isSplit":false,"isPreload":false}]})");
  // Entry a exists, so its version changes and both flags stay true. Entry c is new, goes to the
  // end and gets false flags. Entry b is removed, and removing a name that is not listed still
  // reports success.
  ASSERT_TRUE(AssetConfigHandle::SetLocalVersion("a", "1.1"));
  ASSERT_TRUE(AssetConfigHandle::SetLocalVersion("c", "3.0"));
  ASSERT_TRUE(AssetConfigHandle::SetLocalVersion("b", ""));
  ASSERT_TRUE(AssetConfigHandle::SetLocalVersion("missing", ""));
  // Read back from disk, as a new start would.
  AssetConfigHandle::Clear();
  AssetConfigHandle::ReadLocalVersion();
  ASSERT_TRUE(AssetConfigHandle::LocalVersion);
  const auto& entries = *AssetConfigHandle::LocalVersion->assetGameVersions;
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].gameName, "a");
  EXPECT_EQ(entries[0].version, "1.1");
  EXPECT_TRUE(entries[0].isSplit);
  EXPECT_TRUE(entries[0].isPreload);
  EXPECT_EQ(entries[1].gameName, "c");
  EXPECT_FALSE(entries[1].isSplit);
  // Names compare exactly.
  EXPECT_EQ(AssetConfigHandle::GetLocalVersionInfo("A"), nullptr);
  EXPECT_NE(AssetConfigHandle::GetLocalVersionInfo("a"), nullptr);
}

TEST_F(ContentDocuments, AFileListNodeIsReplacedWhole) {
  AssetFileNode first{"mainshell", std::vector<AssetFileInfo>{{"a", "1", 1}, {"b", "2", 2}}};
  AssetFileNode other{"birds", std::vector<AssetFileInfo>{{"x", "9", 9}}};
  AssetFileNode second{"mainshell", std::vector<AssetFileInfo>{{"c", "3", 3}}};
  ASSERT_TRUE(AssetConfigHandle::SetLocalAssetFileList(first));
  ASSERT_TRUE(AssetConfigHandle::SetLocalAssetFileList(other));
  // Takes the place of the first mainshell node without merging: "a" and "b" must be gone, while
  // birds, written in between, must stay.
  ASSERT_TRUE(AssetConfigHandle::SetLocalAssetFileList(second));
  // Drops the cached copy, so that the lists below are read from the file.
  AssetConfigHandle::Clear();
  const AssetFileNode* node = AssetConfigHandle::GetLocalFileList("mainshell");
  ASSERT_NE(node, nullptr);
  ASSERT_EQ(node->assetFiles->size(), 1u);
  EXPECT_EQ((*node->assetFiles)[0].fileName, "c");
  EXPECT_EQ(AssetConfigHandle::GetAssetFileInfo(node, "a"), nullptr);
  EXPECT_NE(AssetConfigHandle::GetLocalFileList("birds"), nullptr);
  EXPECT_EQ(Read(Store() / "assetList.txt").find(' '), std::string::npos);  // compact
}

TEST_F(ContentDocuments, ACorruptStoreDocumentCountsAsMissing) {
  // In turn: JSON cut short, JSON of the wrong shape, an empty file, and bytes that are not UTF-8.
  for (const char* text : {"{\"assetGameVersions\":[{\"gameName\":", "[1,2]", "", "\xff\xfe"}) {
    SCOPED_TRACE(text);
    AssetConfigHandle::Clear();
    Write(Store() / "assetVersion.txt", text);
    eng::LogCapture cap;
    EXPECT_EQ(AssetConfigHandle::GetLocalVersionInfo("mainshell"), nullptr);
    EXPECT_FALSE(AssetConfigHandle::LocalVersion);
    GameRunner runner("mainshell");
    runner.GetVersion();
    // With no readable entry the runner falls back to the default version, which sorts below a
    // version such as 0.0.1 and so leads to a download.
    EXPECT_EQ(runner.GameVersion.ToString(), "0.0.0.0");
  }
  // The next write replaces it with a whole document.
  ASSERT_TRUE(AssetConfigHandle::SetLocalVersion("mainshell", "1.0.0"));
  AssetConfigHandle::Clear();
  ASSERT_NE(AssetConfigHandle::GetLocalVersionInfo("mainshell"), nullptr);
}

TEST_F(ContentDocuments, AStoreDocumentThatIsNotARegularFileCountsAsMissing) {
  const fs::path version = Store() / "assetVersion.txt";
  // Two ways of not being a regular file, each with its own message below: a folder in place of
  // the version document and a pipe in place of the list.
  fs::create_directories(version);
  const fs::path list = Store() / "assetList.txt";
  ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0);  // reading it whole would block for ever
  eng::LogCapture cap;
  EXPECT_EQ(AssetConfigHandle::GetLocalVersionInfo("mainshell"), nullptr);
  EXPECT_EQ(AssetConfigHandle::GetLocalFileList("mainshell"), nullptr);
  EXPECT_TRUE(cap.Contains(version.string() + " is a folder, not a file")) << cap.Text();
  EXPECT_TRUE(cap.Contains(list.string() + " is not a regular file")) << cap.Text();
}

TEST_F(ContentDocuments, AWriteCutBeforeTheRenameLeavesTheOldDocumentReadable) {
  ASSERT_TRUE(AssetConfigHandle::SetLocalVersion("mainshell", "1.0.0"));
  // What a crash between writing the temporary file and renaming it leaves behind.
  Write(Store() / "assetVersion.txt.tmp4242_0", R"({"assetGameVersions":[{"gameName":"mainshell","vers)");
  AssetConfigHandle::Clear();
  // The answer must come from the file under the real name; the cut-off temporary one beside it
  // must not be taken up.
  const AssetGameVersion* entry = AssetConfigHandle::GetLocalVersionInfo("mainshell");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->version, "1.0.0");
  // A completed write leaves no temporary file of its own.
  ASSERT_TRUE(AssetConfigHandle::SetLocalVersion("mainshell", "1.0.1"));
  int temps = 0;
  for (const auto& e : fs::directory_iterator(Store())) {
    std::string name = e.path().filename().string();
    // The planted file is left out of the count, so this test does not settle whether a later
    // write clears it away.
    if (name.rfind("assetVersion.txt.tmp", 0) == 0 && name != "assetVersion.txt.tmp4242_0") ++temps;
  }
  EXPECT_EQ(temps, 0);
}

TEST_F(ContentDocuments, RuntimeVersionPrefersTheStoreEntry) {
  Write(Content() / "assetVersion.txt", VersionDoc("mainshell", "2.0.0"));
  // This document is read by a step that needs frames to run, so it has to end before the lookups
  // below.
  RunRead(AssetConfigHandle::ReadAPPVersion(nullptr));
  ASSERT_NE(AssetConfigHandle::GetAPPVersionInfo("mainshell"), nullptr);
  EXPECT_EQ(AssetConfigHandle::GetRuntimeVersionInfo("mainshell")->version, "2.0.0");
  ASSERT_TRUE(AssetConfigHandle::SetLocalVersion("mainshell", "1.0.0"));
  // The store's 1.0.0 wins over the app's 2.0.0: where the entry comes from decides, not which
  // version is higher.
  EXPECT_EQ(AssetConfigHandle::GetRuntimeVersionInfo("mainshell")->version, "1.0.0");
}

TEST_F(ContentDocuments, CdnReadsCacheSuccessAndRetryAfterFailure) {
  Write(Cdn() / "assetVersion.txt", VersionDoc("mainshell", "1.1.0"));
  struct Case {
    const char* name;
    Fault fault;
  };
  const Case failures[] = {{"404", Fault::NotFound},         {"500", Fault::ServerError},
                           {"bad json", Fault::BadJson},       {"cut short", Fault::CutShort},
                           {"oversized", Fault::Oversized},    {"oversized, length given", Fault::OversizedDeclared}};
  int hits = 0;
  for (const auto& c : failures) {
    SCOPED_TRACE(c.name);
    // The fault is set for one request, so the read after the loop gets the real document.
    cdn_->SetFault("assetVersion.txt", c.fault, 1);
    bool called = false;
    RunRead(AssetConfigHandle::ReadRemoteVersion([&] { called = true; }));
    EXPECT_FALSE(called);
    EXPECT_FALSE(AssetConfigHandle::RemoteVersion);
    // One more request for each read: a failure is neither retried within the read nor remembered,
    // so the next read asks the CDN again.
    EXPECT_EQ(cdn_->Hits("assetVersion.txt"), ++hits);
  }
  bool called = false;
  RunRead(AssetConfigHandle::ReadRemoteVersion([&] { called = true; }));
  EXPECT_TRUE(called);
  ASSERT_NE(AssetConfigHandle::GetRemoteVersion("mainshell"), nullptr);
  EXPECT_EQ(cdn_->Hits("assetVersion.txt"), ++hits);
  // A loaded copy answers at once, without a request.
  called = false;
  RunRead(AssetConfigHandle::ReadRemoteVersion([&] { called = true; }));
  EXPECT_TRUE(called);
  EXPECT_EQ(cdn_->Hits("assetVersion.txt"), hits);
}

TEST_F(ContentDocuments, AStalledCdnReadTimesOutAfterTenSeconds) {
  cdn_->SetFault("assetList.txt", Fault::Stall);
  // Started by hand and not through RunRead, because the test has to look at the step while it is
  // still waiting.
  auto* host = eng::SceneObject::Create("reader")->AddComponent<eng::Component>();
  bool called = false;
  auto handle = host->StartStep(AssetConfigHandle::ReadRemoteFileList([&] { called = true; }));
  Frames(590);  // under ten seconds of fake time
  EXPECT_TRUE(eng::StepScheduler::Get().IsRunning(handle));
  // 610 frames in all are 10.17 s, past the limit, where 590 were 9.83 s.
  Frames(20);
  EXPECT_FALSE(eng::StepScheduler::Get().IsRunning(handle));
  EXPECT_FALSE(called);
  EXPECT_FALSE(AssetConfigHandle::RemoteFileRoot);
}

TEST_F(ContentDocuments, NeedDownloadComparesVersionsThenFilesOnce) {
  const std::vector<PackFile> files = {{"mainshell/a.bundle", "AAAA", ""}, {"mainshell/b.bundle", "BBBB", ""}};
  Write(Cdn() / "assetList.txt", FileList("mainshell", files));
  RunRead(AssetConfigHandle::ReadRemoteFileList(nullptr));
  // Puts each listed file in the store with its listed bytes, so that the versions alone decide in
  // the table below.
  for (const auto& f : files) Write(Store() / f.name, f.bytes);

  struct Case {
    const char* store;
    const char* cdn;
    bool want;
  };
  const Case cases[] = {{"1.0.0", "1.1.0", true}, {"1.1.0", "1.0.0", false}, {"1.0", "1.0.0", true},
                        {"1.0.0", "bad", false},  {"bad", "0.0.1", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.store) + " / " + c.cdn);
    // A loaded CDN copy answers without a request, so if it stayed, this row would be judged by
    // the version of the row before.
    AssetConfigHandle::RemoteVersion.reset();
    AssetConfigHandle::LocalVersion.reset();
    fs::remove(Store() / "assetVersion.txt");
    ASSERT_TRUE(AssetConfigHandle::SetLocalVersion("mainshell", c.store));
    Write(Cdn() / "assetVersion.txt", VersionDoc("mainshell", c.cdn));
    RunRead(AssetConfigHandle::ReadRemoteVersion(nullptr));
    GameRunner runner("mainshell");
    EXPECT_EQ(runner.NeedDownload(), c.want);
  }

  // Equal versions: the files decide, once per runner.
  AssetConfigHandle::RemoteVersion.reset();
  ASSERT_TRUE(AssetConfigHandle::SetLocalVersion("mainshell", "1.0.0"));
  Write(Cdn() / "assetVersion.txt", VersionDoc("mainshell", "1.0.0"));
  RunRead(AssetConfigHandle::ReadRemoteVersion(nullptr));
  GameRunner same("mainshell");
  EXPECT_FALSE(same.NeedDownload());
  fs::remove(Store() / "mainshell/b.bundle");
  // A new runner is needed, since the first has already used up its one file check.
  GameRunner missing("mainshell");
  EXPECT_TRUE(missing.NeedDownload());
  // The file is still missing, but this runner has checked once and now answers false, so a caller
  // has to act on the first answer.
  EXPECT_FALSE(missing.NeedDownload());
  EXPECT_TRUE(missing.HasCheckedFiles());
  // Unknown pack on the CDN: nothing to download.
  EXPECT_FALSE(GameRunner("Mainshell").NeedDownload());
}

TEST_F(ContentDocuments, UnloadDeletesOnlyThePacksOwnFolder) {
  Write(Store() / "birds/x.bundle", "x");
  Write(Store() / "keep.txt", "keep");
  ASSERT_TRUE(AssetConfigHandle::SetLocalVersion("birds", "1.0"));
  // Joined to the store path, names like these lead to the store itself, to its parent or to a
  // folder elsewhere, so a delete that accepted one would take far more than a pack. The files
  // checked below must survive each of them.
  for (const char* bad : {"", ".", "..", "../", "birds/..", "/tmp"}) {
    eng::LogCapture cap;
    GameRunner(bad).UnLoad();
    EXPECT_TRUE(fs::exists(Store() / "keep.txt")) << bad;
    EXPECT_TRUE(fs::exists(Store() / "birds/x.bundle")) << bad;
  }
  GamePlayManager::AddGameRunner("birds");
  // Removal covers three things, checked below: the folder, the version entry in the store, and
  // the registration.
  GamePlayManager::RemoveGame("birds");
  EXPECT_FALSE(fs::exists(Store() / "birds"));
  EXPECT_TRUE(fs::exists(Store() / "keep.txt"));
  EXPECT_EQ(AssetConfigHandle::GetLocalVersionInfo("birds"), nullptr);
  EXPECT_FALSE(GamePlayManager::ExsitsGame("birds"));
  // An empty name would lead to the store folder, which does exist, so it has to be refused as a
  // name.
  EXPECT_FALSE(GamePlayManager::ExsitsGame(""));
}

TEST_F(ContentDocuments, RegistryFindsStoreFolders) {
  Write(Store() / "birds/x.bundle", "x");
  // Nothing has been registered or given a version here: a folder in the store is enough for the
  // name to count as a game.
  EXPECT_TRUE(GamePlayManager::ExsitsGame("birds"));
  EXPECT_NE(GamePlayManager::GetGameRunner("birds"), nullptr);
  EXPECT_FALSE(GamePlayManager::ExsitsGame("fish"));
  // The folder outlives the cleared registry, and loading again has to bring the runner back from
  // it.
  GamePlayManager::ClearAllGame();
  GamePlayManager::LoadGameRunner();
  EXPECT_NE(GamePlayManager::GetGameRunner("birds"), nullptr);
}

}  // namespace
