// The pictures' own bundles: fetched from the loopback CDN, checked against the
// CDN file list, installed and loaded; and every way a download can go wrong.
#include <set>

#include "core/analytics/EventLogger.h"
#include "core/bundles/Assets.h"
#include "core/config/EventsDefine.h"
#include "core/content/AssetModel.h"
#include "core/resources/ResourcesManager.h"
#include "core/resources/SourceManager.h"
#include "core/util/FileUtil.h"
#include "engine/assets/BundleFile.h"
#include "engine/assets/BundleManifest.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Log.h"
#include "tests/core/ContentFixture.h"

namespace {
namespace fs = std::filesystem;
using Fault = testsupport::LoopbackCdn::Fault;

// All four overloads end in one list, so names keep the order they were reported in; texts,
// parameters and the int are dropped.
struct EventNames : IEventLogger {
  std::vector<std::string> names;
  void LogEvent(const std::string& e, const EventText&, const EventText&) override { names.push_back(e); }
  void LogEvent(const std::string& e, const EventParams*) override { names.push_back(e); }
  void calEvent(const std::string& e, const EventText&, const EventText&, int) override { names.push_back(e); }
  void calEvent(const std::string& e, const EventParams*, int) override { names.push_back(e); }
};

// The tests offer a picture on the CDN, start an AssetModel, pump frames until Ended(), then
// compare messages, event names, the store and the CDN's hits. A test that downloads twice has to
// empty states_ in between.
class PictureBundleTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    Assets::Reset();
    SourceManager::ResetForTests();
    events_ = std::make_shared<EventNames>();
    EventLogger::Instance().AddEventLogger(events_);
    eng::MessageBus::Get().Subscribe<UpdateInfo>(
        EventsDefine::UpdateDownloadState, [this](UpdateInfo info) { states_.push_back(info); }, this);
  }
  void TearDown() override {
    Assets::Reset();
    ContentTest::TearDown();
  }

  // A picture bundle holding one text asset "<id>.txt".
  static std::string BundleBytes(const std::string& id, const std::string& text) {
    eng::BundleWriter writer;
    writer.Add(id + ".txt", eng::AssetKind::Text, text);
    auto bytes = writer.Build();
    return std::string(bytes.begin(), bytes.end());
  }

  struct Offer {
    std::string version;
    std::string bytes;
    std::string listedMd5;  // empty: the bytes' own
  };
  // The CDN's documents list every offered picture; its bundle file is served as given.
  void OfferOnCdn(const std::string& id, Offer offer) {
    // Offers add up: a new id joins the earlier ones, a known id is replaced, and both documents
    // are rebuilt from the whole map. Offering cat0112 at 1.0.0 and then 1.1.0 leaves one entry,
    // at 1.1.0.
    offers_[id] = std::move(offer);
    std::string versions, nodes;
    for (const auto& [name, o] : offers_) {
      if (!versions.empty()) versions += ",";
      versions += "{\"gameName\":\"" + name + "\",\"version\":\"" + o.version + "\"}";
      if (!nodes.empty()) nodes += ",";
      // The size is that of the real bytes even when the MD5 is overridden, so the MD5 alone
      // disagrees with the file.
      nodes += "{\"gameName\":\"" + name + "\",\"assetFiles\":[{\"fileName\":\"" + name + ".bundle\",\"md5\":\"" +
               (o.listedMd5.empty() ? UtilSet::MD5String(o.bytes) : o.listedMd5) +
               "\",\"size\":" + std::to_string(o.bytes.size()) + "}]}";
      // A name such as ../escaped is listed but gets no file, since its path would lead out of the
      // CDN folder.
      if (name.find("..") == std::string::npos) Write(Cdn() / (name + ".bundle"), o.bytes);
    }
    Write(Cdn() / "assetVersion.txt", "{\"assetGameVersions\":[" + versions + "]}");
    Write(Cdn() / "assetList.txt", "{\"assetNodes\":[" + nodes + "]}");
    // Documents read earlier are kept in these two; dropping them forces a new read of what was
    // just written.
    AssetConfigHandle::RemoteVersion.reset();
    AssetConfigHandle::RemoteFileRoot.reset();
  }

  // Frames until done(); settleSeconds of real time lets transfers land between
  // frames (0 for a stalled server, whose request only the time-out ends).
  static bool Pump(const std::function<bool()>& done, int maxFrames = 900, double settleSeconds = 3) {
    // done is asked before each frame and once after the last, so a condition already met runs no
    // frame and one met by the final frame still counts.
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      if (settleSeconds > 0) eng::HttpTransport::Get().WaitIdle(settleSeconds);
      eng::Runtime::Get().RunFrame();
    }
    return done();
  }
  // Any state but WORKING in the newest message counts as the end, success or not. An old end left
  // in states_ satisfies it at once.
  bool Ended() const { return !states_.empty() && states_.back().state != UpdateInfo::WORKING; }

  // A good copy of id at version, installed as a finished download leaves it.
  void Installed(const std::string& id, const std::string& version, const std::string& bytes) {
    // A real download is used, so the bundle, its version and its list entry agree as the updater
    // leaves them. The id must be absent or older in the store, or NeedDownload() fails.
    OfferOnCdn(id, {version, bytes, ""});
    AssetModel model(GAME_TYPE::FREE, id);
    ASSERT_TRUE(model.NeedDownload());
    model.StartUpdate();
    ASSERT_TRUE(Pump([&] { return Ended(); }));
    ASSERT_EQ(states_.back().state, UpdateInfo::SUCCESS);
    states_.clear();
    events_->names.clear();
  }

  // The store's files other than the settings database and the test's own folders.
  std::set<std::string> StoreFiles() const {
    // Looks at the top level alone, and at names, not contents. rfind with position 0 is a
    // starts-with check, so settings.db and names that continue it are left out.
    std::set<std::string> files;
    for (const auto& e : fs::directory_iterator(Store())) {
      const std::string name = e.path().filename().string();
      if (e.is_regular_file() && name.rfind("settings.db", 0) != 0) files.insert(name);
    }
    return files;
  }

  // The loader over a store that also holds the platform and asset-map bundles.
  void StartLoader() {
    // To be called after the picture is installed. The platform manifest is empty and the asset
    // map names one bundle without assets, so a picture loads afterwards with no entry in either.
    eng::BundleManifest manifest;
    eng::BundleWriter platform;
    platform.Add(eng::BundleManifest::kObjectName, eng::AssetKind::Manifest, manifest.ToJson());
    ASSERT_TRUE(platform.WriteFile((Store() / "bundles").string()));
    eng::BundleWriter map;
    map.Add("Manifest.txt", eng::AssetKind::Text, "mainshell/main.bundle:\n");
    ASSERT_TRUE(map.WriteFile((Store() / "mainshell/manifest.bundle").string()));
    SourceManager::Instance().InitSourceManager();
  }

  std::map<std::string, Offer> offers_;
  std::vector<UpdateInfo> states_;
  std::shared_ptr<EventNames> events_;
};

