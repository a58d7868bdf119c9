/*
 * Models the back end's replies as plain values whose Fields templates pass each member to a
 * visitor under its JSON name. Nested records bring their own Fields, so a whole reply tree is
 * bound from these lists. Optional members can tell "absent" from a default, while plain numbers
 * start at zero and cannot. Users found in replies have the form the user cache accepts, and the
 * wallet records are the ones ZovCardsDataCache copies.
 */
#pragma once
// The reply records of the client API and the records they share (JSON member
// = field name). Error members are carried to the caller, never examined.
#include <cstdint>
#include <string>
#include <vector>

#include "sdk/client/ZovUser.h"
#include "sdk/network/ZovAPI.h"
#include "sdk/remote/ZovRemoteConfig.h"

namespace ZovClient {

// Travels towards the back end, unlike most records here: it is the element of the change_list in
// UpdateUserCoinsAPIInput.
struct ZovUserCoinsChangeItem {
  int64_t coins_count_change = 0;
  OptText reason;
  int64_t timestamp = 0;
  template <class V>
  void Fields(V& v) {
    v("coins_count_change", coins_count_change);
    v("reason", reason);
    v("timestamp", timestamp);
  }
};

// A reply's remote configuration as it came: a part that is absent (or not an
// object) stays unset, so a reply without switches is told from one with defaults.
struct ReplyRemoteConfig {
  std::optional<ZovSwitcherConfig> switchers_config;
  std::optional<ZovAppInfoConfig> app_info_config;
  template <class V>
  void Fields(V& v) {
    v("switchers_config", switchers_config);
    v("app_info_config", app_info_config);
  }
  // The configuration, or none when the switches are missing.
  std::optional<ZovRemoteConfig> Complete() const {
    // The switches decide alone: app info without switches yields none, while switches without app
    // info yield a configuration whose app info keeps its defaults.
    if (!switchers_config) return std::nullopt;
    ZovRemoteConfig config;
    config.switchers_config = *switchers_config;
    if (app_info_config) config.app_info_config = *app_info_config;
    return config;
  }
};

struct LoginAPOutput : ZovNetwork::ZovAPIOutput {
  // Optional because a reply may lack it; ZovUserInfoCache::ReloadUser takes a pointer and ignores
  // null or a user without an id.
  std::optional<ZovUser> user;
  std::optional<ReplyRemoteConfig> remote_config;
  // Zero doubles as "no time": ReloadUser accepts only a server time above zero.
  int64_t utc_time = 0;
  template <class V>
  void Fields(V& v) {
    v("user", user);
    v("remote_config", remote_config);
    v("utc_time", utc_time);
  }
  // The reply's configuration with its switches, or none.
  std::optional<ZovRemoteConfig> RemoteConfig() const {
    // Folds two cases into none: no remote_config at all, and one that came without its switches.
    return remote_config ? remote_config->Complete() : std::nullopt;
  }
};

struct UserReplyOutput : ZovNetwork::ZovAPIOutput {
  std::optional<ZovUser> user;
  template <class V>
  void Fields(V& v) {
    v("user", user);
  }
};
// Same content as its base but a separate type, so the success callbacks of the two update calls
// cannot be mixed up.
struct UpdateCurrentUserAPIOutput : UserReplyOutput {};
struct UpdateUserCoinsAPIOutput : UserReplyOutput {};

struct DeductCoinsAPIOutput : ZovNetwork::ZovAPIOutput {
  std::optional<ZovUser> user;
  int32_t error_code = 0;
  OptText error_msg;
  template <class V>
  void Fields(V& v) {
    v("user", user);
    v("error_code", error_code);
    v("error_msg", error_msg);
  }
};

struct WatchVideoAPIOutput : ZovNetwork::ZovAPIOutput {
  std::optional<ZovUser> user;
  int32_t reward = 0;
  int32_t error_code = 0;
  OptText error_msg;
  template <class V>
  void Fields(V& v) {
    v("user", user);
    v("reward", reward);
    v("error_code", error_code);
    v("error_msg", error_msg);
  }
};

struct SyncTimeAPIOutput : ZovNetwork::ZovAPIOutput {
  int64_t utc_time = 0;
  template <class V>
  void Fields(V& v) {
    v("utc_time", utc_time);
  }
};
// Its route lies under the same "/tbc/sync_time/" path as the time call, and the reply is read
// through the same single member.
struct ReportClickOutput : SyncTimeAPIOutput {};

struct EventRewardDetailsInfo {
  OptText reward_type, reward_detail;
  template <class V>
  void Fields(V& v) {
    v("reward_type", reward_type);
    v("reward_detail", reward_detail);
  }
};

struct EventRewardItemInfo {
  // Both bounds are kept as received; no order between them is enforced here.
  int32_t upper_rank = 0;
  int32_t floor_rank = 0;
  std::vector<EventRewardDetailsInfo> reward;
  template <class V>
  void Fields(V& v) {
    v("upper_rank", upper_rank);
    v("floor_rank", floor_rank);
    v("reward", reward);
  }
};

struct EventRewardConfigInfo {
  std::vector<EventRewardItemInfo> reward_list;
  template <class V>
  void Fields(V& v) {
    v("reward_list", reward_list);
  }
};

struct CurrentEventConfigRuleInfo {
  OptText type, message;
  template <class V>
  void Fields(V& v) {
    v("type", type);
    v("message", message);
  }
};

struct CurrentEventConfigSeasonInfo {
  OptText id, title1, title2;
  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("title1", title1);
    v("title2", title2);
  }
};

