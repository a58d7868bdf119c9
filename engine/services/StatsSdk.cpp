#include "engine/services/StatsSdk.h"

#include "engine/services/StatsSdkStandIn.h"

namespace eng {
namespace {

std::shared_ptr<StatsSdkService>& Current() {
  static auto* service = new std::shared_ptr<StatsSdkService>(std::make_shared<StatsSdkStandIn>());
  return *service;
}

}  // namespace

StatsSdkService& StatsSdk::Service() { return *Current(); }

// A replaced service may be destroyed here, so references from Service() should not be held across
// the call.
void StatsSdk::SetService(std::shared_ptr<StatsSdkService> service) {
  Current() = service ? std::move(service) : std::make_shared<StatsSdkStandIn>();
}

}  // namespace eng
