/*
 * Supplies the parts of the request records that depend on live state: the cached user's id for
 * routes, the query text of the event calls, and the device and network facts of the login body. A
 * route is settled while its operation record is built, but login facts are read afresh whenever a
 * body is visited. A user id that changes in between therefore does not reach a route already
 * made.
 */
#include "sdk/client/ClientOperations.h"

#include "engine/services/Reachability.h"
#include "sdk/client/ZovUserInfoCache.h"
#include "sdk/device/ZovDeviceCommonInfoFetcher.h"
#include "sdk/network/BackendSettings.h"
#include "sdk/network/RouteText.h"

namespace ZovClient {

using ZovDeviceInfo::ZovDeviceCommonInfoFetcher;

std::string RouteUserId() {
  // Only a null id takes the fallback; an id that is set but empty is encoded like any other.
  const OptText& id = ZovUserInfoCache::Instance().CurrentUser().user_id;
  return id ? ZovNetwork::EncodeRouteText(*id) : std::string("no_user_id");
}

std::string WalletUserId() {
  const OptText& id = ZovUserInfoCache::Instance().CurrentUser().user_id;
  return id ? ZovNetwork::EncodeRouteText(*id) : std::string();
}

void EventSpecificAPIOperation::ConfigLeaderBoardPath(const std::string& event_id) {
  // Meant for one call per record: the text is appended to the constructor's path, so a repeat
  // would leave two queries.
  route += "?event_id=" + ZovNetwork::EncodeRouteText(event_id);
}

void LeaderBoardAPIOperation::ConfigLeaderBoardPath(const std::string& event_id,
                                                    const std::optional<std::string>& sub_event_id) {
  route += "?event_id=" + ZovNetwork::EncodeRouteText(event_id);
  // Event "e1" with sub-event "s2" gives "?event_id=e1&sub_event_id=s2"; a sub id that is set but
  // empty still adds its key.
  if (sub_event_id) route += "&sub_event_id=" + ZovNetwork::EncodeRouteText(*sub_event_id);
}

ReportClickOperation::ReportClickOperation() {
  route = std::string("/tbc/sync_time/") + kCodeName + "_" +
          ZovNetwork::EncodeRouteText(ZovNetwork::BackendSettings::Current().sampleToken);
  method = "GET";
}

OptText LoginInputUserInfo::CachedUserName() { return ZovUserInfoCache::Instance().CurrentUser().name; }
OptText LoginInputUserInfo::DeviceCountryCode() { return ZovDeviceCommonInfoFetcher::CountryCode(); }
int32_t LoginInputUserInfo::DeviceTimeZone() { return ZovDeviceCommonInfoFetcher::TimeZone(); }

LoginInputDeviceInfo::Facts LoginInputDeviceInfo::Read() {
  Facts f;
  f.device_id = ZovDeviceCommonInfoFetcher::DeviceId();
  f.advertise_id = ZovDeviceCommonInfoFetcher::AdvertiseId();
  f.localizedModel = ZovDeviceCommonInfoFetcher::LocalizedModel();
  f.device_model = ZovDeviceCommonInfoFetcher::DeviceModel();
  f.os_TypeVersion = ZovDeviceCommonInfoFetcher::OSTypeVersion();
  f.platform = ZovDeviceCommonInfoFetcher::Platform();
  return f;
}

LoginInputCommonInfo::Facts LoginInputCommonInfo::Read() {
  Facts f;
  f.country_code = ZovDeviceCommonInfoFetcher::CountryCode();
  f.device_id = ZovDeviceCommonInfoFetcher::DeviceId();
  f.device_model = ZovDeviceCommonInfoFetcher::DeviceModel();
  // The reachability state goes out as its name, not as a number.
  f.network_type = eng::Reachability::Name(eng::Reachability::Service().InternetReachability());
  f.network_config = ZovDeviceCommonInfoFetcher::NewtworkConfig();
  f.carrier = ZovDeviceCommonInfoFetcher::Carrier();
  f.os_TypeVersion = ZovDeviceCommonInfoFetcher::OSTypeVersion();
  return f;
}

}  // namespace ZovClient
