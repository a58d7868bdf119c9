#pragma once
// The tests' social SDK: keeps a copy of every app event in order; its app
// facts are whatever the test sets (all none at first).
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
  void LogAppEvent(const std::string& eventName, std::optional<float> valueToSum, const SocialParams& params) override {
    events_.push_back({eventName, valueToSum, params});
  }
  AppFacts Facts() const override { return facts; }
  const std::vector<Event>& Events() const { return events_; }
  void Clear() { events_.clear(); }

  AppFacts facts;

 private:
  std::vector<Event> events_;
};

}  // namespace eng
