/*
 * Walks the packs of the app's version document one at a time: compare with the store, copy, check
 * the size, then record the version. A failure ends the work on that pack and the loop goes on
 * with the next, so one bad pack does not hold back the others. The step can be suspended at each
 * co_await, so what is read from shared configuration must not be relied on across one.
 */
#include "app/launch/BuiltInPackCopy.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/config/Env.h"
#include "core/config/Global.h"
#include "core/content/AssetConfigHandle.h"
#include "core/content/ContentVersion.h"
#include "core/util/FileUtil.h"
#include "engine/base/Log.h"

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("GameManager");
  return log;
}

// Two unreadable but equal strings count as not older, so they do not force a copy.
bool OlderThan(const std::string& installed, const std::string& app) {
  const auto a = ContentVersion::TryParse(installed);
  const auto b = ContentVersion::TryParse(app);
  if (!a || !b) return installed != app;  // unreadable: copy again rather than keep a doubtful copy
  return *a < *b;
}

}  // namespace

eng::Step BuiltInPackCopy::Run() {
  bool read = false;
  co_await AssetConfigHandle::ReadAPPVersion([&read] { read = true; });
  if (!read || !AssetConfigHandle::AppVersion || !AssetConfigHandle::AppVersion->assetGameVersions) {
    Log()->warn("no built-in version document; no built-in pack copied");
    co_return;
  }
  // A copy: the entries may be rewritten while the step waits.
  const std::vector<AssetGameVersion> entries = *AssetConfigHandle::AppVersion->assetGameVersions;
  for (const AssetGameVersion& app : entries) {
    if (app.gameName == Global::MainGameName || app.isSplit) continue;
    const std::string source = Env::AppContentPath() + app.gameName + Global::BundleExtName;
    const std::string target = Env::StorePath() + app.gameName + Global::BundleExtName;
    // This points into the shared entries, so it is used before the next co_await and not after
    // it.
    const AssetGameVersion* installed = AssetConfigHandle::GetRuntimeVersionInfo(app.gameName);
    std::error_code ec;
    // With an error code, a missing file gives false instead of an exception.
    const bool present = std::filesystem::is_regular_file(target, ec);
    if (installed && present && !OlderThan(installed->version, app.version)) continue;
    co_await FileUtil::ShearOutFile(source, target);
    const auto wanted = std::filesystem::file_size(FileUtil::ResolveAppAddress(source), ec);
    // The next file_size call overwrites ec, so the first result is saved here. Both checks are
    // needed: a failed call returns the largest value, and two failures would otherwise compare as
    // equal sizes.
    const bool haveSource = !ec;
    const auto got = std::filesystem::file_size(target, ec);
    if (!haveSource || ec || got != wanted) {
      Log()->error("built-in pack {} not copied whole to the store; the next start copies it again", app.gameName);
      continue;
    }
    if (!AssetConfigHandle::SetLocalVersion(app.gameName, app.version)) {
      Log()->error("store version entry of pack {} not written", app.gameName);
      continue;
    }
    Log()->info("built-in pack {} {} copied to the store", app.gameName, app.version);
  }
}
