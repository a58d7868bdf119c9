#pragma once
// The platform's network reachability, as the back-end libraries read it
// before a request. The game reaches it through Reachability::Service(); the
// stand-in looks at the host's interfaces (ReachabilityStandIn) and tests put
// in a fake.
#include <memory>
#include <string>

namespace eng {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class ReachabilityService {
 public:
  virtual ~ReachabilityService() = default;
  virtual NetworkReachability InternetReachability() = 0;
};

class Reachability {
 public:
  static ReachabilityService& Service();
  // Null: back to the stand-in.
  static void SetService(std::shared_ptr<ReachabilityService> service);
  // "NotReachable", "ReachableViaCarrierDataNetwork", "ReachableViaLocalAreaNetwork".
  static std::string Name(NetworkReachability value);
};

}  // namespace eng
