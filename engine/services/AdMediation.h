#pragma once
// The advert-mediation SDK as the game calls it: a key and an initialisation,
// then per advert kind load, ready and show, and one banner per unit. Every
// notice arrives on the main thread on a later drain of its queue, never
// within the call that caused it. The stand-in is used by default; tests put
// in the scriptable fake.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng {

enum class AdKind { Interstitial, Rewarded, Banner };
// "interstitial", "rewarded", "banner".
const char* AdKindName(AdKind kind);

enum class AdErrorCode : int {
  Unspecified = -1,
  NoFill = 204,
  NetworkError = -1000,
  NotInitialized = -5,
  AdNotReady = -24,
  AlreadyShowing = -23,
};
// The code's name ("NoFill", ...) as log lines and logger events carry it.
const char* AdErrorName(AdErrorCode code);

struct AdInfo {
  std::string adUnitId;
  std::string placement;
  double revenue = 0;
  std::string networkName;
};

struct AdError {
  AdErrorCode code = AdErrorCode::Unspecified;
  std::string message;
};

struct AdReward {
  std::string label;
  int amount = 0;
};

enum class AdNoticeKind { SdkInitialized, Loaded, LoadFailed, Displayed, Hidden, DisplayFailed, Clicked, Reward, BannerLoaded };
const char* AdNoticeName(AdNoticeKind what);

struct AdNotice {
  AdNoticeKind what = AdNoticeKind::Loaded;
  AdKind kind = AdKind::Interstitial;
  std::string adUnitId;
  AdInfo info;    // loaded, displayed, hidden, clicked, reward, banner loaded
  AdError error;  // load failed, display failed
  AdReward reward;
};

enum class BannerPosition { BottomCenter, TopCenter };

class AdMediationService {
 public:
  using Listener = std::function<void(const AdNotice&)>;

  AdMediationService();
  virtual ~AdMediationService() = default;

  virtual void SetSdkKey(const std::string& key) = 0;
  // Raises SdkInitialized later.
  virtual void InitializeSdk() = 0;
  virtual bool IsInitialized() const = 0;
  virtual void LoadAd(AdKind kind, const std::string& adUnitId) = 0;
  virtual bool IsAdReady(AdKind kind, const std::string& adUnitId) const = 0;
  // Showing a unit that is not ready raises DisplayFailed.
  virtual void ShowAd(AdKind kind, const std::string& adUnitId, const std::string& placement) = 0;
  virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  virtual void HideBanner(const std::string& adUnitId) = 0;
  virtual void DestroyBanner(const std::string& adUnitId) = 0;
  // Timed work (loads and shows that take seconds); the start-up shell calls it every frame.
  virtual void Update() {}

  // Listeners run in subscription order; one that throws is logged and the rest still run.
  int Subscribe(Listener listener);
  void Unsubscribe(int token);

 protected:
  // Queues the notice on the main thread; delivered at the next drain unless
  // this service is gone by then.
  void Raise(AdNotice notice);

 private:
  struct Listeners {
    std::vector<std::pair<int, Listener>> entries;
    int nextToken = 1;
    void Deliver(const AdNotice& notice);
  };
  std::shared_ptr<Listeners> listeners_;
};

class AdMediation {
 public:
  static AdMediationService& Service();
  // The same service, for owners that unsubscribe later from the one they subscribed to.
  static std::shared_ptr<AdMediationService> Shared();
  // Null: back to a fresh stand-in.
  static void SetService(std::shared_ptr<AdMediationService> service);
};

}  // namespace eng