TEST_F(PictureBundleTest, ABundleIsFetchedVerifiedInstalledAndLoaded) {
  const std::string bytes = BundleBytes("cat0112", "meow");
  OfferOnCdn("cat0112", {"1.0.0", bytes, ""});
  AssetModel model(GAME_TYPE::FREE, "cat0112");
  EXPECT_TRUE(model.NeedDownload());
  // status tells why a download is due, GetStatus() just that it waits: a missing file and an
  // outdated one both give WaitUpdate.
  EXPECT_EQ(model.status, AssetUpdateStatus::NotExsited);
  EXPECT_EQ(model.GetStatus(), AssetUIStatus::WaitUpdate);

  model.StartUpdate();
  EXPECT_EQ(model.GetStatus(), AssetUIStatus::Updating);
  model.StartUpdate();  // a running download is not started again
  ASSERT_TRUE(Pump([&] { return Ended(); }));

  // Progress while working, never backwards, then success at 1.
  ASSERT_GE(states_.size(), 2u);
  // The last message is left out: with three messages, indices 0 and 1 must be WORKING, so the end
  // is reported once. Adding to i avoids subtracting from an unsigned size.
  for (size_t i = 0; i + 1 < states_.size(); ++i) {
    EXPECT_EQ(states_[i].state, UpdateInfo::WORKING) << i;
    EXPECT_EQ(states_[i].gameName, "cat0112");
    EXPECT_GE(states_[i].progress, 0.0f);
    EXPECT_LE(states_[i].progress, 1.0f);
    if (i > 0) {
      EXPECT_GE(states_[i].progress, states_[i - 1].progress);
    }
  }
  EXPECT_EQ(states_.back().state, UpdateInfo::SUCCESS);
  EXPECT_FLOAT_EQ(states_.back().progress, 1.0f);
  EXPECT_EQ(cdn_->Hits("cat0112.bundle"), 1);
  EXPECT_TRUE(events_->names.empty());

  EXPECT_EQ(Read(Store() / "cat0112.bundle"), bytes);
  // The documents in memory are dropped so that version and file list have to be read back from
  // the store, which proves they were written.
  AssetConfigHandle::LocalVersion.reset();
  AssetConfigHandle::LocalFileRoot.reset();
  ASSERT_NE(AssetConfigHandle::GetLocalVersionInfo("cat0112"), nullptr);
  EXPECT_EQ(AssetConfigHandle::GetLocalVersionInfo("cat0112")->version, "1.0.0");
  ASSERT_NE(AssetConfigHandle::GetLocalFileList("cat0112"), nullptr);
  EXPECT_EQ(model.GetStatus(), AssetUIStatus::Updated);
  EXPECT_EQ(model.status, AssetUpdateStatus::Updated);
  model.StartUpdate();  // up to date: nothing fetched
  // A few frames give an unwanted request the chance to reach the CDN before hits are counted.
  Frames(3);
  EXPECT_EQ(cdn_->Hits("cat0112.bundle"), 1);

  StartLoader();
  auto text = ResourcesManager::Load<eng::TextAsset>("Gameplay/cat0112/cat0112.txt");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text, "meow");
}

