/*
 * Gives each test a private folder that is the store itself, with the built-in content and the
 * folder served over loopback as subfolders of it. Set-up starts the server, points the
 * environment at it, clears state kept in statics and then subscribes the recorder. A test lays
 * pack documents and files into a folder, triggers the updater, runs frames through PumpUntil and
 * then inspects messages_, the files and the server's hit counts. ForgetRun between two starts
 * imitates a new process over the same store.
 */
#pragma once
// Content packs under test: a built-in folder, a store, a loopback CDN serving
// its own folder, and a recorder of the updater's messages.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/config/AssetHotDefine.h"
#include "core/content/AssetConfigHandle.h"
#include "core/content/AssetUpdateManager.h"
#include "core/content/GamePlayManager.h"
#include "core/util/UtilSet.h"
#include "engine/base/MainThread.h"
#include "engine/net/HttpTransport.h"
#include "engine/net/WebRequest.h"
#include "tests/core/CoreFixture.h"
#include "tools/testsupport/LoopbackCdn.h"

class ContentTest : public CoreTest {
 protected:
  // The base set-up comes first because it creates dir_, on which Content() and Cdn() depend. The
  // server must be running before its base URL is taken, and recording starts last so messages_
  // holds only what is sent after the state was cleared.
  void SetUp() override {
    CoreTest::SetUp();
    eng::WebRequest::SetContentRoot(Content().string());
    std::filesystem::create_directories(Cdn());
    cdn_ = std::make_unique<testsupport::LoopbackCdn>(Cdn().string());
    ASSERT_TRUE(cdn_->Start());
    Env::SetContentCdnBase(cdn_->BaseUrl());
    ForgetRun();
    Record();
  }
  // The recorder's callbacks capture this, so they are removed first. The base tear-down deletes
  // dir_ and therefore comes last, after the server and the requests that use those folders have
  // ended.
  void TearDown() override {
    eng::MessageBus::Get().UnsubscribeOwner(this);
    if (auto* m = AssetUpdateManager::Existing()) m->Clear();
    cdn_->ReleaseStalls();
    cdn_->Stop();
    // Lets live requests finish and runs what they queued for the main thread. The 30 rounds of up
    // to 3 seconds bound the wait at about 90 seconds.
    for (int i = 0; i < 30 && eng::WebRequest::LiveCount() > 0; ++i) {
      eng::HttpTransport::Get().WaitIdle(3);
      eng::MainThread::Drain();
    }
    eng::WebRequest::SetContentRoot("");
    Env::SetContentCdnBase(Env::kDefaultContentCdnBase);
    ForgetRun();
    CoreTest::TearDown();
  }

  // What a new start forgets: cached documents, registered packs and updaters.
  static void ForgetRun() {
    AssetConfigHandle::Clear();
    GamePlayManager::ClearAllGame();
    if (auto* m = AssetUpdateManager::Existing()) m->Clear();
  }

  // Both folders lie inside the store, so code that walks the store has to skip them.
  std::filesystem::path Content() const { return dir_ / "content"; }
  std::filesystem::path Store() const { return dir_; }
  std::filesystem::path Cdn() const { return dir_ / "cdn"; }

  // Replaces an existing file's bytes in place, which keeps its inode.
  static void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // A missing file reads as an empty string, so callers can't tell it from an empty one.
  static std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Comparing inodes before and after a run shows whether a file was replaced, even by equal
  // bytes. A failed stat gives 0, so two missing files compare equal.
  static ino_t Inode(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
  }

