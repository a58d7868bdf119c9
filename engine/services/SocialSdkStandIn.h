#pragma once
// What takes social app events on a desktop: each call becomes a JSON line in
// services/social.jsonl ({"call":"logAppEvent","args":[name,sum or null,{map}]},
// numbers as JSON numbers, texts as strings; the app id as "(set, N chars)").
// Its app facts are this machine's: version "1.0", the processor kind as model,
// the system's name and release. Init calls back on the main thread a frame
// later; there is never a deferred app link. Once events before Init are
// refused (as the service does), such an event is logged as a warning and
// written with "refused".
#include <memory>

#include "engine/services/SocialSdk.h"
#include "engine/services/StandInRecord.h"

namespace eng {

class SocialSdkStandIn : public SocialSdkService {
 public:
  SocialSdkStandIn();
  // For every stand-in of this process; off until the set-up initialises the SDK.
  static void RefuseEventsBeforeInit(bool refuse);

  bool IsInitialized() const override { return *initialized_; }
  void Init(const std::string& appId, const SocialInitOptions& options, HideCallback onHide,
            InitCallback onInit) override;
  void ActivateApp() override;
  void FetchDeferredAppLinkData(AppLinkCallback callback) override;
  // What the SDK does when it covers (false) or uncovers (true) the game.
  void Hide(bool isGameShown);
  void LogAppEvent(const std::string& eventName, std::optional<float> valueToSum, const SocialParams& params) override;
  AppFacts Facts() const override { return facts_; }
  void SetFacts(AppFacts facts) { facts_ = std::move(facts); }

 private:
  AppFacts facts_;
  // Shared with the init callback in flight, which may outlive this stand-in.
  std::shared_ptr<bool> initialized_ = std::make_shared<bool>(false);
  HideCallback onHide_;
  StandInRecord record_{"social.jsonl"};
};

}  // namespace eng
