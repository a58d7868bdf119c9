/*
 * Owns the one shared source of device facts and derives the statistics group from the device id.
 * The group is worked out once, then stored, and the stored one is used from then on.
 */
#include "sdk/events/ZovEventDeviceCommonInfoFetcher.h"

#include "core/settings/LocalSetting.h"
#include "core/util/Digest.h"
#include "sdk/device/DeviceCommonInfoAndroid.h"

namespace ZovEventSystem {

IZovEventDeviceCommonInfo& ZovEventDeviceCommonInfoFetcher::Info() {
  // Made only when none is set, so a source given through SetCommonInfo beforehand is used
  // instead; after Reset or a null one, the next call makes a new Android one.
  if (!commonInfo) commonInfo = std::make_unique<ZovDeviceInfo::DeviceCommonInfoAndroid>(androidDeviceInfoBridgeClassName);
  return *commonInfo;
}

void ZovEventDeviceCommonInfoFetcher::Reset() { commonInfo.reset(); }

void ZovEventDeviceCommonInfoFetcher::SetCommonInfo(std::unique_ptr<IZovEventDeviceCommonInfo> info) {
  commonInfo = std::move(info);
}

std::string ZovEventDeviceCommonInfoFetcher::AsciiForm(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      out.push_back(static_cast<char>(lead));
      ++i;
      continue;
    }
    size_t length = lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    bool whole = i + length <= utf8.size() && length > 1;
    for (size_t k = 1; whole && k < length; ++k) whole = (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80;
    // A broken sequence uses up one byte only, so the byte after it is examined afresh as a
    // possible start.
    if (!whole) length = 1;
    out += length == 4 ? "??" : "?";
    i += length;
  }
  return out;
}

std::string ZovEventDeviceCommonInfoFetcher::StatsChannelOf(const std::string& deviceId) {
  const std::string md5 = Digest::Md5Hex(AsciiForm(deviceId));
  // Takes the last three hex digits, 0 to 4095: "0ff" is 255, 255 % 4 is 3, and the result is
  // "group_4".
  const int last = std::stoi(md5.substr(md5.size() - 3), nullptr, 16);
  return "group_" + std::to_string(last % 4 + 1);
}

std::string ZovEventDeviceCommonInfoFetcher::StatsChannelString() {
  // A stored group wins even if the device id has changed since, which keeps the device in its
  // group.
  if (LocalSetting::Has(kStatsChannelKey)) return LocalSetting::GetString(kStatsChannelKey);
  const std::string group = StatsChannelOf(DeviceId());
  LocalSetting::SetString(kStatsChannelKey, group);
  LocalSetting::Save();
  return group;
}

void ZovEventDeviceCommonInfoFetcher::SetStatsChannelString(const std::string& channel) {
  LocalSetting::SetString(kStatsChannelKey, channel);
  LocalSetting::Save();
}

}  // namespace ZovEventSystem
