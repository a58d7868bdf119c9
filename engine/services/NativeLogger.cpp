#include "engine/services/NativeLogger.h"

#include "engine/services/NativeLoggerStandIn.h"

namespace eng {
namespace {

std::shared_ptr<NativeLoggerSdk>& Current() {
  static auto* service = new std::shared_ptr<NativeLoggerSdk>(std::make_shared<NativeLoggerStandIn>());
  return *service;
}

}  // namespace

NativeLoggerSdk& NativeLogger::GetInstance() { return *Current(); }

void NativeLogger::SetService(std::shared_ptr<NativeLoggerSdk> service) {
  // Replacing the pointer also drops the settings held by the old object, unless another owner
  // keeps it.
  Current() = service ? std::move(service) : std::make_shared<NativeLoggerStandIn>();
}

}  // namespace eng
