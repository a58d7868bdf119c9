#pragma once
// What the interstitial and rewarded loaders share: keep one advert of a unit
// loaded through the advert-mediation SDK, reload after every show, hide or
// display failure, retry failed loads after 2^n seconds (capped at 2048 s),
// and hand the SDK's notices on through handler slots. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Component.h"
#include "engine/services/AdMediation.h"
#include "engine/step/Step.h"

class AdLoader {
 public:
  // Handler slots; each receives the unit id first; an empty slot is skipped.
  struct Slots {
    std::function<void(const std::string&, const eng::AdInfo&)> displayed;
    std::function<void(const std::string&, int)> failed;
    std::function<void(const std::string&, const eng::AdInfo&)> hidden;
    std::function<void(const std::string&, const eng::AdInfo&)> clicked;
    std::function<void(const std::string&, const eng::AdError&)> loadFailed;
    std::function<void(const std::string&, const eng::AdReward&)> receivedReward;  // rewarded only
  };

  // Longest wait between retries: the wait after the eleventh failure in a row.
  static constexpr int kMaxBackOffExponent = 11;
  // More failures in a row than this also log that they keep failing.
  static constexpr int kManyFailures = 10;

  // host runs the scheduled retries; unitIdSource gives the unit id of the set-up
  // configuration; countImpression raises the logger's impression total.
  AdLoader(eng::AdKind kind, eng::Component* host, std::string loggerName, std::function<std::string()> unitIdSource,
           std::function<void()> countImpression);
  ~AdLoader();
  AdLoader(const AdLoader&) = delete;
  AdLoader& operator=(const AdLoader&) = delete;

  // The cached unit id, else the configured one (cached once not empty).
  const std::string& DefaultAdUnitId();
  // Subscribes the SDK's notices, clears the counts and the displayed and
  // reward slots, then loads the default unit.
  void Initialize();
  void Load(const std::string& adUnitId);
  void LoadAd() { Load(DefaultAdUnitId()); }
  void Show() { Show(DefaultAdUnitId()); }
  // Shows the unit if the SDK has it ready; otherwise nothing happens.
  void Show(const std::string& adUnitId);
  bool IsReady() { return IsReady(DefaultAdUnitId()); }
  bool IsReady(const std::string& adUnitId);

  // Consecutive load failures of a unit (0 when none).
  int FailureCount(const std::string& adUnitId) const;
  // Seconds until the scheduled retry, negative when none is waiting.
  double RetryIn() const;

  Slots slots;

 private:
  void OnNotice(const eng::AdNotice& notice);
  void OnLoadFailed(const std::string& adUnitId, const eng::AdError& error);
  eng::Step RetryAfter(double seconds);

  eng::AdKind kind_;
  eng::Component* host_;
  eng::Logger log_;
  std::function<std::string()> unitIdSource_;
  std::function<void()> countImpression_;
  std::string defaultAdUnitId_;
  std::map<std::string, int> retryAttemptDic_;
  std::shared_ptr<eng::AdMediationService> sdk_;
  int subscription_ = 0;
  eng::StepHandle retry_{};
  double retryAt_ = -1;
};
