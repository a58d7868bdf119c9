#pragma once
// The device facts of the back-end client: every fact of IDeviceCommonInfo,
// forwarded to the platform's implementation (Android's, made on first use),
// and the device's statistics group kept under "Stats_first_launch_time1".
#include <memory>

#include "sdk/device/IDeviceCommonInfo.h"

namespace ZovDeviceInfo {

class ZovDeviceCommonInfoFetcher {
 public:
  static constexpr const char* kStatsChannelKey = "Stats_first_launch_time1";

  static void StartFetch(ZovDeviceFetchResult resultHanlder) { Info().StartFetch(std::move(resultHanlder)); }
  static std::string CountryCode() { return Info().CountryCode(); }
  static int32_t TimeZone() { return Info().TimeZone(); }
  static std::string DeviceId() { return Info().DeviceId(); }
  static std::string AdvertiseId() { return Info().AdvertiseId(); }
  static std::string OriginalDeviceId() { return Info().OriginalDeviceId(); }
  static std::string OriginalAdvertiseId() { return Info().OriginalAdvertiseId(); }
  static std::string LocalizedModel() { return Info().LocalizedModel(); }
  static std::string DeviceModel() { return Info().DeviceModel(); }
  static std::string OSTypeVersion() { return Info().OSTypeVersion(); }
  static std::string Platform() { return Info().Platform(); }
  static std::string NewtworkConfig() { return Info().NewtworkConfig(); }
  static std::optional<std::string> Carrier() { return Info().Carrier(); }
  static std::string DeviceSavedUserName() { return Info().DeviceSavedUserName(); }
  static std::string LocalLanguageCode() { return Info().LocalLanguageCode(); }
  static void DeleteUserFromDevice() { Info().DeleteUserFromDevice(); }
  static std::string IsVPN() { return Info().IsVPN(); }
  static std::string MCCMNC() { return Info().MCCMNC(); }

  // The stored group, else "group_" + (last three hex digits of MD5(DeviceId)) % 4 + 1, stored and saved.
  static std::string StatsChannelString();
  static void SetStatsChannelString(const std::string& channel);
  // The group a device id falls in.
  static std::string StatsChannelOf(const std::string& deviceId);

  // A fresh Android implementation (tests, a fresh run: the bridge object is made again).
  static void Reset();
  static void SetCommonInfo(std::unique_ptr<IDeviceCommonInfo> info);

 private:
  static IDeviceCommonInfo& Info();
  static inline std::unique_ptr<IDeviceCommonInfo> commonInfo;
};

}  // namespace ZovDeviceInfo
