/*
 * Brings one content pack up to date in the store by two routes. Construction starts the first,
 * which compares the built-in version with the stored one and copies built-in files where needed.
 * Update starts the second, which compares stored files with the CDN list, queues those that
 * differ and downloads them with retries. Version and file list are recorded only after the files
 * are in place, so an interrupted run is repeated. Steps started here are owned by the updater,
 * which lets Stop and the destructor cancel them. Results go out as bus messages, and success also
 * runs the callback.
 */
#include "core/content/AssetUpdater.h"

#include <cmath>
#include <filesystem>
#include <vector>

#include "core/analytics/EventLogger.h"
#include "core/config/AssetHotDefine.h"
#include "core/config/DescDefine.h"
#include "core/config/Env.h"
#include "core/config/Global.h"
#include "core/content/AssetConfigHandle.h"
#include "core/content/AssetUpdateManager.h"
#include "core/content/ContentPath.h"
#include "core/content/ContentVersion.h"
#include "core/content/GamePlayManager.h"
#include "core/util/Digest.h"
#include "core/thread/ThreadManager.h"
#include "core/util/FileUtil.h"
#include "core/util/Guard.h"
#include "core/util/UtilSet.h"
#include "engine/base/Clock.h"
#include "engine/bus/MessageBus.h"
#include "engine/net/WebRequest.h"

namespace fs = std::filesystem;

namespace {

eng::MessageBus& Bus() { return eng::MessageBus::Get(); }

double Since() { return eng::Clock::Get().UnscaledTime(); }

// Does not throw: a path that cannot be examined counts as missing and is therefore fetched again.
bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

std::vector<uint8_t> ToBytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

}  // namespace

AssetUpdater::AssetUpdater(std::string name, Action finish)
    : gameName(std::move(name)), onFinish(std::move(finish)), log(eng::GetLogger("AssetUpdater")) {
  Guard::NotEmptyOrNull(gameName, "gameName can not be null or empty");
  loadInfo.gameName = gameName;
  state = WorkState::WORKING;
  // Comes last because the step may run at once and uses the members set above.
  StartStep(CheckDo());
}

// The steps use this object, so they must be stopped before its memory goes.
AssetUpdater::~AssetUpdater() { eng::StepScheduler::Get().StopOwner(this); }

// Unpacking uses the result both as the key into the version and list documents and as the
// bundle's file name under the store path, so the two must stay the same string.
std::string AssetUpdater::PackFileName(const std::string& gameName) {
  if (gameName == Global::MainGameName) return gameName;
  return Digest::HashedPackName(gameName, false);
}

void AssetUpdater::StartStep(eng::Step step) { ThreadManager::Instance().StartStep(std::move(step), this); }

eng::Step AssetUpdater::CheckDo() {
  co_await NeedUnPack();
  if (needUnPack) {
    UnPack();
  } else {
    Finish();
  }
}

// Leaves its verdict in needUnPack, as a step has no result to return. A pack that is not built
// in, is split or has an unreadable built-in version returns early without asking for unpacking.
// Otherwise the pack is unpacked unless the store holds it at the same or a higher version.
eng::Step AssetUpdater::NeedUnPack() {
  const std::string p = PackFileName(gameName);
  Bus().Send<std::string>(AssetHotDefine::CHECK_APPVERSION, DescDefine::hotUnpackStart);
  co_await AssetConfigHandle::ReadAPPVersion(nullptr);
  const AssetGameVersion* app = AssetConfigHandle::GetAPPVersionInfo(p);
  if (!app) co_return;
  isSplit = Global::IS_EDITOR ? false : app->isSplit;
  if (isSplit) co_return;
  auto appVersion = ContentVersion::TryParse(app->version);
  if (!appVersion) {
    // Nothing to compare with: keep what the store has.
    log->error("built-in version \"{}\" of pack {} is not a version, not unpacked", app->version, p);
    co_return;
  }
  // Assumes unpacking is needed; only a stored file with a readable version that is not older can
  // withdraw it.
  needUnPack = true;
  const AssetGameVersion* store = AssetConfigHandle::GetLocalVersionInfo(p);
  // The entry alone is not enough, since the bundle may have been deleted while the version
  // document still names it.
  if (store && Exists(Env::StorePath() + p)) {
    auto storeVersion = ContentVersion::TryParse(store->version);
    if (!storeVersion) {
      log->warn("store version \"{}\" of pack {} is not a version, unpacking again", store->version, p);
    } else {
      needUnPack = *storeVersion < *appVersion;
    }
  }
}

