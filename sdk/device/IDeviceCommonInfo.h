#pragma once
// Facts about the device for the back-end client, one implementation per
// platform. StartFetch refreshes the advertising id and reports back once.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace ZovDeviceInfo {

using ZovDeviceFetchResult = std::function<void(bool success)>;

class IDeviceCommonInfo {
 public:
  virtual ~IDeviceCommonInfo() = default;
  virtual void StartFetch(ZovDeviceFetchResult resultHanlder) = 0;
  virtual std::string CountryCode() = 0;
  virtual int32_t TimeZone() = 0;
  virtual std::string DeviceId() = 0;
  virtual std::string AdvertiseId() = 0;
  virtual std::string OriginalDeviceId() = 0;
  virtual std::string OriginalAdvertiseId() = 0;
  virtual std::string LocalizedModel() = 0;
  virtual std::string DeviceModel() = 0;
  virtual std::string OSTypeVersion() = 0;
  virtual std::string Platform() = 0;
  virtual std::string NewtworkConfig() = 0;
  virtual std::optional<std::string> Carrier() = 0;
  virtual std::string DeviceSavedUserName() = 0;
  virtual std::string LocalLanguageCode() = 0;
  virtual void DeleteUserFromDevice() = 0;
  virtual std::string IsVPN() = 0;
  virtual std::string MCCMNC() = 0;
};

}  // namespace ZovDeviceInfo