TEST_F(PictureBundleTest, ANewerCdnVersionReplacesTheStoredBundle) {
  Installed("cat0112", "1.0.0", BundleBytes("cat0112", "old"));
  const std::string newer = BundleBytes("cat0112", "new");
  OfferOnCdn("cat0112", {"1.1.0", newer, ""});
  AssetModel model(GAME_TYPE::AD, "cat0112");
  // Until the new CDN version document is read, the stored bundle counts as current.
  EXPECT_EQ(model.GetStatus(), AssetUIStatus::Updated);
  // The read is a step sequence that needs a component to run on. It fetches the version document;
  // the file list was dropped by OfferOnCdn(), so the update has to read that itself.
  auto* host = eng::SceneObject::Create("reader")->AddComponent<eng::Component>();
  host->StartStep(AssetConfigHandle::ReadRemoteVersion(nullptr));
  ASSERT_TRUE(Pump([] { return AssetConfigHandle::RemoteVersion.has_value(); }));
  EXPECT_EQ(SimpleAssetUpdater::GetAssetStatus("cat0112"), AssetUpdateStatus::NeedUpdate);
  EXPECT_EQ(model.GetStatus(), AssetUIStatus::WaitUpdate);
  model.StartUpdate();
  ASSERT_TRUE(Pump([&] { return Ended(); }));
  EXPECT_EQ(states_.back().state, UpdateInfo::SUCCESS);
  EXPECT_EQ(Read(Store() / "cat0112.bundle"), newer);
  EXPECT_EQ(AssetConfigHandle::GetLocalVersionInfo("cat0112")->version, "1.1.0");
  EXPECT_EQ(model.GetStatus(), AssetUIStatus::Updated);
}

