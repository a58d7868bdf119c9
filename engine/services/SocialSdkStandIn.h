#pragma once
// What takes social app events on a desktop: each call becomes a JSON line in
// services/social.jsonl ({"call":"logAppEvent","args":[name,sum or null,{map}]},
// numbers as JSON numbers, texts as strings). Its app facts are this machine's:
// version "1.0", the processor kind as model, the system's name and release.
#include "engine/services/SocialSdk.h"
#include "engine/services/StandInRecord.h"

namespace eng {

class SocialSdkStandIn : public SocialSdkService {
 public:
  SocialSdkStandIn();
  void LogAppEvent(const std::string& eventName, std::optional<float> valueToSum, const SocialParams& params) override;
  AppFacts Facts() const override { return facts_; }
  void SetFacts(AppFacts facts) { facts_ = std::move(facts); }

 private:
  AppFacts facts_;
  StandInRecord record_{"social.jsonl"};
};

}  // namespace eng