struct EventCurrentEventConfigInfo {
  // Held by value, so a reader needs no presence test for the rule or the season, only for the
  // texts inside them.
  CurrentEventConfigRuleInfo rule;
  CurrentEventConfigSeasonInfo season;
  template <class V>
  void Fields(V& v) {
    v("rule", rule);
    v("season", season);
  }
};

struct EventCurrentEventInfo {
  OptText event_id;
  int64_t start_timestamp = 0;
  int64_t deadline_timestamp = 0;
  OptText title, desc, status;
  EventRewardConfigInfo reward_config;
  EventCurrentEventConfigInfo config;
  template <class V>
  void Fields(V& v) {
    v("event_id", event_id);
    v("start_timestamp", start_timestamp);
    v("deadline_timestamp", deadline_timestamp);
    v("title", title);
    v("desc", desc);
    v("status", status);
    v("reward_config", reward_config);
    v("config", config);
  }
};

struct EventFeedsAPIOutput : ZovNetwork::ZovAPIOutput {
  // Unset when the reply brought no event, so test it before use.
  std::optional<EventCurrentEventInfo> current_event;
  template <class V>
  void Fields(V& v) {
    v("current_event", current_event);
  }
};

// The event's members sit at the top level of this reply, not under "current_event". Fields is
// inherited from EventCurrentEventInfo; a second Fields in ZovAPIOutput would make the name
// ambiguous.
struct EventSpecificAPIOutput : ZovNetwork::ZovAPIOutput, EventCurrentEventInfo {};

struct EventUserRecordInfo {
  OptText user_id, score_number_part, score_unit_part, event_id;
  // A number, not a bool like is_new_high_score in the reply around it.
  int32_t has_got_reward = 0;
  template <class V>
  void Fields(V& v) {
    v("user_id", user_id);
    v("score_number_part", score_number_part);
    v("score_unit_part", score_unit_part);
    v("event_id", event_id);
    v("has_got_reward", has_got_reward);
  }
};

struct EventUpdateScoreAPIOutput : ZovNetwork::ZovAPIOutput {
  bool is_new_high_score = false;
  EventUserRecordInfo user_record;
  template <class V>
  void Fields(V& v) {
    v("is_new_high_score", is_new_high_score);
    v("user_record", user_record);
  }
};

struct LeaderBoardTopListInfo {
  OptText user_id, user_name, piture_url, reward_detail;
  int32_t rank = 0;
  OptText score_number_part, score_unit_part, country_code;
  template <class V>
  void Fields(V& v) {
    v("user_id", user_id);
    v("user_name", user_name);
    // The quoted text is the JSON key itself, so changing its spelling changes which member is
    // looked up.
    v("piture_url", piture_url);
    v("reward_detail", reward_detail);
    v("rank", rank);
    v("score_number_part", score_number_part);
    v("score_unit_part", score_unit_part);
    v("country_code", country_code);
  }
};

