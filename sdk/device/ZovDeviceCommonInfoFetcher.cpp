/*
 * Holds one shared device-info object and derives or recalls the statistics group. An
 * implementation set through SetCommonInfo is used until it is replaced or reset; after Reset, or
 * a null one, the next question creates the Android one.
 */
#include "sdk/device/ZovDeviceCommonInfoFetcher.h"

#include "core/settings/LocalSetting.h"
#include "core/util/Digest.h"
#include "sdk/device/DeviceCommonInfoAndroid.h"

namespace ZovDeviceInfo {

IDeviceCommonInfo& ZovDeviceCommonInfoFetcher::Info() {
  if (!commonInfo) commonInfo = std::make_unique<DeviceCommonInfoAndroid>();
  return *commonInfo;
}

void ZovDeviceCommonInfoFetcher::Reset() { commonInfo.reset(); }

void ZovDeviceCommonInfoFetcher::SetCommonInfo(std::unique_ptr<IDeviceCommonInfo> info) { commonInfo = std::move(info); }

std::string ZovDeviceCommonInfoFetcher::StatsChannelOf(const std::string& deviceId) {
  const std::string md5 = Digest::Md5Hex(deviceId);
  // A digest ending in "a3f" gives 2623, whose remainder by 4 is 3, hence "group_4".
  const int last = std::stoi(md5.substr(md5.size() - 3), nullptr, 16);
  return "group_" + std::to_string(last % 4 + 1);
}

std::string ZovDeviceCommonInfoFetcher::StatsChannelString() {
  // A stored group wins, so a later change of device id does not move the device.
  if (LocalSetting::Has(kStatsChannelKey)) return LocalSetting::GetString(kStatsChannelKey);
  const std::string group = StatsChannelOf(DeviceId());
  LocalSetting::SetString(kStatsChannelKey, group);
  LocalSetting::Save();
  return group;
}

void ZovDeviceCommonInfoFetcher::SetStatsChannelString(const std::string& channel) {
  LocalSetting::SetString(kStatsChannelKey, channel);
  LocalSetting::Save();
}

}  // namespace ZovDeviceInfo
