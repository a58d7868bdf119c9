#pragma once
// What takes the analytics service's calls on a desktop: each becomes a JSON
// line in services/stats.jsonl ("start" with the key as "(set, N chars)",
// "setLogEnabled", "logEvent" with or without a map, "logCountedEvent" with the
// map or null and the number).
#include "engine/services/StatsSdk.h"

namespace eng {

class StatsSdkStandIn : public StatsSdkService {
 public:
  void Start(const std::string& appKey, const std::string& channel) override;
  void SetLogEnabled(bool enabled) override;
  void LogEvent(const std::string& eventName) override;
  void LogEvent(const std::string& eventName, const TextParams& attributes) override;
  void LogCountedEvent(const std::string& eventName, const TextParams* attributes, int number) override;

 private:
  StandInRecord record_{"stats.jsonl"};
};

}  // namespace eng
