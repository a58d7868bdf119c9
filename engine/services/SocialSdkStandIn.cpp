#include "engine/services/SocialSdkStandIn.h"

#include <sys/utsname.h>

namespace eng {

SocialSdkStandIn::SocialSdkStandIn() {
  facts_.appVersion = "1.0";
  struct utsname name {};
  if (::uname(&name) == 0) {
    facts_.deviceModel = std::string(name.machine);
    facts_.systemVersion = std::string(name.sysname) + " " + name.release;
  }
}

void SocialSdkStandIn::LogAppEvent(const std::string& eventName, std::optional<float> valueToSum,
                                   const SocialParams& params) {
  nlohmann::ordered_json map = nlohmann::ordered_json::object();
  for (const auto& [key, value] : params) {
    if (const auto* number = std::get_if<float>(&value)) {
      map[key] = StandInRecord::FloatAsWritten(*number);
    } else {
      map[key] = std::get<std::string>(value);
    }
  }
  nlohmann::ordered_json sum = valueToSum ? nlohmann::ordered_json(StandInRecord::FloatAsWritten(*valueToSum))
                                          : nlohmann::ordered_json(nullptr);
  record_.Write("logAppEvent", nlohmann::ordered_json::array({eventName, sum, map}));
}

}  // namespace eng
