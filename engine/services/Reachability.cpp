#include "engine/services/Reachability.h"

#include "engine/services/ReachabilityStandIn.h"

namespace eng {
namespace {

// The holder is made on first use and not deleted, so it stays valid during static destruction at
// exit.
std::shared_ptr<ReachabilityService>& Current() {
  static auto* service = new std::shared_ptr<ReachabilityService>(std::make_shared<ReachabilityStandIn>());
  return *service;
}

}  // namespace

ReachabilityService& Reachability::Service() { return *Current(); }

void Reachability::SetService(std::shared_ptr<ReachabilityService> service) {
  // The old service dies here unless shared elsewhere, so a reference from Service() must not be
  // kept across this call.
  Current() = service ? std::move(service) : std::make_shared<ReachabilityStandIn>();
}

std::string Reachability::Name(NetworkReachability value) {
  switch (value) {
    case NetworkReachability::NotReachable: return "NotReachable";
    case NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
    case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
  }
  return "NotReachable";
}

}  // namespace eng
