#pragma once
// Reachability on a desktop: an interface that is up and running, not the
// loopback, with an IPv4 or IPv6 address counts as the local network;
// otherwise nothing is reachable. Asked afresh at every query.
#include "engine/services/Reachability.h"

namespace eng {

class ReachabilityStandIn : public ReachabilityService {
 public:
  NetworkReachability InternetReachability() override;
};

}  // namespace eng
