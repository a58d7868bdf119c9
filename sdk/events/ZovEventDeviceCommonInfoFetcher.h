#pragma once
// The event library's device facts: the same facts as the client's, asked of
// the maker's Java class "org.quarn.bridge.androidfoundationhelper.DeviceInfoBridge"
// (Android's implementation, made on first use), and the statistics group
// kept under "Stats_first_launch_time1", hashed over the ASCII form of the
// device id (each character beyond ASCII counts as "?").
#include <memory>
#include <string>

#include "sdk/device/IDeviceCommonInfo.h"

namespace ZovEventSystem {

using ZovEventDeviceFetchResult = ZovDeviceInfo::ZovDeviceFetchResult;
using IZovEventDeviceCommonInfo = ZovDeviceInfo::IDeviceCommonInfo;

class ZovEventDeviceCommonInfoFetcher {
 public:
  static constexpr const char* androidDeviceInfoBridgeClassName =
      "org.quarn.bridge.androidfoundationhelper.DeviceInfoBridge";
  static constexpr const char* kStatsChannelKey = "Stats_first_launch_time1";

  static void StartFetch(ZovEventDeviceFetchResult result) { Info().StartFetch(std::move(result)); }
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

  static std::string StatsChannelString();
  static void SetStatsChannelString(const std::string& channel);
  // The group of a device id (UTF-8), hashed over its ASCII form.
  static std::string StatsChannelOf(const std::string& deviceId);
  // The id as ASCII: each code point beyond it (or a broken byte) is "?",
  // one beyond the 16-bit range "??", as a 16-bit text counts it.
  static std::string AsciiForm(const std::string& utf8);

  static void Reset();
  static void SetCommonInfo(std::unique_ptr<IZovEventDeviceCommonInfo> info);

 private:
  static IZovEventDeviceCommonInfo& Info();
  static inline std::unique_ptr<IZovEventDeviceCommonInfo> commonInfo;
};

}  // namespace ZovEventSystem