void AssetUpdater::UnPack() { StartStep(UnPack(true)); }

// Reports through ok, which must stay alive until the step ends; the caller keeps it in its own
// suspended frame. It starts false so that each early exit counts as a failure.
eng::Step AssetUpdater::CopyBuiltInFile(std::string source, std::string target, bool* ok) {
  *ok = false;
  auto request = eng::WebRequest::Get(source, 0, eng::DownloadCaps::kBundle);
  co_await eng::WaitFor(request);
  if (request->HasError()) {
    log->error("cannot unpack {}: {}; the stored copy stays", source, request->Error());
    co_return;
  }
  FileUtil::CreateFolderForFile(target);
  // Written beside the target and renamed over it: the old copy stays until the new one is whole.
  *ok = FileUtil::CoverFileBytes(target, ToBytes(request->Text()));
  if (!*ok) log->error("cannot write {}; the stored copy stays", target);
}

eng::Step AssetUpdater::UnPack(bool isOverride) {
  const std::string p = PackFileName(gameName);
  co_await AssetConfigHandle::ReadAppFileList(nullptr);
  // Copies rather than pointers, because the loop below is suspended for many frames and the
  // cached documents can change or be cleared meanwhile.
  std::optional<AssetFileNode> files;
  if (const auto* node = AssetConfigHandle::GetAppFileList(p)) files = *node;
  std::optional<AssetFileNode> known;
  if (const auto* node = AssetConfigHandle::GetLocalFileList(p)) known = *node;
  log->warn("Unpack start {} ", Since());

  // One file that is refused or fails to copy turns this false, yet the loop goes on, so that the
  // remaining files are still refreshed.
  bool complete = files.has_value();
  if (files) {
    Bus().Send<std::string>(AssetHotDefine::UPDATE_MESSAGE, DescDefine::hotUnpackStart);
    const std::vector<AssetFileInfo> list = files->assetFiles.value_or(std::vector<AssetFileInfo>{});
    const int count = static_cast<int>(list.size());
    for (int i = 0; i < count; ++i) {
      const AssetFileInfo& f = list[i];
      std::string target, why;
      if (!ContentPath::JoinInside(Env::StorePath(), f.fileName, target, &why)) {
        log->error("built-in file name \"{}\" of pack {} refused: {}", f.fileName, p, why);
        complete = false;
        // Refused and skipped files are reported too, so the progress still runs from 1 of count
        // to count of count.
        Bus().Send<int, int>(AssetHotDefine::UPDATE_EXTRACT, i + 1, count);
        co_await eng::EndOfFrame();
        continue;
      }
      const AssetFileInfo* had = AssetConfigHandle::GetAssetFileInfo(known ? &*known : nullptr, f.fileName);
      // Compares the hash recorded at the last complete unpack or update with the built-in list,
      // without hashing the file itself. If one of three files has a new hash and the other two
      // are present, only that one is copied.
      if (had && had->md5 == f.md5 && Exists(target)) {
        Bus().Send<int, int>(AssetHotDefine::UPDATE_EXTRACT, i + 1, count);
        co_await eng::EndOfFrame();
        continue;
      }
      const std::string source = Env::AppContentPath() + f.fileName;
      log->warn("Unpack:{}", source);
      bool copied = false;
      co_await CopyBuiltInFile(source, target, &copied);
      if (!copied) complete = false;
      // Yields a frame before and after the report, so that a long list does not hold up drawing.
      co_await eng::EndOfFrame();
      Bus().Send<int, int>(AssetHotDefine::UPDATE_EXTRACT, i + 1, count);
      co_await eng::EndOfFrame();
    }
    // The version is what the next start compares. Recording it after a partial copy would make
    // the pack look current and the absent files would not be tried again.
    if (complete) {
      const AssetGameVersion* app = AssetConfigHandle::GetAPPVersionInfo(p);
      if (app) AssetConfigHandle::SetLocalVersion(p, app->version);
      AssetConfigHandle::SetLocalAssetFileList(*files);
    } else {
      // Not recorded, so the next start tries again.
      log->warn("pack {} was not fully unpacked; its version is not recorded", p);
    }
  } else {
    log->error("the built-in file list has no pack {}", p);
  }
  // Marks the end of the pass, not its success; it is sent for incomplete packs as well.
  Bus().Send<std::string>(AssetHotDefine::UNPACK_COMPLETE, gameName);
  log->warn("Unpack end {} ", Since());
  co_await eng::EndOfFrame();
  if (complete) {
    Finish();
    co_return;
  }
  // Whatever could not be unpacked, the pack still runs on a whole stored copy.
  const AssetFileNode* usable = files ? &*files : (known ? &*known : nullptr);
  // The built-in list is preferred and the previously recorded one is used only without it. An
  // empty list does not count as whole, since it would prove nothing. Only presence is checked: if
  // four of four listed files exist the pack finishes, even if one is an older copy; with three of
  // four it fails.
  bool whole = usable && usable->assetFiles && !usable->assetFiles->empty();
  if (whole) {
    for (const auto& f : *usable->assetFiles) {
      std::string target;
      if (!ContentPath::JoinInside(Env::StorePath(), f.fileName, target) || !Exists(target)) {
        whole = false;
        break;
      }
    }
  }
  if (whole) {
    Finish();
  } else {
    Fail("pack " + p + " has no usable stored copy");
  }
}

