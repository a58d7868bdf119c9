/*
 * Keeps the bridge in use in one shared pointer, which Service() dereferences and SetService()
 * replaces.
 */
#include "engine/services/JavaBridge.h"

#include "engine/services/JavaBridgeStandIn.h"

namespace eng {
namespace {

// Allocated once and never deleted, so it stays reachable during static destruction.
std::shared_ptr<JavaBridgeService>& Current() {
  static auto* service = new std::shared_ptr<JavaBridgeService>(std::make_shared<JavaBridgeStandIn>());
  return *service;
}

}  // namespace

JavaBridgeService& JavaBridge::Service() { return *Current(); }

void JavaBridge::SetService(std::shared_ptr<JavaBridgeService> service) {
  Current() = service ? std::move(service) : std::make_shared<JavaBridgeStandIn>();
}

}  // namespace eng
