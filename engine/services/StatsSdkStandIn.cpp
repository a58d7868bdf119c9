/*
 * Turns each analytics call into one record line with its arguments in call order. No start-up
 * state is kept, so events sent before Start are recorded like later ones.
 */
#include "engine/services/StatsSdkStandIn.h"

namespace eng {

using Json = nlohmann::ordered_json;

void StatsSdkStandIn::Start(const std::string& appKey, const std::string& channel) {
  record_.Write("start", Json::array({StandInRecord::Secret(appKey), channel}));
}

void StatsSdkStandIn::SetLogEnabled(bool enabled) { record_.Write("setLogEnabled", Json::array({enabled})); }

void StatsSdkStandIn::LogEvent(const std::string& eventName) { record_.Write("logEvent", Json::array({eventName})); }

void StatsSdkStandIn::LogEvent(const std::string& eventName, const TextParams& attributes) {
  record_.Write("logEvent", Json::array({eventName, StandInRecord::Object(attributes)}));
}

void StatsSdkStandIn::LogCountedEvent(const std::string& eventName, const TextParams* attributes, int number) {
  // Null attributes become JSON null, which stays distinct from an empty map, {}. A call without
  // attributes and with number 3 records [name,null,3].
  Json map = attributes ? StandInRecord::Object(*attributes) : Json(nullptr);
  record_.Write("logCountedEvent", Json::array({eventName, map, number}));
}

}  // namespace eng