void AssetUpdater::Update() { StartStep(Update(true)); }

void AssetUpdater::OptionalUpdate() { Finish(); }

// The checks run from cheapest to dearest. The editor and split packs that need no loading finish
// at once, then comes the question of a new client, and only then are files hashed against the CDN
// list. The main pack reaches that comparison only if GamePlayManager asks for its download.
eng::Step AssetUpdater::Update(bool isOverride) {
  if (Global::IS_EDITOR) {
    Finish();
    co_return;
  }
  // The download decision compares with the CDN version document, so have it.
  co_await AssetConfigHandle::ReadRemoteVersion(nullptr);
  if (isSplit && !GamePlayManager::NeedLoadGame(gameName)) {
    Finish();
    co_return;
  }
  // DownLoad only announces the new client on the bus. This step then ends without Finish, so the
  // completion callback does not run here.
  if (!isSplit && isOverride && NeedDownLoad()) {
    DownLoad();
    co_return;
  }
  if (gameName != Global::MainGameName || GamePlayManager::NeedDownloadGame(gameName)) {
    co_await AssetConfigHandle::ReadRemoteFileList(nullptr);
  } else {
    Finish();
    co_return;
  }
  const AssetFileNode* remote = AssetConfigHandle::GetRemoteFileList(gameName);
  if (!remote) {
    Finish();
    log->error("remoteFileList is null");
    co_return;
  }
  // A node without a file list is treated as empty: nothing is queued, and the version is recorded
  // straight away.
  const std::vector<AssetFileInfo> list = remote->assetFiles.value_or(std::vector<AssetFileInfo>{});
  for (const auto& f : list) {
    std::string target, why;
    if (!ContentPath::JoinInside(Env::StorePath(), f.fileName, target, &why)) {
      log->error("CDN file name \"{}\" of pack {} refused: {}", f.fileName, gameName, why);
      // One refused name abandons the whole update, so the files queued before it are dropped and
      // none is downloaded.
      dicWaitDownload.clear();
      Fail("pack " + gameName + " lists a file outside the store");
      co_return;
    }
    // Starts false so that a file that is missing or cannot be hashed is downloaded again.
    bool same = false;
    if (Exists(target)) {
      try {
        same = UtilSet::MD5File(target) == f.md5;
      } catch (const std::exception& e) {
        log->warn("cannot hash {}: {}", target, e.what());
      }
    }
    // The queue is keyed by file name, so a name listed twice is fetched once, with the data of
    // its first entry.
    if (!same && dicWaitDownload.emplace(f.fileName, f).second) log->warn("needdownload file:{}", f.fileName);
  }
  Bus().Send(AssetHotDefine::CHECK_HOTSEVEREND);
  co_await eng::WaitSeconds(0.1);
  if (!dicWaitDownload.empty()) {
    StartStep(OnUpdate());
    co_return;
  }
  co_await UpdateVersion();
  Finish();
}

