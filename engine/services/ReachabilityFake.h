#pragma once
// The tests' reachability: whatever the test sets (the local network by default).
#include "engine/services/Reachability.h"

namespace eng {

class ReachabilityFake : public ReachabilityService {
 public:
  void Set(NetworkReachability value) { value_ = value; }
  NetworkReachability InternetReachability() override { return value_; }

 private:
  NetworkReachability value_ = NetworkReachability::ReachableViaLocalAreaNetwork;
};

}  // namespace eng
