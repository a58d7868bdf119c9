#include "engine/services/Vibration.h"

#include "engine/services/VibrationStandIn.h"

namespace eng {
namespace {

std::shared_ptr<VibrationService>& Current() {
  static auto* service = new std::shared_ptr<VibrationService>(std::make_shared<VibrationStandIn>());
  return *service;
}

}  // namespace

// SetService can free the object behind this reference, so don't store it.
VibrationService& Vibration::Service() { return *Current(); }

void Vibration::SetService(std::shared_ptr<VibrationService> service) {
  Current() = service ? std::move(service) : std::make_shared<VibrationStandIn>();
}

}  // namespace eng