TEST_F(PictureBundleTest, StatusFollowsTheStoreFileAndBothVersions) {
  struct Case {
    const char* name;
    bool file;
    const char* store;  // nullptr: no entry
    const char* cdn;
    bool needUpdate;
    AssetUpdateStatus status;
  };
  // The file is checked before the versions: without it, 1.0.0 against 1.0.0 still needs a
  // download. With it, a missing entry on either side means current, 1.0.1 replaces 1.0.0, and
  // 1.1.0 does not replace 1.2.0. An unreadable version leads to an update on the store's side and
  // to none on the CDN's.
  const Case cases[] = {
      {"no file", false, "1.0.0", "1.0.0", true, AssetUpdateStatus::NotExsited},
      {"no store entry", true, nullptr, "1.1.0", false, AssetUpdateStatus::Updated},
      {"no CDN entry", true, "1.0.0", nullptr, false, AssetUpdateStatus::Updated},
      {"CDN newer", true, "1.0.0", "1.0.1", true, AssetUpdateStatus::NeedUpdate},
      {"same", true, "1.1.0", "1.1.0", false, AssetUpdateStatus::Updated},
      {"store newer", true, "1.2.0", "1.1.0", false, AssetUpdateStatus::Updated},
      {"store version unreadable", true, "one", "1.1.0", true, AssetUpdateStatus::NeedUpdate},
      {"CDN version unreadable", true, "1.0.0", "two", false, AssetUpdateStatus::Updated},
  };
  // emplace() leaves a list that is present but empty, so nullptr stands for a document that was
  // read and lacks the picture.
  auto doc = [](const char* version) {
    AssetGameVersions d;
    d.assetGameVersions.emplace();
    if (version) d.assetGameVersions->push_back({"dog0201", version, false, false});
    return d;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removed first, or the file of the case before would remain. The text written is no real
    // bundle: existence decides here, not content.
    fs::remove(Store() / "dog0201.bundle");
    if (c.file) Write(Store() / "dog0201.bundle", "bundle");
    AssetConfigHandle::LocalVersion = doc(c.store);
    AssetConfigHandle::RemoteVersion = doc(c.cdn);
    EXPECT_EQ(SimpleAssetUpdater::NeedUpdate("dog0201"), c.needUpdate);
    EXPECT_EQ(SimpleAssetUpdater::GetAssetStatus("dog0201"), c.status);
  }
}

TEST_F(PictureBundleTest, FailedDownloadsEndFailedAndInstallNothing) {
  struct Case {
    const char* name;
    Fault fault;
    bool badMd5;
    double settle;
    const char* logLine;
  };
  // Three cases break the transfer and share a log line. The bad MD5 has Fault::None: its body
  // arrives whole and is refused by the comparison. The stall uses settle 0, as waiting for an
  // idle transport would just hold up the frames.
  const Case cases[] = {
      {"not found", Fault::NotFound, false, 3, "request download fail"},
      {"stalled server, ends by its time-out", Fault::Stall, false, 0, "request download fail"},
      {"bad MD5", Fault::None, true, 3, "does not match its list entry"},
      {"body cut short", Fault::CutShort, false, 3, "request download fail"},
  };
  const std::string good = BundleBytes("cat0112", "good");
  Installed("cat0112", "1.0.0", good);
  const auto filesBefore = StoreFiles();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    states_.clear();
    events_->names.clear();
    cdn_->ClearFaults();
    OfferOnCdn("cat0112", {"1.1.0", BundleBytes("cat0112", "newer"), c.badMd5 ? std::string(32, '0') : ""});
    if (c.fault != Fault::None) cdn_->SetFault("cat0112.bundle", c.fault);
    // The documents first, so that only the bundle itself can fail.
    auto* host = eng::SceneObject::Create("reader")->AddComponent<eng::Component>();
    host->StartStep(AssetConfigHandle::ReadRemoteFileList(nullptr));
    host->StartStep(AssetConfigHandle::ReadRemoteVersion(nullptr));
    ASSERT_TRUE(Pump([] { return AssetConfigHandle::RemoteVersion && AssetConfigHandle::RemoteFileRoot; }));
    // Capturing starts once the documents are in, so the log line has to come from the bundle's
    // download.
    eng::LogCapture cap;
    AssetModel model(GAME_TYPE::FREE, "cat0112");
    ASSERT_EQ(model.GetStatus(), AssetUIStatus::WaitUpdate);
    model.StartUpdate();
    ASSERT_TRUE(Pump([&] { return Ended(); }, 900, c.settle));
    EXPECT_EQ(states_.back().state, UpdateInfo::FAILED);
    // The equality asks for exactly one event per failed download.
    EXPECT_EQ(events_->names, (std::vector<std::string>{"DownloadVedadFailure"}));
    EXPECT_TRUE(cap.Contains(c.logLine));
    // The good copy and its records stay; no half file is left beside them.
    EXPECT_EQ(Read(Store() / "cat0112.bundle"), good);
    EXPECT_EQ(AssetConfigHandle::GetLocalVersionInfo("cat0112")->version, "1.0.0");
    EXPECT_EQ(StoreFiles(), filesBefore);
    EXPECT_EQ(model.GetStatus(), AssetUIStatus::WaitUpdate);
    // Lets go of a request the stalled server still holds before the next case begins.
    cdn_->ReleaseStalls();
  }
}

