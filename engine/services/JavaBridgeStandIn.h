#pragma once
// The Java bridge on a desktop: a table of class names, each with a maker of
// its stand-in object. The maker's device-info class of the back-end client
// ("org.bridge.quarn.nativebridge.DeviceInfoBridge") and the event library's
// ("org.quarn.bridge.androidfoundationhelper.DeviceInfoBridge") are there from
// the start, answered from the host (HostFacts); other libraries register theirs.
#include <functional>
#include <map>

#include "engine/services/JavaBridge.h"

namespace eng {

class JavaBridgeStandIn : public JavaBridgeService {
 public:
  using Maker = std::function<std::shared_ptr<JavaObject>()>;
  static constexpr const char* kClientDeviceInfoClass = "org.bridge.quarn.nativebridge.DeviceInfoBridge";
  static constexpr const char* kEventDeviceInfoClass = "org.quarn.bridge.androidfoundationhelper.DeviceInfoBridge";

  JavaBridgeStandIn();
  // Replaces a class of that name.
  void RegisterClass(const std::string& className, Maker maker);
  std::shared_ptr<JavaObject> NewObject(const std::string& className) override;

  // The device-info object answered from the host's facts.
  static std::shared_ptr<JavaObject> MakeDeviceInfoBridge(const std::string& className);

 private:
  std::map<std::string, Maker> classes_;
};

}  // namespace eng
