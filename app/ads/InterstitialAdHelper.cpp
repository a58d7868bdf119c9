/*
 * Builds the interstitial loader on first use and returns the same one afterwards.
 */
#include "app/ads/InterstitialAdHelper.h"

#include "app/analytics/MZoLogger.h"
#include "sdk/launch/GameSetupConfig.h"

AdLoader& InterstitialAdHelper::Loader() {
  if (!loader_) {
    // Copied only while the loader is built, so a source set later does not reach it.
    std::function<std::string()> source = unitIdSource_;
    if (!source) source = [] { return ZovLaunch::GameSetupConfig::BuiltIn().InterstitialAdUnitId; };
    loader_ = std::make_unique<AdLoader>(eng::AdKind::Interstitial, this, "InterstitialAdHelper", std::move(source),
                                         [] { MZoLogger::Instance().AddInterTotal(); });
  }
  return *loader_;
}
