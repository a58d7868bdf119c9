/*
 * Writes the request record first, then answers inside the same call.
 */
#include "engine/services/TrackingPromptStandIn.h"

namespace eng {

void TrackingPromptStandIn::Request(Answer answer) {
  record_.Write("request", nlohmann::ordered_json::array({AppTrackingStatusName(Status())}));
  if (answer) answer(Status());
}

}  // namespace eng