// Runs one pass over the queue, then repeats with only the failed files while tries remain. With
// five files of which two fail, the second pass requests two; if both succeed, the downloaded
// count goes from 3 to 5 and matches the total. The version is recorded only once no failure is
// left.
eng::Step AssetUpdater::OnUpdate() {
  Bus().Send<AssetUpdaterDownloadInfo>(AssetHotDefine::UPDATE_PROGRESS, loadInfo);
  Bus().Send<std::string>(AssetHotDefine::HOTRES_UPDATE_START, gameName);
  loadInfo.total = static_cast<int>(dicWaitDownload.size());
  loadInfo.downloaded = 0;
  co_await DoLoadCDNFiles(dicWaitDownload);
  while (!m_dicDownloadFails.empty() && m_trydownloadTime > 0) {
    --m_trydownloadTime;
    co_await DoLoadCDNFiles(m_dicDownloadFails);
  }
  if (m_dicDownloadFails.empty()) {
    co_await UpdateVersion();
    Finish();
    co_return;
  }
  Fail("downloads of pack " + gameName + " kept failing");
  EventLogger::Instance().LogEvent("DownloadAssetFailed", "gameName", gameName);
}

// The map is taken by value because a retry passes in m_dicDownloadFails, which this loop changes;
// iterating over the member itself would break when an entry is erased. A failed file is noted and
// the loop moves on to the next.
eng::Step AssetUpdater::DoLoadCDNFiles(std::map<std::string, AssetFileInfo> files) {
  for (const auto& [fileName, info] : files) {
    std::string target, why;
    if (!ContentPath::JoinInside(Env::StorePath(), fileName, target, &why)) {
      log->error("CDN file name \"{}\" refused: {}", fileName, why);
      m_dicDownloadFails.emplace(fileName, info);
      continue;
    }
    const std::string address = Env::RemoteAssetsUrl() + fileName;
    // Bounded like the CDN documents: a stalled server costs one failed try, not the update.
    auto request = eng::WebRequest::Get(address, Global::NET_TIME_OUT, eng::DownloadCaps::ForListedSize(info.size));
    // Polls each frame instead of waiting for the request, so that listeners see the progress
    // within a file.
    while (!request->IsDone()) {
      loadInfo.sizeProgress = request->Progress();
      Bus().Send<AssetUpdaterDownloadInfo>(AssetHotDefine::UPDATE_PROGRESS, loadInfo);
      co_await eng::NextFrame();
    }
    if (request->IsNetworkError() || request->ResponseCode() != 200) {
      log->error("request download fail {}", address);
      m_dicDownloadFails.emplace(fileName, info);
      continue;
    }
    if (!info.md5.empty()) {
      // Hashed before anything is written, so a damaged download cannot replace a good stored
      // copy.
      const std::string got = UtilSet::MD5String(request->Text());
      if (got != info.md5) {
        log->error("downloaded {} does not match its list entry (md5 {}, listed {})", address, got, info.md5);
        m_dicDownloadFails.emplace(fileName, info);
        continue;
      }
    }
    FileUtil::CreateFolderForFile(target);
    if (!FileUtil::CoverFileBytes(target, ToBytes(request->Text()))) {
      log->error("cannot write {}", target);
      m_dicDownloadFails.emplace(fileName, info);
      continue;
    }
    // Clears the failure only after the file is written. On the first pass there is usually
    // nothing to erase.
    m_dicDownloadFails.erase(fileName);
    loadInfo.downloaded += 1;
    Bus().Send<AssetUpdaterDownloadInfo>(AssetHotDefine::UPDATE_PROGRESS, loadInfo);
  }
  co_await eng::EndOfFrame();
}

