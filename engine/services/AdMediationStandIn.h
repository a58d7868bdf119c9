#pragma once
// What mediates adverts on a desktop: a load takes a few seconds of real time
// and fills at a set rate (else "NoFill"), a shown advert lasts a few seconds
// (a card in a window, the clock alone headless) and a rewarded one earns when
// it runs to the end; a banner loads like an advert. Each call is a JSON line
// in services/ads.jsonl, the key redacted.
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>

#include "engine/services/AdCard.h"
#include "engine/services/AdMediation.h"
#include "engine/services/StandInRecord.h"

namespace eng {

// What every rewarded advert does: runs to its reward, is closed early (hidden,
// no reward), or never fills, so the game finds none to show.
enum class RewardedOutcome { Earn, Close, Unavailable };

struct AdStandInSettings {
  double fillRate = 1.0;     // chance a load fills, 0..1
  double loadSeconds = 2.0;  // real seconds a load takes
  double showSeconds = 5.0;  // real seconds an advert stays on screen
  double revenue = 0.01;     // per impression
  uint32_t seed = 1;         // the fill draws
  RewardedOutcome rewarded = RewardedOutcome::Earn;
};

class AdMediationStandIn : public AdMediationService {
 public:
  AdMediationStandIn();
  ~AdMediationStandIn() override;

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
  void Update() override;

  // Out-of-range values are clamped (a rate to 0..1, times to at least 0).
  void Configure(const AdStandInSettings& settings);
  const AdStandInSettings& Settings() const { return settings_; }
  // Whether shown adverts draw a card (a backend that draws pixels); else the clock alone ends them.
  void SetDrawCards(bool on) { drawCards_ = on; }
  // The card of the advert on screen, if one is drawn.
  AdCard* Card() const { return card_.get(); }
  // Closes the advert on screen as its button would (early: a rewarded one earns nothing).
  void CloseNow();

 private:
  enum class UnitState { Idle, Loading, Ready, Showing };
  struct Unit {
    UnitState state = UnitState::Idle;
    double doneAt = 0;
  };
  struct Showing {
    AdKind kind = AdKind::Interstitial;
    std::string adUnitId;
    std::string placement;
    double endAt = 0;
  };
  using Key = std::pair<AdKind, std::string>;

  AdInfo InfoOf(const std::string& adUnitId, const std::string& placement) const;
  void FinishLoad(const Key& key, Unit& unit);
  // Ends the advert on screen: earned when it ran its whole time.
  void EndShow(bool earned);

  AdStandInSettings settings_;
  std::mt19937 random_;
  std::map<Key, Unit> units_;
  std::map<std::string, bool> bannersVisible_;
  std::unique_ptr<Showing> showing_;
  std::unique_ptr<AdCard> card_;
  bool drawCards_ = false;
  bool initialized_ = false;
  StandInRecord record_{"ads.jsonl"};
};

}  // namespace eng
