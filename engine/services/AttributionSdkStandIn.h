#pragma once
// What takes attribution events on a desktop: each call becomes a JSON line in
// services/attribution.jsonl ({"call":"logEvent","args":[name,{map}]}).
#include "engine/services/AttributionSdk.h"

namespace eng {

class AttributionSdkStandIn : public AttributionSdkService {
 public:
  void LogEvent(const std::string& eventName, const TextParams& values) override;

 private:
  StandInRecord record_{"attribution.jsonl"};
};

}  // namespace eng