// Copies the pack's CDN version and file list into the store documents. Call it only when the
// files are in place, because later checks take these records as the state of the store. An entry
// the CDN lacks leaves the stored one as it was.
eng::Step AssetUpdater::UpdateVersion() {
  co_await AssetConfigHandle::ReadRemoteVersion(nullptr);
  if (const auto* entry = AssetConfigHandle::GetRemoteVersion(gameName)) {
    AssetConfigHandle::SetLocalVersion(gameName, entry->version);
  }
  co_await AssetConfigHandle::ReadRemoteFileList(nullptr);
  if (const auto* node = AssetConfigHandle::GetRemoteFileList(gameName)) {
    AssetConfigHandle::SetLocalAssetFileList(*node);
  }
}

// True only with an open manager, a valid server answer and one of the two client download types;
// a missing answer means the update goes on file by file.
bool AssetUpdater::NeedDownLoad() const {
  auto* manager = AssetUpdateManager::Existing();
  if (!manager || !manager->isOpen || !manager->assetGameRoot) return false;
  int type = manager->assetGameRoot->updateType;
  return type == OPTIONALEDOWNLOADAPP || type == FORCEDOWNLOADAPP;
}

void AssetUpdater::DownLoad() {
  auto* manager = AssetUpdateManager::Existing();
  if (!manager || !manager->assetGameRoot) {
    log->error("AssetUpdater Download error: gameinfo:{} not found", gameName);
    return;
  }
  int type = manager->assetGameRoot->updateType;
  if (type == OPTIONALEDOWNLOADAPP) Bus().Send(AssetHotDefine::OPTIONAL_NEWCLINET);
  if (type == FORCEDOWNLOADAPP) Bus().Send(AssetHotDefine::DOWNLOAD_NEWCLIENT);
}

// Sums the listed sizes of the queue, so it is 0 before Update has filled it and again after Stop.
// The sum is 64-bit and can pass 4 GiB.
uint64_t AssetUpdater::GetUpdateSize() const {
  uint64_t total = 0;
  for (const auto& [name, info] : dicWaitDownload) total += info.size;
  return total;
}

// With a threshold of 10, both 10.4 and 10.5 MiB round to 10 and do not exceed it, while 10.6 MiB
// rounds to 11 and does.
bool AssetUpdater::IsExceedSize() const {
  float mib = static_cast<float>(GetUpdateSize()) / 1024.0f / 1024.0f;
  // Halves round to even, as the size threshold always has.
  double rounded = std::nearbyint(static_cast<double>(mib));
  auto* manager = AssetUpdateManager::Existing();
  int threshold = manager ? manager->thresholdSize : 10;
  return rounded > threshold;
}

// Cancels the steps before clearing the maps they fill. The queue is lost, so a later Update has
// to compare the files again.
void AssetUpdater::Stop() {
  state = WorkState::FREE;
  eng::StepScheduler::Get().StopOwner(this);
  m_dicDownloadFails.clear();
  dicWaitDownload.clear();
}

void AssetUpdater::Pause() { state = WorkState::PAUSE; }
void AssetUpdater::Continue() { state = WorkState::WORKING; }

// Stops first, so the updater is already free when listeners and the callback hear of completion.
// Progress is set to 1 of 1 so that a run without downloads also shows as complete.
void AssetUpdater::Finish() {
  Stop();
  loadInfo.total = 1;
  loadInfo.downloaded = 1;
  Bus().Send<AssetUpdaterDownloadInfo>(AssetHotDefine::UPDATE_PROGRESS, loadInfo);
  Bus().Send<std::string>(AssetHotDefine::UPDATE_COMPLETE, gameName);
  if (onFinish) {
    // Runs a local copy, because the callback may remove this updater and with it the member being
    // called. Nothing may touch the object after this call.
    Action finish = onFinish;
    finish();
  }
}

// Does not run the completion callback, so the pack is not registered through it. The failed flag
// and the bus message are what callers can go by.
void AssetUpdater::Fail(const std::string& why) {
  failed = true;
  log->error("update of pack {} failed: {}", gameName, why);
  Bus().Send(AssetHotDefine::UPDATE_FAIL);
}
