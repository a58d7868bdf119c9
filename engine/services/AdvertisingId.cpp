/*
 * Holds the process-wide advertising-identifier service, created on first use and replaced in
 * place by SetService; references from Service() do not keep a replaced service alive.
 */
#include "engine/services/AdvertisingId.h"

#include "engine/services/AdvertisingIdStandIn.h"

namespace eng {
namespace {

std::shared_ptr<AdvertisingIdService>& Current() {
  static auto* service = new std::shared_ptr<AdvertisingIdService>(std::make_shared<AdvertisingIdStandIn>());
  return *service;
}

}  // namespace

AdvertisingIdService& AdvertisingId::Service() { return *Current(); }

void AdvertisingId::SetService(std::shared_ptr<AdvertisingIdService> service) {
  Current() = service ? std::move(service) : std::make_shared<AdvertisingIdStandIn>();
}

}  // namespace eng
