/*
 * Works out the quality level and the A/B group from the local settings, and builds content paths
 * from the folders set at start-up. Both values are cached on first success; ResetRunState clears
 * the caches but not the stored settings, so a stored group comes back unchanged.
 */
#include "core/config/Env.h"

#include <random>

#include "core/config/Global.h"
#include "core/settings/LocalSetting.h"
#include "engine/base/Log.h"

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("Env");
  return log;
}

// Stops at one character, so a lone "/" survives as the root, while "data//" becomes "data".
std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  return path;
}

}  // namespace

QualityLevelType Env::QualityLevel() {
  if (qualityLevel_) return *qualityLevel_;
  // Not cached while missing, so the benchmark's later result is picked up.
  if (!LocalSetting::Has(Global::APP_KEY_PERFORMANCETEST)) return QualityLevelType::Low;
  qualityLevel_ = static_cast<QualityLevelType>(LocalSetting::GetInt(Global::APP_KEY_PERFORMANCETEST, 0));
  return *qualityLevel_;
}

AB_MODE_TYPE Env::ABMode() {
  if (abMode_) return *abMode_;
  if (LocalSetting::Has(Global::APP_KEY_AB_MODE)) {
    abMode_ = static_cast<AB_MODE_TYPE>(LocalSetting::GetInt(Global::APP_KEY_AB_MODE, 0));
    return *abMode_;
  }
  static std::mt19937 random(std::random_device{}());
  // Both ends are included, so 0 to 49 gives A and 50 to 99 gives B, an even split.
  int draw = std::uniform_int_distribution<int>(0, 99)(random);
  abMode_ = draw >= 50 ? AB_MODE_TYPE::B : AB_MODE_TYPE::A;
  // Stored at once, so later runs take the branch above instead of drawing again.
  LocalSetting::SetInt(Global::APP_KEY_AB_MODE, static_cast<int>(*abMode_));
  Log()->warn(">>>>>>[ABMode] : {}", EnumName(*abMode_));
  return *abMode_;
}

std::string Env::UpdataVersionUrl() {
  if (testMode_) return Global::RemoteConfig().test_cdn;
  return cdnBase_;
}

std::string Env::AppContentPath() { return "jar:file://" + WithoutTrailingSlashes(contentDir_) + "!/assets/"; }

std::string Env::StorePath() {
  std::string base = WithoutTrailingSlashes(dataDir_);
  if (base.empty() || base == "/") return base;  // never turn "" into the root
  return base + "/";
}

void Env::SetFolders(std::string dataDir, std::string contentDir) {
  dataDir_ = std::move(dataDir);
  contentDir_ = std::move(contentDir);
}

void Env::ResetRunState() {
  qualityLevel_.reset();
  abMode_.reset();
  testMode_ = false;
  abTestEnabled_ = true;
  appDownloadUrl_.clear();
}
