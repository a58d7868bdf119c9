/*
 * Downloads a list of bundles into the store, one after another, as a step that yields each frame
 * while a request runs. StartUpdate resets the shared list and progress, then Update reads the CDN
 * documents, adds up the sizes and, for each bundle, fetches it, checks its MD5, writes it and
 * records its version and file entry. A run that reaches its end or fails passes through End,
 * which reports the result; the first failure ends the run, and bundles stored before it stay.
 */
#include "core/content/SimpleAssetUpdater.h"

#include <filesystem>

#include "core/analytics/EventLogger.h"
#include "core/config/Env.h"
#include "core/config/EventsDefine.h"
#include "core/config/Global.h"
#include "core/content/AssetConfigHandle.h"
#include "core/content/ContentPath.h"
#include "core/content/ContentVersion.h"
#include "core/thread/ThreadManager.h"
#include "core/util/Digest.h"
#include "core/util/FileUtil.h"
#include "core/util/UtilSet.h"
#include "engine/bus/MessageBus.h"
#include "engine/net/WebRequest.h"

namespace {

constexpr const char* kFailureEvent = "DownloadVedadFailure";

eng::Logger& StaticLog() {
  static eng::Logger log = eng::GetLogger("SimpleAssetUpdater");
  return log;
}

// The store file of a bundle, or false when the name would leave the store.
bool StoreFileOf(const std::string& storeName, std::string& path, std::string* why = nullptr) {
  // The extension is added before the check, so the complete file name is what gets tested.
  return ContentPath::JoinInside(Env::StorePath(), storeName + Global::BundleExtName, path, why);
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// The bundle's entry in the CDN file list: the first file of its node.
const AssetFileInfo* ListedFile(const std::string& storeName) {
  const AssetFileNode* node = AssetConfigHandle::GetRemoteFileList(storeName);
  if (!node || !node->assetFiles || node->assetFiles->empty()) return nullptr;
  return &node->assetFiles->front();
}

enum class Versions { Missing, Lower, NotLower };

Versions CompareVersions(const std::string& storeName) {
  const AssetGameVersion* store = AssetConfigHandle::GetLocalVersionInfo(storeName);
  const AssetGameVersion* cdn = AssetConfigHandle::GetRemoteVersion(storeName);
  // Covers an absent entry on either side. Both callers then ask for no update, having already
  // made sure that the bundle file exists.
  if (!store || !cdn) return Versions::Missing;
  auto cdnVersion = ContentVersion::TryParse(cdn->version);
  if (!cdnVersion) {
    // Nothing to compare with: keep what the store has.
    StaticLog()->error("CDN version \"{}\" of bundle {} is not a version, not updated", cdn->version, storeName);
    return Versions::NotLower;
  }
  auto storeVersion = ContentVersion::TryParse(store->version);
  if (!storeVersion) {
    StaticLog()->warn("store version \"{}\" of bundle {} is not a version, fetched again", store->version, storeName);
    return Versions::Lower;
  }
  return *storeVersion < *cdnVersion ? Versions::Lower : Versions::NotLower;
}

std::vector<uint8_t> ToBytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

}  // namespace

SimpleAssetUpdater::SimpleAssetUpdater(Finish finish)
    : onFinish(std::move(finish)), log(eng::GetLogger("SimpleAssetUpdater")) {}

// The running step uses this object's members, so it has to be stopped before they are destroyed.
SimpleAssetUpdater::~SimpleAssetUpdater() { eng::StepScheduler::Get().StopOwner(this); }

void SimpleAssetUpdater::StartUpdate(std::vector<std::string> list, std::string recordName) {
  // An earlier run would share the list, sizes and progress that are replaced below, so it is
  // stopped first.
  eng::StepScheduler::Get().StopOwner(this);
  bundleList = std::move(list);
  updateInfo = UpdateInfo{};
  updateInfo->gameName = std::move(recordName);
  progress = 0.0f;
  ThreadManager::Instance().StartStep(Update(), this);
}

bool SimpleAssetUpdater::NeedUpdate(const std::string& name) {
  std::string path;
  // The file is tested before the versions: a store entry without its file still means an update.
  // The name is used as given, so it must already be the store name, whereas GetAssetStatus hashes
  // its argument itself.
  if (!StoreFileOf(name, path) || !FileExists(path)) return true;
  return CompareVersions(name) == Versions::Lower;
}

AssetUpdateStatus SimpleAssetUpdater::GetAssetStatus(const std::string& name) {
  const std::string storeName = Digest::HashedPackName(name, false);
  std::string path;
  if (!StoreFileOf(storeName, path) || !FileExists(path)) return AssetUpdateStatus::NotExsited;
  switch (CompareVersions(storeName)) {
    case Versions::Missing: return AssetUpdateStatus::Updated;
    case Versions::Lower: return AssetUpdateStatus::NeedUpdate;
    case Versions::NotLower: break;
  }
  return AssetUpdateStatus::Updated;
}

bool SimpleAssetUpdater::InitSize() {
  // One slot per bundle, in the order of bundleList; Report and Update index these vectors with
  // the same position.
  totalSize.assign(bundleList.size(), 0);
  downloadSize.assign(bundleList.size(), 0);
  entireSize = 0;
  bool complete = true;
  for (size_t i = 0; i < bundleList.size(); ++i) {
    const AssetFileInfo* file = ListedFile(Digest::HashedPackName(bundleList[i], false));
    if (!file) {
      log->error("缺失文件{}", bundleList[i]);
      complete = false;
      // Goes on after a missing entry so that the log names every absent bundle, not just the
      // first.
      continue;
    }
    totalSize[i] = file->size;
    entireSize += file->size;
  }
  return complete;
}

void SimpleAssetUpdater::Report(size_t index, float requestProgress) {
  downloadSize[index] = static_cast<uint64_t>(static_cast<double>(totalSize[index]) * requestProgress);
  uint64_t done = downloadSize[index];
  // Bundles before this one count at full size. With sizes 100 and 300 and the second request at
  // 0.5, done is 150 + 100 = 250 of 400, so progress is 0.625. A total of zero gives 0 instead of
  // a division by zero.
  for (size_t i = 0; i < index; ++i) done += totalSize[i];
  progress = entireSize > 0 ? static_cast<float>(static_cast<double>(done) / static_cast<double>(entireSize)) : 0.0f;
  updateInfo->progress = progress;
  if (OnUpdateProgress) OnUpdateProgress(progress);
  eng::MessageBus::Get().Send<UpdateInfo>(EventsDefine::UpdateDownloadState, *updateInfo);
}

eng::Step SimpleAssetUpdater::Update() {
  co_await AssetConfigHandle::ReadRemoteVersion(nullptr);
  co_await AssetConfigHandle::ReadRemoteFileList(nullptr);
  // Success of the two reads is judged by whether both documents are present, since the later
  // steps take versions, sizes and hashes from them.
  if (!AssetConfigHandle::RemoteVersion || !AssetConfigHandle::RemoteFileRoot) {
    Fail("the CDN documents could not be read");
    co_return;
  }
  // Every bundle needs its listed size and MD5: without them nothing can be checked.
  if (!InitSize()) {
    Fail("a bundle is not in the CDN file list");
    co_return;
  }
  for (size_t i = 0; i < bundleList.size(); ++i) {
    const std::string storeName = Digest::HashedPackName(bundleList[i], false);
    const std::string file = storeName + Global::BundleExtName;
    std::string target, why;
    if (!StoreFileOf(storeName, target, &why)) {
      log->error("picture bundle name \"{}\" refused: {}", bundleList[i], why);
      Fail("a bundle name leaves the store");
      co_return;
    }
    const std::string address = Env::RemoteAssetsUrl() + file;
    log->warn("Download : {}", address);
    // Bounded like the CDN documents, so a stalled server ends the download.
    auto request = eng::WebRequest::Get(address, Global::NET_TIME_OUT);
    while (!request->IsDone()) {
      Report(i, request->Progress());
      co_await eng::NextFrame();
    }
    // Any status other than 200 fails, other 2xx codes included.
    if (request->IsNetworkError() || request->ResponseCode() != 200) {
      log->error("request download fail {}", address);
      EventLogger::Instance().LogEvent(kFailureEvent, nullptr);
      End(false);
      co_return;
    }
    // Looked up again after the frames spent waiting, so no pointer into the documents is kept
    // across a suspension.
    const AssetFileInfo* listed = ListedFile(storeName);
    const std::string got = UtilSet::MD5String(request->Text());
    // An empty listed MD5 fails too, so a bundle without a hash is never written.
    if (!listed || listed->md5.empty() || got != listed->md5) {
      log->error("downloaded {} does not match its list entry (md5 {}, listed {})", address, got,
                 listed ? listed->md5 : std::string());
      EventLogger::Instance().LogEvent(kFailureEvent, nullptr);
      End(false);
      co_return;
    }
    FileUtil::CreateFolderForFile(target);
    if (!FileUtil::CoverFileBytes(target, ToBytes(request->Text()))) {
      log->error("cannot write {}; the stored copy stays", target);
      EventLogger::Instance().LogEvent(kFailureEvent, nullptr);
      End(false);
      co_return;
    }
    // Recorded only once the file is written. If the write fails, the store keeps its old version
    // entry, and a bundle that was behind the CDN still compares as lower next time.
    if (const AssetGameVersion* version = AssetConfigHandle::GetRemoteVersion(storeName)) {
      AssetConfigHandle::SetLocalVersion(storeName, version->version);
    }
    if (const AssetFileNode* node = AssetConfigHandle::GetRemoteFileList(storeName)) {
      AssetConfigHandle::SetLocalAssetFileList(*node);
    }
    downloadSize[i] = totalSize[i];
  }
  // An empty list also ends here as a success, provided the CDN documents were read.
  End(true);
}

void SimpleAssetUpdater::Fail(const std::string& why) {
  log->error("picture bundles not downloaded: {}", why);
  End(false);
}

void SimpleAssetUpdater::End(bool succeeded) {
  if (succeeded) {
    // Set outright, because Report gives 0 when the sizes add up to zero and the last polled value
    // may fall short of 1. After a failure the last reported progress stays.
    progress = 1.0f;
    updateInfo->progress = 1.0f;
  }
  updateInfo->state = succeeded ? UpdateInfo::SUCCESS : UpdateInfo::FAILED;
  eng::MessageBus::Get().Send<UpdateInfo>(EventsDefine::UpdateDownloadState, *updateInfo);
  if (onFinish) {
    // Calling a copy keeps the function alive even if the callback replaces onFinish. The message
    // goes out before it, so bus listeners learn the final state first.
    Finish finish = onFinish;
    finish(succeeded);
  }
}
