/*
 * Judges a pack by three sources: its folder on disk, the store's version entry and the CDN
 * documents. NeedLoad looks for the folder first and then falls through to NeedDownload, which
 * compares versions and, when they are equal, checks the listed files by MD5. UpdateVersion moves
 * the installed version up but never down.
 */
#include "core/content/GameRunner.h"

#include <filesystem>

#include "core/config/Env.h"
#include "core/config/Global.h"
#include "core/content/AssetConfigHandle.h"
#include "core/content/AssetUpdateManager.h"
#include "core/content/ContentPath.h"
#include "core/util/UtilSet.h"
#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace {
eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("GameRunner");
  return log;
}
}  // namespace

GameRunner::GameRunner(std::string gameName) : GameName(std::move(gameName)) {}

std::string GameRunner::GamePath() const { return Env::StorePath() + GameName; }

void GameRunner::GetVersion() {
  // Reset first, so a missing or unreadable entry does not leave an earlier version standing.
  GameVersion = ContentVersion();
  const AssetGameVersion* entry = AssetConfigHandle::GetLocalVersionInfo(GameName);
  if (!entry) return;
  if (auto v = ContentVersion::TryParse(entry->version)) {
    GameVersion = *v;
  } else {
    Log()->error("pack {} has a bad store version \"{}\", taken as none", GameName, entry->version);
  }
}

bool GameRunner::CheckVersion(const std::string& version) const {
  auto v = ContentVersion::TryParse(version);
  if (!v) {
    Log()->error("pack {}: \"{}\" is not a version", GameName, version);
    return false;
  }
  return *v > GameVersion;
}

void GameRunner::UpdateVersion(const std::string& version) {
  if (!CheckVersion(version)) return;
  AssetConfigHandle::SetLocalVersion(GameName, version);
  // Cannot throw here: CheckVersion has already parsed the same text.
  GameVersion = ContentVersion::Parse(version);
}

bool GameRunner::NeedLoad() {
  std::error_code ec;
  bool present = fs::exists(GamePath(), ec);
  // In the editor an existing folder is enough; neither versions nor hashes are looked at.
  if (Global::IS_EDITOR) return !present;
  if (!present) return true;
  return NeedDownload();
}

bool GameRunner::NeedDownload() {
  // Refreshed on each call, because the store entry can change without going through this runner.
  GetVersion();
  const AssetGameVersion* remote = AssetConfigHandle::GetRemoteVersion(GameName);
  if (!remote) return false;
  auto remoteVersion = ContentVersion::TryParse(remote->version);
  if (!remoteVersion) {
    Log()->error("pack {} has a bad CDN version \"{}\", not downloaded", GameName, remote->version);
    return false;
  }
  if (*remoteVersion > GameVersion) return true;
  if (*remoteVersion < GameVersion) return false;
  const AssetFileNode* node = AssetConfigHandle::GetRemoteFileList(GameName);
  // The file check runs once per runner. The flag is set before the loop, so later calls at equal
  // versions return false without hashing, whatever the first check found.
  if (!node || m_hasCheckFiles) return false;
  m_hasCheckFiles = true;
  if (!node->assetFiles) return false;
  for (const auto& file : *node->assetFiles) {
    std::string path, why;
    if (!ContentPath::JoinInside(Env::StorePath(), file.fileName, path, &why)) {
      // The download path refuses it too, and fails the update with a log line.
      Log()->error("pack {}: CDN file name \"{}\" refused: {}", GameName, file.fileName, why);
      return true;
    }
    std::error_code ec;
    // One missing or differing file is enough to ask for the download, so the loop stops at the
    // first.
    if (!fs::exists(path, ec)) return true;
    try {
      if (UtilSet::MD5File(path) != file.md5) return true;
    } catch (const std::exception& e) {
      Log()->warn("cannot hash {}: {}", path, e.what());
      // A file that cannot be hashed counts as changed.
      return true;
    }
  }
  return false;
}

bool GameRunner::IsLoading() const {
  auto* manager = AssetUpdateManager::Existing();
  if (!manager) return false;
  AssetUpdater* updater = manager->GetUpdater(GameName);
  return updater && updater->IsWoring();
}

void GameRunner::UnLoad() {
  std::string folder, why;
  // JoinInside accepts a nested name such as "a/b", so the slash test is what limits the deletion
  // to a direct child of the store. In that case why stays empty, hence the substitute text in the
  // log.
  if (!ContentPath::JoinInside(Env::StorePath(), GameName, folder, &why) || GameName.find('/') != std::string::npos) {
    Log()->error("pack name \"{}\" does not name a store folder, nothing deleted: {}", GameName,
                 why.empty() ? "nested name" : why);
  } else {
    std::error_code ec;
    fs::remove_all(folder, ec);
    if (ec) Log()->error("cannot delete {}: {}", folder, ec.message());
  }
  // Runs even when the folder was refused or could not be deleted.
  AssetConfigHandle::SetLocalVersion(GameName, "");
}
