#pragma once
// The mobile-attribution SDK as the game calls it: in-app events, each a name
// and a text map. The game reaches it through AttributionSdk::Service(); the
// stand-in (records each call in services/attribution.jsonl) is used by default
// and tests put in a fake.
#include <memory>
#include <string>

#include "engine/services/StandInRecord.h"

namespace eng {

class AttributionSdkService {
 public:
  virtual ~AttributionSdkService() = default;
  // The map is read during the call only; callers reuse it afterwards.
  virtual void LogEvent(const std::string& eventName, const TextParams& values) = 0;
};

class AttributionSdk {
 public:
  static AttributionSdkService& Service();
  // Null: back to the stand-in.
  static void SetService(std::shared_ptr<AttributionSdkService> service);
};

}  // namespace eng
