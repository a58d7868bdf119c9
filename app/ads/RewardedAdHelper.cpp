/*
 * Builds the rewarded loader on first use and returns the same one afterwards.
 */
#include "app/ads/RewardedAdHelper.h"

#include "app/analytics/MZoLogger.h"
#include "sdk/launch/GameSetupConfig.h"

AdLoader& RewardedAdHelper::Loader() {
  if (!loader_) {
    std::function<std::string()> source = unitIdSource_;
    // The configuration is read when the loader calls this source, not when it is built.
    if (!source) source = [] { return ZovLaunch::GameSetupConfig::BuiltIn().RewardedAdUnitId; };
    loader_ = std::make_unique<AdLoader>(eng::AdKind::Rewarded, this, "RewardedAdHelper", std::move(source),
                                         [] { MZoLogger::Instance().AddVideoTotal(); });
  }
  return *loader_;
}
