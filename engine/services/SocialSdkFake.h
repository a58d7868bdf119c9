#pragma once
// The tests' social SDK: keeps a copy of every app event and every start-up
// call in order; its app facts are whatever the test sets (all none at first).
// Init calls back when the test says (InitCallbackDue, a frame later in the
// game's terms); Hide plays the SDK covering or uncovering the game. With
// refuseBeforeInit, app events before initialisation are refused and counted.
#include <vector>

#include "engine/services/SocialSdk.h"

namespace eng {

class SocialSdkFake : public SocialSdkService {
 public:
  struct Event {
    std::string name;
    std::optional<float> valueToSum;
    SocialParams params;
  };
  bool IsInitialized() const override { return initialized_; }
  void Init(const std::string& appId, const SocialInitOptions& options, HideCallback onHide,
            InitCallback onInit) override {
    calls_.push_back("Init");
    appId_ = appId;
    options_ = options;
    onHide_ = std::move(onHide);
    pendingInit_ = std::move(onInit);
    initAccepted_ = !appId.empty();
  }
  // The init callback the SDK owes, if any; true when one ran.
  bool InitCallbackDue() {
    if (!pendingInit_) return false;
    initialized_ = initialized_ || initAccepted_;
    auto callback = std::move(pendingInit_);
    pendingInit_ = nullptr;
    callback();
    return true;
  }
  void ActivateApp() override { calls_.push_back(initialized_ ? "ActivateApp" : "ActivateApp refused"); }
  void FetchDeferredAppLinkData(AppLinkCallback callback) override {
    calls_.push_back("FetchDeferredAppLinkData");
    if (callback) callback(std::nullopt);
  }
  void Hide(bool isGameShown) {
    if (onHide_) onHide_(isGameShown);
  }
  void LogAppEvent(const std::string& eventName, std::optional<float> valueToSum, const SocialParams& params) override {
    if (refuseBeforeInit && !initialized_) {
      ++refused_;
      return;
    }
    events_.push_back({eventName, valueToSum, params});
  }
  AppFacts Facts() const override { return facts; }
  const std::vector<Event>& Events() const { return events_; }
  const std::vector<std::string>& Calls() const { return calls_; }
  const std::string& AppId() const { return appId_; }
  const SocialInitOptions& Options() const { return options_; }
  int Refused() const { return refused_; }
  void Clear() {
    events_.clear();
    calls_.clear();
  }

  AppFacts facts;
  bool refuseBeforeInit = false;

 private:
  std::vector<Event> events_;
  std::vector<std::string> calls_;
  std::string appId_;
  SocialInitOptions options_;
  HideCallback onHide_;
  InitCallback pendingInit_;
  bool initAccepted_ = false;
  bool initialized_ = false;
  int refused_ = 0;
};

}  // namespace eng