TEST_F(PictureBundleTest, MissingDocumentsEntriesOrUnsafeNamesFetchNothing) {
  struct Case {
    const char* name;
    std::string picture;
    bool offered;
    bool documents;
    const char* logLine;
  };
  // The second case lists cat0112 and asks for owl0505, so the list is readable and just lacks the
  // entry. The third name is listed, so its refusal comes from the name itself.
  const Case cases[] = {
      {"no CDN documents", "cat0112", false, false, "the CDN documents could not be read"},
      {"not in the CDN file list", "owl0505", false, true, "缺失文件owl0505"},
      {"a name that leaves the store", "../escaped", true, true, "refused"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    states_.clear();
    // Offers, CDN files and documents in memory are all emptied, because each could supply an
    // entry from the case before. The first case does not call OfferOnCdn() to reset them.
    offers_.clear();
    fs::remove(Cdn() / "assetVersion.txt");
    fs::remove(Cdn() / "assetList.txt");
    AssetConfigHandle::RemoteVersion.reset();
    AssetConfigHandle::RemoteFileRoot.reset();
    if (c.documents) OfferOnCdn(c.offered ? c.picture : "cat0112", {"1.0.0", BundleBytes("x", "x"), ""});
    const int before = cdn_->TotalHits();
    eng::LogCapture cap;
    AssetModel model(GAME_TYPE::FREE, c.picture);
    EXPECT_EQ(model.GetStatus(), AssetUIStatus::WaitUpdate);
    model.StartUpdate();
    ASSERT_TRUE(Pump([&] { return Ended(); }));
    EXPECT_EQ(states_.back().state, UpdateInfo::FAILED);
    EXPECT_TRUE(cap.Contains(c.logLine));
    // Only the documents were asked for.
    EXPECT_LE(cdn_->TotalHits() - before, 2);
    EXPECT_FALSE(fs::exists(Store() / (c.picture + ".bundle")));
    EXPECT_FALSE(fs::exists(dir_.parent_path() / "escaped.bundle"));
  }
}

// The build's local CDN folder: every catalogue picture has a bundle that the
// updater fetches, verifies and the loader opens.
TEST_F(PictureBundleTest, TheBuiltLocalCdnServesLoadablePictureBundles) {
  const fs::path built = fs::path(PIXOLET_BINARY_DIR) / "cdn";
  if (!fs::exists(built / "assetList.txt")) GTEST_SKIP() << "picture bundles not built";
  // The fixture's CDN gives way to one with two roots, for the catalogue and the built bundles.
  // The new server has its own base URL, so the content address is set again before the model
  // asks.
  cdn_->Stop();
  const fs::path source = fs::path(PIXOLET_SOURCE_DIR) / "content" / "cdn";
  cdn_ = std::make_unique<testsupport::LoopbackCdn>(std::vector<std::string>{source.string(), built.string()});
  ASSERT_TRUE(cdn_->Start());
  Env::SetContentCdnBase(cdn_->BaseUrl());
  AssetModel model(GAME_TYPE::FREE, "cat0112");
  model.StartUpdate();
  ASSERT_TRUE(Pump([&] { return Ended(); }));
  ASSERT_EQ(states_.back().state, UpdateInfo::SUCCESS);
  StartLoader();
  auto texture = ResourcesManager::Load("Gameplay/cat0112/cat0112.png", eng::AssetKind::Texture);
  EXPECT_TRUE(texture);
  // The catalogue is still served from the source folder beside the bundles.
  auto catalogue = FileUtil::DownloadSync(cdn_->BaseUrl() + "GameAssets_V4.json");
  ASSERT_TRUE(catalogue);
  EXPECT_EQ(catalogue->ResponseCode(), 200);
}

}  // namespace
