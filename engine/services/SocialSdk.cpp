#include "engine/services/SocialSdk.h"

#include "engine/services/SocialSdkStandIn.h"

namespace eng {
namespace {

std::shared_ptr<SocialSdkService>& Current() {
  static auto* service = new std::shared_ptr<SocialSdkService>(std::make_shared<SocialSdkStandIn>());
  return *service;
}

}  // namespace

SocialSdkService& SocialSdk::Service() { return *Current(); }

// The replaced service may be destroyed here, so callers should fetch Service() again afterwards.
void SocialSdk::SetService(std::shared_ptr<SocialSdkService> service) {
  Current() = service ? std::move(service) : std::make_shared<SocialSdkStandIn>();
}

}  // namespace eng
