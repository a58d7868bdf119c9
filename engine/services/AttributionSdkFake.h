#pragma once
// The tests' attribution SDK: keeps a copy of every event in order.
#include <vector>

#include "engine/services/AttributionSdk.h"

namespace eng {

class AttributionSdkFake : public AttributionSdkService {
 public:
  struct Event {
    std::string name;
    TextParams values;
  };
  void LogEvent(const std::string& eventName, const TextParams& values) override {
    events_.push_back({eventName, values});
  }
  const std::vector<Event>& Events() const { return events_; }
  void Clear() { events_.clear(); }

 private:
  std::vector<Event> events_;
};

}  // namespace eng
