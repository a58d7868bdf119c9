/*
 * Pairs operation records, whose constructors fix route and method, with input records, whose
 * Fields templates hand each body member to a visitor under its JSON name. The constructors read
 * the user cache through the two route helpers, so an operation has to be built after the cache
 * holds the wanted user. Most input members are plain values that the sender sets before the body
 * is written. The login records also fetch cached and device values during the visit itself.
 */
#pragma once
// The operation and input records of the client API: each operation's route
// (below "/v2"), method and type name, and each body's members in order, the
// four computed members of ZovAPIInput first. <uid> in a route is the cached
// user's id when the operation record is made, else "no_user_id" (the wallet
// routes append nothing then); ids are percent-encoded.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonBinding.h"
#include "sdk/client/ClientRecords.h"
#include "sdk/network/ZovAPI.h"

namespace ZovClient {

// The cached user's id as a route part: "no_user_id" when unknown.
std::string RouteUserId();
// The cached user's id, or "" when unknown (the wallet routes).
std::string WalletUserId();

// ---- operations ----

struct LoginAPIOperation : ZovNetwork::ZovAPIOperation {
  // A literal independent of the struct's own name: renaming the type leaves this text as it is.
  static constexpr const char* kTypeName = "LoginAPIOperation";
  // One statement joined by a comma, route first. A cached id of "42" gives "/user/42", a missing
  // one "/user/no_user_id".
  LoginAPIOperation() { route = "/user/" + RouteUserId(), method = "POST"; }
};
struct UpdateCurrentUserAPIOperation : ZovNetwork::ZovAPIOperation {
  static constexpr const char* kTypeName = "UpdateCurrentUserAPIOperation";
  // Route and method equal those of login and of the coins update, so the "action" in the body is
  // what tells the three requests apart.
  UpdateCurrentUserAPIOperation() { route = "/user/" + RouteUserId(), method = "POST"; }
};
struct UpdateUserCoinsAPIOperation : ZovNetwork::ZovAPIOperation {
  static constexpr const char* kTypeName = "UpdateUserCoinsAPIOperation";
  UpdateUserCoinsAPIOperation() { route = "/user/" + RouteUserId(), method = "POST"; }
};
struct DeductCoinsAPIOperation : ZovNetwork::ZovAPIOperation {
  static constexpr const char* kTypeName = "DeductCoinsAPIOperation";
  DeductCoinsAPIOperation() { route = "/coins/cost/" + RouteUserId(), method = "POST"; }
};
struct WatchVideoAPIOperation : ZovNetwork::ZovAPIOperation {
  static constexpr const char* kTypeName = "WatchVideoAPIOperation";
  WatchVideoAPIOperation() { route = "/bonus/video_bonus/" + RouteUserId(), method = "POST"; }
};
struct EventFeedsAPIOperation : ZovNetwork::ZovAPIOperation {
  static constexpr const char* kTypeName = "EventFeedsAPIOperation";
  EventFeedsAPIOperation() { route = "/tbc/game_event/event_feeds/" + RouteUserId(), method = "GET"; }
};
struct EventSpecificAPIOperation : ZovNetwork::ZovAPIOperation {
  static constexpr const char* kTypeName = "EventSpecificAPIOperation";
  // Ends without a query; ConfigLeaderBoardPath has to run on the finished record to add the event
  // id.
  EventSpecificAPIOperation() { route = "/tbc/game_event/specific_event/" + RouteUserId(), method = "GET"; }
  // Appends "?event_id=" + the id.
  void ConfigLeaderBoardPath(const std::string& event_id);
};
struct EventUpdateScoreAPIOperation : ZovNetwork::ZovAPIOperation {
  static constexpr const char* kTypeName = "EventUpdateScoreAPIOperation";
  EventUpdateScoreAPIOperation() { route = "/tbc/game_event/update_score/" + RouteUserId(), method = "POST"; }
};
struct LeaderBoardAPIOperation : ZovNetwork::ZovAPIOperation {
  static constexpr const char* kTypeName = "LeaderBoardAPIOperation";
  // The query is added afterwards by ConfigLeaderBoardPath, which here also takes the sub-event.
  LeaderBoardAPIOperation() { route = "/tbc/game_event/leader_board/" + RouteUserId(), method = "GET"; }
  // Appends "?event_id=" + the id, then "&sub_event_id=" + the sub id when given.
  void ConfigLeaderBoardPath(const std::string& event_id, const std::optional<std::string>& sub_event_id);
};
struct GetUserDataAPIOperation : ZovNetwork::ZovAPIOperation {
  static constexpr const char* kTypeName = "GetUserDataAPIOperation";
  GetUserDataAPIOperation() { route = "/tbc/user/user_data/" + RouteUserId(), method = "GET"; }
};
struct LoadUserDataAPIOperation : ZovNetwork::ZovAPIOperation {
  static constexpr const char* kTypeName = "LoadUserDataAPIOperation";
  LoadUserDataAPIOperation() { route = "/tbc/user/upload_user_data/" + RouteUserId(), method = "POST"; }
};
struct SyncTimeAPIOperation : ZovNetwork::ZovAPIOperation {
  static constexpr const char* kTypeName = "SyncTimeAPIOperation";
  SyncTimeAPIOperation() { route = "/tbc/sync_time/" + RouteUserId(), method = "GET"; }
};
struct ZovRefreshWalletCardsOperation : ZovNetwork::ZovAPIOperation {
  static constexpr const char* kTypeName = "ZovRefreshWalletCardsOperation";
  // Without a cached id the route simply ends in its slash, "/wallet/refresh_status/".
  ZovRefreshWalletCardsOperation() { route = "/wallet/refresh_status/" + WalletUserId(), method = "POST"; }
};
struct ZovRedeemCardOperation : ZovNetwork::ZovAPIOperation {
  static constexpr const char* kTypeName = "ZovRedeemCardOperation";
  ZovRedeemCardOperation() { route = "/wallet/claim_card/" + WalletUserId(), method = "POST"; }
};
struct ZovWalletCardCodeOperation : ZovNetwork::ZovAPIOperation {
  static constexpr const char* kTypeName = "ZovWalletCardCodeOperation";
  ZovWalletCardCodeOperation() { route = "/wallet/get_code/" + WalletUserId(), method = "POST"; }
};
// The SDK sample's call: "/tbc/sync_time/" + the back end's code name, "_" and
// the sample's access token (a setting).
struct ReportClickOperation : ZovNetwork::ZovAPIOperation {
  static constexpr const char* kTypeName = "ReportClickOperation";
  static constexpr const char* kCodeName = "Tamberly";
  ReportClickOperation();
};

// ---- inputs ----

using ZovNetwork::ZovAPIInput;

// Login's user: name, country and time zone computed when the body is written.
struct LoginInputUserInfo {
  // Unset by default; each is handed to the visitor even when it has no value.
  OptText category, media_source, af_channel, campaign_id, ut, custom_group;
  template <class V>
  void Fields(V& v) {
    // These values exist only for the visit, as const locals. A visitor that assigns to its
    // argument cannot compile against them, so this record can be written but not parsed.
    const OptText name = CachedUserName();
    const OptText country_code = DeviceCountryCode();
    const int32_t timezone = DeviceTimeZone();
    v("name", name);
    v("country_code", country_code);
    v("timezone", timezone);
    v("category", category);
    v("media_source", media_source);
    v("af_channel", af_channel);
    v("campaign_id", campaign_id);
    v("ut", ut);
    v("custom_group", custom_group);
  }
  // Defined out of line, so this header needs to include neither the user cache nor the device
  // fetcher.
  static OptText CachedUserName();
  static OptText DeviceCountryCode();
  static int32_t DeviceTimeZone();
};

struct LoginInputDeviceInfo {
  // The one member here that is not read from the device; the sender sets it.
  OptText message_name;
  template <class V>
  void Fields(V& v) {
    // A single read per visit: the local keeps the texts alive until the last member has been
    // handed over.
    const Facts f = Read();
    v("device_id", f.device_id);
    v("advertise_id", f.advertise_id);
    v("localizedModel", f.localizedModel);
    v("device_model", f.device_model);
    v("os_TypeVersion", f.os_TypeVersion);
    v("platform", f.platform);
    v("message_name", message_name);
  }
  // Declared after its use in Fields, which is allowed because member function bodies are compiled
  // as if they stood after the complete class.
  struct Facts {
    OptText device_id, advertise_id, localizedModel, device_model, os_TypeVersion, platform;
  };
  static Facts Read();
};

struct LoginInputCommonInfo {
  template <class V>
  void Fields(V& v) {
    // Country, device id, model and OS text also appear in the user or device_info part of the
    // login body; here they are read once more and nested under login_info.
    const Facts f = Read();
    v("country_code", f.country_code);
    v("device_id", f.device_id);
    v("device_model", f.device_model);
    v("network_type", f.network_type);
    v("network_config", f.network_config);
    v("carrier", f.carrier);
    v("os_TypeVersion", f.os_TypeVersion);
  }
  struct Facts {
    OptText country_code, device_id, device_model, network_type, network_config, carrier, os_TypeVersion;
  };
  static Facts Read();
};

struct LoginAPInput {
  // Has no default, unlike the two update inputs that share the route, so the sender must set it.
  OptText action;
  LoginInputUserInfo user;
  LoginInputDeviceInfo device_info;
  LoginInputCommonInfo login_info;
  template <class V>
  void Fields(V& v) {
    // Called without an object: the input does not derive from ZovAPIInput but borrows its
    // computed members. The call comes first to keep the body's member order.
    ZovAPIInput::BaseFields(v);
    v("action", action);
    v("user", user);
    v("device_info", device_info);
    v("login_info", login_info);
  }
};

struct UpdateCurrentUserAPIInput {
  // Preset, so a sender fills in only the user; the text separates this body from the coins update
  // sent to the same route.
  OptText action = std::string("update_user");
  ZovUser user;
  template <class V>
  void Fields(V& v) {
    ZovAPIInput::BaseFields(v);
    v("action", action);
    v("user", user);
  }
};

struct UpdateUserCoinsAPIInput {
  OptText action = std::string("update_coins_count");
  // Visited even when empty, so the call to the visitor does not depend on there being changes.
  std::vector<ZovUserCoinsChangeItem> change_list;
  template <class V>
  void Fields(V& v) {
    ZovAPIInput::BaseFields(v);
    v("action", action);
    v("change_list", change_list);
  }
};

struct DeductCoinsAPIInput {
  // Wider than the 32-bit coins of ZovUser, so it cannot be assigned there without narrowing.
  int64_t cost_coins = 0;
  OptText reason;
  template <class V>
  void Fields(V& v) {
    ZovAPIInput::BaseFields(v);
    v("cost_coins", cost_coins);
    v("reason", reason);
  }
};

struct WatchVideoAPIInput {
  int32_t game_reward = 0;
  template <class V>
  void Fields(V& v) {
    ZovAPIInput::BaseFields(v);
    v("game_reward", game_reward);
  }
};

// The inputs that carry the four computed members only.
struct BaseOnlyInput {
  template <class V>
  void Fields(V& v) {
    ZovAPIInput::BaseFields(v);
  }
};
// Derived structs and not aliases: to the compiler each is a type of its own, while Fields is
// inherited unchanged.
struct EventFeedsAPInput : BaseOnlyInput {};
// The event id of this call travels in the route's query, so the body carries none; the leader
// board input works the same way.
struct EventSpecificAPInput : BaseOnlyInput {};
struct LeaderBoardAPInput : BaseOnlyInput {};
struct GetUserDataAPIInput : BaseOnlyInput {};
struct SyncTimeAPIInput : BaseOnlyInput {};
struct ZovRefreshWalletCardsInput : BaseOnlyInput {};
struct ReportClickInput : BaseOnlyInput {};

struct EventUpdateScoreAPInput {
  // Here the event ids go into the body, whereas the specific-event and leader board calls put
  // theirs into the query.
  OptText event_id, score_number_part, score_unit_part, sub_event_id;
  template <class V>
  void Fields(V& v) {
    ZovAPIInput::BaseFields(v);
    v("event_id", event_id);
    v("score_number_part", score_number_part);
    v("score_unit_part", score_unit_part);
    v("sub_event_id", sub_event_id);
  }
};

struct LoadUserDataAPIInput {
  // Nested whole under "data" and not merged into the body, so its keys cannot collide with the
  // computed members.
  eng::json::Json data;  // any JSON value
  template <class V>
  void Fields(V& v) {
    ZovAPIInput::BaseFields(v);
    v("data", data);
  }
};

struct ZovRedeemCardInput {
  // The worth is text as well, so it is passed on exactly as given, without number formatting.
  OptText card_type, worth, currency;
  template <class V>
  void Fields(V& v) {
    ZovAPIInput::BaseFields(v);
    v("card_type", card_type);
    v("worth", worth);
    v("currency", currency);
  }
};

struct ZovWalletCardCodeInput {
  // Serves as the card's key: ZovCardsDataCache::UpdateWalletCardCode finds the wallet card by the
  // same number.
  int32_t card_timestamp = 0;
  template <class V>
  void Fields(V& v) {
    ZovAPIInput::BaseFields(v);
    v("card_timestamp", card_timestamp);
  }
};

}  // namespace ZovClient
