#pragma once
// The optional analytics service as the game calls it: started with an app key
// and a channel, a log switch, and plain, mapped and counted events. The game
// reaches it through StatsSdk::Service(); the stand-in (records each call in
// services/stats.jsonl) is used by default and tests put in a fake.
#include <memory>
#include <string>

#include "engine/services/StandInRecord.h"

namespace eng {

class StatsSdkService {
 public:
  virtual ~StatsSdkService() = default;
  virtual void Start(const std::string& appKey, const std::string& channel) = 0;
  virtual void SetLogEnabled(bool enabled) = 0;
  virtual void LogEvent(const std::string& eventName) = 0;
  // Maps are read during the call only; callers reuse them afterwards.
  virtual void LogEvent(const std::string& eventName, const TextParams& attributes) = 0;
  // attributes may be null.
  virtual void LogCountedEvent(const std::string& eventName, const TextParams* attributes, int number) = 0;
};

class StatsSdk {
 public:
  static StatsSdkService& Service();
  // Null: back to the stand-in.
  static void SetService(std::shared_ptr<StatsSdkService> service);
};

}  // namespace eng
