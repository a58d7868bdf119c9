#pragma once
// The tests' advert-mediation SDK: keeps every call as a line, answers
// readiness as scripted, and raises whichever notice a test asks for (queued
// on the main thread like the real ones: drain it to deliver).
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/AdMediation.h"

namespace eng {

class AdMediationFake : public AdMediationService {
 public:
  void SetSdkKey(const std::string& key) override;
  void InitializeSdk() override;
  bool IsInitialized() const override { return initialized_; }
  void LoadAd(AdKind kind, const std::string& adUnitId) override;
  bool IsAdReady(AdKind kind, const std::string& adUnitId) const override;
  void ShowAd(AdKind kind, const std::string& adUnitId, const std::string& placement) override;
  void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
  void ShowBanner(const std::string& adUnitId) override;
  void HideBanner(const std::string& adUnitId) override;
  void DestroyBanner(const std::string& adUnitId) override;

  void SetReady(AdKind kind, const std::string& adUnitId, bool ready) { ready_[{kind, adUnitId}] = ready; }

  // Each raises its notice for a later drain.
  void Initialized();
  void Loaded(AdKind kind, const std::string& adUnitId);
  void LoadFailed(AdKind kind, const std::string& adUnitId, AdErrorCode code, std::string message = "");
  void Displayed(AdKind kind, const std::string& adUnitId, double revenue = 0.01, std::string placement = "");
  void Hidden(AdKind kind, const std::string& adUnitId, double revenue = 0.01, std::string placement = "");
  void DisplayFailed(AdKind kind, const std::string& adUnitId, int code);
  void Clicked(AdKind kind, const std::string& adUnitId);
  void Rewarded(const std::string& adUnitId, std::string label = "coins", int amount = 1);
  void BannerLoaded(const std::string& adUnitId);

  // "load interstitial <unit>", "show rewarded <unit>", "createBanner <unit>", ... in call order.
  const std::vector<std::string>& Calls() const { return calls_; }
  // How many calls start with that text.
  int Count(const std::string& prefix) const;
  void ClearCalls() { calls_.clear(); }

 private:
  std::map<std::pair<AdKind, std::string>, bool> ready_;
  std::vector<std::string> calls_;
  bool initialized_ = false;
};

}  // namespace eng
