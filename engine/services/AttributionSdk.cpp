#include "engine/services/AttributionSdk.h"

#include "engine/services/AttributionSdkStandIn.h"

namespace eng {
namespace {

std::shared_ptr<AttributionSdkService>& Current() {
  // Never deleted, so it stays usable during static destruction.
  static auto* service = new std::shared_ptr<AttributionSdkService>(std::make_shared<AttributionSdkStandIn>());
  return *service;
}

}  // namespace

AttributionSdkService& AttributionSdk::Service() { return *Current(); }

void AttributionSdk::SetService(std::shared_ptr<AttributionSdkService> service) {
  Current() = service ? std::move(service) : std::make_shared<AttributionSdkStandIn>();
}

}  // namespace eng
