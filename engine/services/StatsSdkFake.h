#pragma once
// The tests' analytics service: keeps every call in order as a readable line
// ("start key channel", "log on", "event name", "event name {k=v,...}",
// "counted name null 3", "counted name {k=v} 3").
#include <string>
#include <vector>

#include "engine/services/StatsSdk.h"

namespace eng {

class StatsSdkFake : public StatsSdkService {
 public:
  void Start(const std::string& appKey, const std::string& channel) override {
    calls_.push_back("start " + appKey + " " + channel);
  }
  void SetLogEnabled(bool enabled) override { calls_.push_back(enabled ? "log on" : "log off"); }
  void LogEvent(const std::string& eventName) override { calls_.push_back("event " + eventName); }
  void LogEvent(const std::string& eventName, const TextParams& attributes) override {
    calls_.push_back("event " + eventName + " " + Map(attributes));
  }
  void LogCountedEvent(const std::string& eventName, const TextParams* attributes, int number) override {
    calls_.push_back("counted " + eventName + " " + (attributes ? Map(*attributes) : "null") + " " +
                     std::to_string(number));
  }
  const std::vector<std::string>& Calls() const { return calls_; }
  void Clear() { calls_.clear(); }

  static std::string Map(const TextParams& params) {
    std::string out = "{";
    for (size_t i = 0; i < params.size(); ++i) out += (i ? "," : "") + params[i].first + "=" + params[i].second;
    return out + "}";
  }

 private:
  std::vector<std::string> calls_;
};

}  // namespace eng
