#pragma once
// Keeps one rewarded advert loaded for the advert controller: the unit of the
// set-up configuration's "RewardedAdUnitId", reloads and back-off as AdLoader does,
// each impression raising the logger's total. A component singleton.
#include <functional>
#include <memory>
#include <string>

#include "app/ads/AdLoader.h"
#include "core/singleton/Singleton.h"

class RewardedAdHelper : public Singleton<RewardedAdHelper> {
 public:
  const std::string& DefaultAdUnitId() { return Loader().DefaultAdUnitId(); }
  // Called once by the advert controller's Init, which sets the slots right after.
  void InitializeRewardedAds() { Loader().Initialize(); }
  void Load(const std::string& adUnitId) { Loader().Load(adUnitId); }
  void LoadAd() { Loader().LoadAd(); }
  void Show() { Loader().Show(); }
  bool IsReady() { return Loader().IsReady(); }
  AdLoader::Slots& Slots() { return Loader().slots; }
  AdLoader& Loader();

  // Where the unit id comes from; the built-in set-up configuration when not set (tests).
  static void SetUnitIdSource(std::function<std::string()> source) { unitIdSource_ = std::move(source); }

 private:
  std::unique_ptr<AdLoader> loader_;
  static inline std::function<std::string()> unitIdSource_;
};
