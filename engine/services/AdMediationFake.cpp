/*
 * Splits the two directions of the SDK so that a test drives each by hand. The service calls only
 * append a line to calls_, and nothing follows from them by itself. The test then sets readiness
 * with SetReady and raises notices through the methods named after them, in whatever order it
 * wants to try.
 */
#include "engine/services/AdMediationFake.h"

#include "engine/services/StandInRecord.h"

namespace eng {

void AdMediationFake::SetSdkKey(const std::string& key) { calls_.push_back("setSdkKey " + StandInRecord::Secret(key)); }

// Leaves IsInitialized() false until the test calls Initialized().
void AdMediationFake::InitializeSdk() { calls_.push_back("initializeSdk"); }

void AdMediationFake::LoadAd(AdKind kind, const std::string& adUnitId) {
  calls_.push_back(std::string("load ") + AdKindName(kind) + " " + adUnitId);
}

// A unit that was never scripted counts as not ready, and asking about it adds no entry.
bool AdMediationFake::IsAdReady(AdKind kind, const std::string& adUnitId) const {
  auto it = ready_.find({kind, adUnitId});
  return it != ready_.end() && it->second;
}

void AdMediationFake::ShowAd(AdKind kind, const std::string& adUnitId, const std::string& placement) {
  // Without a placement there is no trailing space: "show rewarded u1", against "show rewarded u1
  // shop" with one.
  calls_.push_back(std::string("show ") + AdKindName(kind) + " " + adUnitId + (placement.empty() ? "" : " " + placement));
}

void AdMediationFake::CreateBanner(const std::string& adUnitId, BannerPosition position) {
  calls_.push_back("createBanner " + adUnitId + (position == BannerPosition::BottomCenter ? " bottom" : " top"));
}
void AdMediationFake::ShowBanner(const std::string& adUnitId) { calls_.push_back("showBanner " + adUnitId); }
void AdMediationFake::HideBanner(const std::string& adUnitId) { calls_.push_back("hideBanner " + adUnitId); }
void AdMediationFake::DestroyBanner(const std::string& adUnitId) { calls_.push_back("destroyBanner " + adUnitId); }

int AdMediationFake::Count(const std::string& prefix) const {
  int n = 0;
  // rfind from position 0 can match only at the start of the line. "show" counts both "show
  // rewarded u1" and "showBanner b1"; "show " with the space counts only the first. An empty
  // prefix counts every call.
  for (const auto& call : calls_) n += call.rfind(prefix, 0) == 0 ? 1 : 0;
  return n;
}

// The flag changes at once but the notice is queued, so IsInitialized() is already true when
// listeners hear of it.
void AdMediationFake::Initialized() {
  initialized_ = true;
  Raise({AdNoticeKind::SdkInitialized, AdKind::Interstitial, "", {}, {}, {}});
}

// Does not touch ready_; a test that wants IsAdReady to agree must call SetReady as well.
void AdMediationFake::Loaded(AdKind kind, const std::string& adUnitId) {
  Raise({AdNoticeKind::Loaded, kind, adUnitId, {adUnitId, "", 0, "stand-in"}, {}, {}});
}

void AdMediationFake::LoadFailed(AdKind kind, const std::string& adUnitId, AdErrorCode code, std::string message) {
  Raise({AdNoticeKind::LoadFailed, kind, adUnitId, {}, {code, std::move(message)}, {}});
}

void AdMediationFake::Displayed(AdKind kind, const std::string& adUnitId, double revenue, std::string placement) {
  Raise({AdNoticeKind::Displayed, kind, adUnitId, {adUnitId, std::move(placement), revenue, "stand-in"}, {}, {}});
}

void AdMediationFake::Hidden(AdKind kind, const std::string& adUnitId, double revenue, std::string placement) {
  Raise({AdNoticeKind::Hidden, kind, adUnitId, {adUnitId, std::move(placement), revenue, "stand-in"}, {}, {}});
}

void AdMediationFake::DisplayFailed(AdKind kind, const std::string& adUnitId, int code) {
  // The enum's underlying type is fixed as int, so a code without an enumerator is still a valid
  // value; AdErrorName turns it into "Unspecified".
  Raise({AdNoticeKind::DisplayFailed, kind, adUnitId, {}, {static_cast<AdErrorCode>(code), ""}, {}});
}

void AdMediationFake::Clicked(AdKind kind, const std::string& adUnitId) {
  Raise({AdNoticeKind::Clicked, kind, adUnitId, {adUnitId, "", 0, "stand-in"}, {}, {}});
}

void AdMediationFake::Rewarded(const std::string& adUnitId, std::string label, int amount) {
  Raise({AdNoticeKind::Reward, AdKind::Rewarded, adUnitId, {adUnitId, "", 0, "stand-in"}, {}, {std::move(label), amount}});
}

void AdMediationFake::BannerLoaded(const std::string& adUnitId) {
  Raise({AdNoticeKind::BannerLoaded, AdKind::Banner, adUnitId, {adUnitId, "", 0, "stand-in"}, {}, {}});
}

}  // namespace eng
