/*
 * Maps class names to makers and runs the maker on each NewObject call, so nothing is cached here
 * between requests. The constructor enters two names that share one set of device-info methods.
 * Those methods ask HostFacts when they are called, not when the object is built.
 */
#include "engine/services/JavaBridgeStandIn.h"

#include "engine/base/Log.h"
#include "engine/services/HostFacts.h"
#include "engine/services/JavaObjectStandIn.h"

namespace eng {

JavaBridgeStandIn::JavaBridgeStandIn() {
  RegisterClass(kClientDeviceInfoClass, [] { return MakeDeviceInfoBridge(kClientDeviceInfoClass); });
  RegisterClass(kEventDeviceInfoClass, [] { return MakeDeviceInfoBridge(kEventDeviceInfoClass); });
}

void JavaBridgeStandIn::RegisterClass(const std::string& className, Maker maker) {
  classes_[className] = std::move(maker);
}

std::shared_ptr<JavaObject> JavaBridgeStandIn::NewObject(const std::string& className) {
  auto it = classes_.find(className);
  // An empty maker counts as a missing class, since calling an empty std::function throws
  // std::bad_function_call.
  if (it == classes_.end() || !it->second) {
    static Logger log = GetLogger("JavaBridge");
    log->error("no Java class {}", className);
    return nullptr;
  }
  return it->second();
}

// The Text or Int wrapper decides which call answers a method: TimeZone is an Int, so
// CallString("TimeZone") gives nothing, and checkForVPNConnectivity is the text "true" or "false",
// not an int.
std::shared_ptr<JavaObject> JavaBridgeStandIn::MakeDeviceInfoBridge(const std::string& className) {
  using Text = std::function<std::string()>;
  using Int = std::function<int()>;
  auto object = std::make_shared<JavaObjectStandIn>(className);
  object->Define("CountryCode", Text([] { return HostFacts::CountryCode(); }))
      .Define("TimeZone", Int([] { return HostFacts::TimeZoneHours(); }))
      .Define("DeviceId", Text([] { return HostFacts::DeviceId(); }))
      .Define("DeviceModel", Text([] { return HostFacts::Model(); }))
      .Define("OSTypeVersion", Text([] { return HostFacts::OsVersion(); }))
      .Define("Carrier", Text([] { return std::string(); }))
      .Define("DeviceSavedUserName", Text([] { return std::string(); }))
      .Define("checkForVPNConnectivity", Text([] { return HostFacts::HasVpnInterface() ? "true" : "false"; }))
      .Define("CurrentNetworkMCCInfo", Text([] { return std::string(); }));
  return object;
}

}  // namespace eng
