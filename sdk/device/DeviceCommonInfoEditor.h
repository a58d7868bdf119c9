/*
 * Stands in for a real device with constant answers, so each editor run presents the same device
 * id, advertising id and therefore the same derived statistics group. No bridge, timer or stored
 * state is involved.
 */
#pragma once
// Fixed device facts for editor runs; the fetch reports true at once.
#include "sdk/device/IDeviceCommonInfo.h"

namespace ZovDeviceInfo {

class DeviceCommonInfoEditor : public IDeviceCommonInfo {
 public:
  // The ten digits and the 26 lower-case letters.
  static constexpr const char* constant = "0123456789abcdefghijklmnopqrstuvwxyz";

  void StartFetch(ZovDeviceFetchResult resultHanlder) override {
    // The handler runs inside the StartFetch call, so a caller must have its own state ready
    // before calling. An empty handler is skipped.
    if (resultHanlder) resultHanlder(true);
  }
  std::string CountryCode() override { return "US"; }
  int32_t TimeZone() override { return 8; }
  std::string DeviceId() override { return "e1d2c3b4a5f60718"; }
  std::string AdvertiseId() override { return "3f2a9c4e-7b1d-4e8a-9c6f-2d5b8a1e7c30"; }
  std::string OriginalDeviceId() override { return DeviceId(); }
  std::string OriginalAdvertiseId() override { return AdvertiseId(); }
  std::string LocalizedModel() override { return "Desktop"; }
  std::string DeviceModel() override { return "Desktop Editor"; }
  std::string OSTypeVersion() override { return "Editor 1.0"; }
  std::string Platform() override { return "Android"; }
  std::string NewtworkConfig() override { return "editor"; }
  // No value at all here, whereas the Android class always returns a string, possibly empty;
  // callers must handle both.
  std::optional<std::string> Carrier() override { return std::nullopt; }
  std::string DeviceSavedUserName() override;
  std::string LocalLanguageCode() override { return "EN"; }
  void DeleteUserFromDevice() override {}
  std::string IsVPN() override { return "false"; }
  std::string MCCMNC() override { return ""; }
};

}  // namespace ZovDeviceInfo
