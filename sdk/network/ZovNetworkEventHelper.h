#pragma once
// The optional request-log hook: every finished request is offered to it as
// ("network_request", "result", name + "-" + result). Nothing in the game sets
// it; the singleton object is still made by the first finished request.
#include <functional>
#include <string>

#include "core/singleton/Singleton.h"

namespace ZovNetwork {

using NetworkEventLogger = std::function<void(const std::string& eventName, const std::string& parameter,
                                              const std::string& value)>;

class ZovNetworkEventHelper : public Singleton<ZovNetworkEventHelper> {
 public:
  NetworkEventLogger EventLogger;

  static void logNetworkRequest(const std::string* requestName, const std::string& result);
};

}  // namespace ZovNetwork
