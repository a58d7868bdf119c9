#pragma once
// Device facts from the maker's Java class over the Java bridge, and the
// advertising id from the platform's query. A Java call that fails answers ""
// (0 for the time zone) with the bridge's log line, so a broken bridge never
// stops a login. StartFetch reports true with the query's answer, false at
// once when the query cannot start, and false after 5 s of the engine's real
// clock without an answer (a later answer still updates the id).
#include <memory>
#include <string>

#include "engine/services/JavaBridge.h"
#include "sdk/device/IDeviceCommonInfo.h"

namespace ZovDeviceInfo {

class DeviceCommonInfoAndroid : public IDeviceCommonInfo {
 public:
  static constexpr const char* androidDeviceInfoBridgeClassName = "org.bridge.quarn.nativebridge.DeviceInfoBridge";
  static constexpr float kFetchWaitSeconds = 5;

  // The client's Java class by default; the event library asks its own.
  explicit DeviceCommonInfoAndroid(std::string className = androidDeviceInfoBridgeClassName)
      : className_(std::move(className)) {}

  void StartFetch(ZovDeviceFetchResult resultHanlder) override;
  std::string CountryCode() override { return Text("CountryCode"); }
  int32_t TimeZone() override;
  std::string DeviceId() override { return Text("DeviceId"); }
  std::string AdvertiseId() override { return *advertiseId_; }
  std::string OriginalDeviceId() override { return DeviceId(); }
  std::string OriginalAdvertiseId() override { return AdvertiseId(); }
  std::string LocalizedModel() override { return ""; }
  std::string DeviceModel() override { return Text("DeviceModel"); }
  std::string OSTypeVersion() override { return Text("OSTypeVersion"); }
  std::string Platform() override { return "Android"; }
  std::string NewtworkConfig() override { return ""; }
  std::optional<std::string> Carrier() override { return Text("Carrier"); }
  std::string DeviceSavedUserName() override { return Text("DeviceSavedUserName"); }
  std::string LocalLanguageCode() override { return "CN"; }
  void DeleteUserFromDevice() override {}
  std::string IsVPN() override { return Text("checkForVPNConnectivity"); }
  std::string MCCMNC() override { return Text("CurrentNetworkMCCInfo"); }

 private:
  std::string Text(const char* method);
  eng::JavaObject* Bridge();

  std::string className_;
  std::shared_ptr<eng::JavaObject> javaObject_;
  bool triedBridge_ = false;
  std::shared_ptr<std::string> advertiseId_ = std::make_shared<std::string>();
};

}  // namespace ZovDeviceInfo
