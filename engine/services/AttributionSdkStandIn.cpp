#include "engine/services/AttributionSdkStandIn.h"

namespace eng {

void AttributionSdkStandIn::LogEvent(const std::string& eventName, const TextParams& values) {
  record_.Write("logEvent", nlohmann::ordered_json::array({eventName, StandInRecord::Object(values)}));
}

}  // namespace eng
