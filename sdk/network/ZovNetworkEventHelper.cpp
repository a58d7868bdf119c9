/*
 * Turns a finished request into one logger event, and does nothing when the name is null or no
 * logger is set.
 */
#include "sdk/network/ZovNetworkEventHelper.h"

namespace ZovNetwork {

void ZovNetworkEventHelper::logNetworkRequest(const std::string* requestName, const std::string& result) {
  auto& helper = Instance();
  if (requestName && helper.EventLogger) helper.EventLogger("network_request", "result", *requestName + "-" + result);
}

}  // namespace ZovNetwork