struct LeaderBoardAPIOutput : ZovNetwork::ZovAPIOutput {
  std::vector<LeaderBoardTopListInfo> top_list, nearby_list;
  // The user's own rank is a separate number, so it can be read without searching either list.
  int32_t user_rank = 0;
  int32_t total_player_count = 0;
  template <class V>
  void Fields(V& v) {
    v("top_list", top_list);
    v("nearby_list", nearby_list);
    v("user_rank", user_rank);
    v("total_player_count", total_player_count);
  }
};

struct GetUserDataAPIOutput : ZovNetwork::ZovAPIOutput {
  int32_t store_ui_param_index = 0;
  template <class V>
  void Fields(V& v) {
    v("store_ui_param_index", store_ui_param_index);
  }
};

struct LoadUserDataAPIOutput : ZovNetwork::ZovAPIOutput {
  // Reads nothing, but has to exist so that this reply can be visited like the others.
  template <class V>
  void Fields(V&) {}
};

struct ZovCardCurrencyConfig {
  OptText currency, desc;
  template <class V>
  void Fields(V& v) {
    v("currency", currency);
    v("desc", desc);
  }
};

struct ZovCardTypeConfig {
  OptText card_type, desc;
  template <class V>
  void Fields(V& v) {
    v("card_type", card_type);
    v("desc", desc);
  }
};

struct ZovRedeemCardItem {
  // In the card cache this currency is overwritten with the first available one as soon as the
  // configuration lists are filled.
  OptText currency, worth;
  double price = 0;
  OptText card_type;
  template <class V>
  void Fields(V& v) {
    v("currency", currency);
    v("worth", worth);
    v("price", price);
    v("card_type", card_type);
  }
};

struct ZovWalletCardItem {
  OptText currency, worth, card_type;
  // The key by which a code reply finds its card in the cached wallet.
  int32_t card_timestamp = 0;
  int32_t cool_down_remain_time = 0;
  // A code reply replaces the whole card, so status and remaining cool-down are renewed together
  // with the claim code.
  OptText status, claim_code;
  template <class V>
  void Fields(V& v) {
    v("currency", currency);
    v("worth", worth);
    v("card_type", card_type);
    v("card_timestamp", card_timestamp);
    v("cool_down_remain_time", cool_down_remain_time);
    v("status", status);
    v("claim_code", claim_code);
  }
};

struct ZovWallet {
  // Comes with the reply and is not computed from the list, so do not assume it equals the list's
  // size.
  int32_t redeemed_card_count = 0;
  std::vector<ZovWalletCardItem> redeemed_card_list;
  template <class V>
  void Fields(V& v) {
    v("redeemed_card_count", redeemed_card_count);
    v("redeemed_card_list", redeemed_card_list);
  }
};

struct ZovRefreshWalletCardsOutput : ZovNetwork::ZovAPIOutput {
  // Order matters: the card cache treats the first entry as the default currency.
  std::vector<ZovCardCurrencyConfig> available_currency_list;
  std::vector<ZovCardTypeConfig> available_card_type_list;
  std::vector<ZovRedeemCardItem> card_list;
  ZovWallet wallet;
  template <class V>
  void Fields(V& v) {
    v("available_currency_list", available_currency_list);
    v("available_card_type_list", available_card_type_list);
    v("card_list", card_list);
    v("wallet", wallet);
  }
};

// Being a ZovWalletCardItem itself, with the card's members at the top level, it can be passed
// straight to ZovCardsDataCache::UpdateWalletCardCode.
struct ZovWalletCardCodeOutput : ZovNetwork::ZovAPIOutput, ZovWalletCardItem {};

struct ZovRedeemCardOutput : ZovNetwork::ZovAPIOutput {
  // No currency or card type lists come with this reply; a cache loaded from it through
  // LoadCardsInfo keeps the ones it already had.
  std::vector<ZovRedeemCardItem> card_list;
  ZovWallet wallet;
  std::optional<ZovUser> user;
  template <class V>
  void Fields(V& v) {
    v("card_list", card_list);
    v("wallet", wallet);
    v("user", user);
  }
};

}  // namespace ZovClient