  struct PackFile {
    std::string name;
    std::string bytes;
    std::string md5;  // empty: the bytes' own
  };
  // Names and hashes are pasted in without JSON escaping, so they must not need any. The size is
  // that of the bytes even when md5 is overridden: {"bundles", "MANIFEST", ""} is listed with size
  // 8.
  static std::string FileList(const std::string& pack, const std::vector<PackFile>& files) {
    std::string list = "{\"assetNodes\":[{\"gameName\":\"" + pack + "\",\"assetFiles\":[";
    for (size_t i = 0; i < files.size(); ++i) {
      const auto& f = files[i];
      if (i) list += ",";
      list += "{\"fileName\":\"" + f.name + "\",\"md5\":\"" + (f.md5.empty() ? UtilSet::MD5String(f.bytes) : f.md5) +
              "\",\"size\":" + std::to_string(f.bytes.size()) + "}";
    }
    return list + "]}]}";
  }
  static std::string VersionDoc(const std::string& pack, const std::string& version, bool split = false) {
    return "{\"assetGameVersions\":[{\"gameName\":\"" + pack + "\",\"version\":\"" + version +
           "\",\"isSplit\":" + (split ? "true" : "false") + ",\"isPreload\":false}]}";
  }
  // A built-in folder (or CDN folder) holding the pack's documents and files.
  static void Lay(const std::filesystem::path& folder, const std::string& pack, const std::string& version,
                  const std::vector<PackFile>& files, bool split = false) {
    // Files from an earlier call stay in the folder; only the two documents and the listed files
    // are overwritten.
    Write(folder / "assetVersion.txt", VersionDoc(pack, version, split));
    Write(folder / "assetList.txt", FileList(pack, files));
    for (const auto& f : files) {
      // A name that would leave the folder stays in the list but is not written, so a test can
      // offer it without touching outside files. Names must not be empty, because front() is
      // called on them.
      if (f.name.find("..") == std::string::npos && f.name.front() != '/') Write(folder / f.name, f.bytes);
    }
  }

  // The messages of the updater, as "NAME" or "NAME args".
  void Record() {
    auto& bus = eng::MessageBus::Get();
    // The subscriptions are grouped by the argument types of the message: one string, none, two
    // ints or a progress record.
    for (const char* name : {AssetHotDefine::UPDATE_MESSAGE, AssetHotDefine::UNPACK_COMPLETE,
                             AssetHotDefine::UPDATE_COMPLETE, AssetHotDefine::CHECK_APPVERSION,
                             AssetHotDefine::CHECK_HOTSERVER, AssetHotDefine::HOTRES_UPDATE_START}) {
      std::string n = name;
      // The space is added even for an empty argument, so such a message is recorded as
      // "CHECK_HOTSERVER " with a trailing space.
      bus.Subscribe<std::string>(name, [this, n](std::string a) { messages_.push_back(n + " " + a); }, this);
    }
    for (const char* name : {AssetHotDefine::UPDATE_FAIL, AssetHotDefine::CHECK_HOTSEVEREND,
                             AssetHotDefine::DOWNLOAD_NEWCLIENT, AssetHotDefine::OPTIONAL_NEWCLINET}) {
      std::string n = name;
      bus.Subscribe<>(name, [this, n] { messages_.push_back(n); }, this);
    }
    bus.Subscribe<int, int>(
        AssetHotDefine::UPDATE_EXTRACT,
        [this](int a, int b) { messages_.push_back("UPDATE_EXTRACT " + std::to_string(a) + "/" + std::to_string(b)); },
        this);
    bus.Subscribe<AssetUpdaterDownloadInfo>(
        AssetHotDefine::UPDATE_PROGRESS,
        [this](AssetUpdaterDownloadInfo info) {
          // Kept for every report, so a test can read the last progress value although most
          // reports leave no message.
          lastProgress_ = info;
          // Per-frame progress of a download is noise here; the end of it is not.
          if (info.total == 1 && info.downloaded == 1) messages_.push_back("UPDATE_PROGRESS done");
        },
        this);
  }
  // Matches the whole recorded text, arguments included, anywhere since messages_ was last
  // cleared.
  bool Saw(const std::string& message) const {
    return std::find(messages_.begin(), messages_.end(), message) != messages_.end();
  }

  // Frames until done(); real transfers settle between frames.
  // Gives up after maxWallSeconds of real time, however many frames are left.
  static bool PumpUntil(const std::function<bool()>& done, int maxFrames = 900, double maxWallSeconds = 60.0) {
    // Real time is needed here because the tests run on a fake engine clock.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxWallSeconds);
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      const double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
      if (left <= 0.0) break;
      eng::HttpTransport::Get().WaitIdle(std::min(3.0, left));
      eng::Runtime::Get().RunFrame();
    }
    // The last frame may have fulfilled the condition, so it is tested once more after the loop.
    return done();
  }

  bool Completed() const { return Saw("UPDATE_COMPLETE mainshell"); }
  // Waiting for either outcome lets a failed run stop at once instead of using up the frame limit.
  bool Ended() const { return Completed() || Saw("UPDATE_FAIL"); }

  std::unique_ptr<testsupport::LoopbackCdn> cdn_;
  std::vector<std::string> messages_;
  AssetUpdaterDownloadInfo lastProgress_;
};
