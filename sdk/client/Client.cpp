/*
 * Sends the game's backend requests and passes the replies on to the local caches and the caller.
 * Each public call gives Send a function that fills the request body or route, plus a success and
 * a failure callback. Where a reply carries user, coin, config or card data that the client keeps,
 * the success callback is wrapped so that the caches are updated first and the caller then sees
 * the new state. Login and ChangeUT go through a device info fetch and share SendLogin. The other
 * calls send at once.
 */
#include "sdk/client/Client.h"

#include <exception>

#include "core/config/CommonEnum.h"
#include "core/config/Env.h"
#include "engine/base/Log.h"
#include "engine/base/ServiceRegistry.h"
#include "sdk/client/ZovCardsDataCache.h"
#include "sdk/client/ZovUserInfoCache.h"
#include "sdk/device/ZovDeviceCommonInfoFetcher.h"
#include "sdk/network/BackendSettings.h"
#include "sdk/ports/IAttribution.h"
#include "sdk/remote/ZovConfigCache.h"

namespace ZovClient {
namespace {

using ZovNetwork::ZovClientRequest;

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("ZovClient");
  return log;
}

// Turns an absent user into a null pointer, the form in which the cache methods here take it. The
// pointer refers into the reply, so it is good only while that reply lives.
const ZovUser* UserOf(const std::optional<ZovUser>& user) { return user ? &*user : nullptr; }

// Builds one request (its operation record, so its route, made now), lets fill
// set the body, and sends it.
template <class Op, class In, class Out, class Fill>
void Send(Fill fill, OnSuccess<Out> onSuccess, OnFail onFail) {
  // fill runs before Send returns, so callers may capture their arguments by reference in it. The
  // reply callbacks can run later and therefore own what they capture.
  ZovClientRequest<Op, In, Out> request;
  fill(*request.API);
  request.Request(std::move(onSuccess), std::move(onFail));
}

}  // namespace

void Client::SetClientName(const std::string& clientName) {
  const auto& settings = ZovNetwork::BackendSettings::Current();
  baseInfo.zov_domain_development = settings.developmentBase;
  baseInfo.zov_domain_production = settings.productionBase;
  baseInfo.zov_client_name = clientName;
  // The record is handed over last, so the request helper gets the name together with both base
  // addresses.
  ZovNetwork::ZovAPIBaseHelper::ConfigAPIBaseInfo(baseInfo);
}

// Shared by Login and ChangeUT, which differ in the action, in the user fields sent and in whether
// the server's time is taken over.
void Client::SendLogin(const std::string& action, const std::optional<std::string>& ut,
                       OnSuccess<LoginAPOutput> onSuccess, OnFail onFail, bool takeServerTime) {
  auto done = [onSuccess = std::move(onSuccess), takeServerTime](const LoginAPOutput& output) {
    // Without takeServerTime the cache gets -1 in place of the reply's time; ChangeUT works this
    // way.
    ZovUserInfoCache::Instance().ReloadUser(UserOf(output.user), takeServerTime ? output.utc_time : -1);
    // The local keeps the config alive while ReloadConfig reads it through the pointer. A reply
    // without a config passes null.
    const auto config = output.RemoteConfig();
    ZovConfigCache::Instance().ReloadConfig(config ? &*config : nullptr);
    // The caller comes last, so it already finds the new user and config in the caches.
    if (onSuccess) onSuccess(output);
  };
  try {
    Send<LoginAPIOperation, LoginAPInput, LoginAPOutput>(
        [&](auto& api) {
          api.input.action = action;
          // With a ut only that field is set, and the return leaves just this fill function; the
          // attribution fields below belong to a plain login.
          if (ut) {
            api.input.user.ut = *ut;
            return;
          }
          auto& attribution = eng::ServiceRegistry::Get<IAttribution>();
          api.input.user.category = attribution.UserCategory();
          api.input.user.media_source = attribution.MediaSource();
          api.input.user.af_channel = attribution.AFChannel();
          api.input.user.campaign_id = attribution.CampaignID();
          api.input.user.custom_group = EnumName(Env::ABMode());
        },
        std::move(done), onFail);
  } catch (const std::exception& e) {
    Log()->error("{}", e.what());
    // An exception while the request is filled or sent reaches the caller as an ordinary failure
    // with code 0 and the exception's text.
    if (onFail) onFail(ZovNetwork::NetworkError{ZovNetwork::ErrorState::Error, 0, e.what()});
  }
}

void Client::Login(OnSuccess<LoginAPOutput> onSuccess, OnFail onFail) {
  // The callback ignores the bool it receives, so the login goes out whatever the fetch reports.
  // Both callbacks are moved into it because it may outlive this call.
  ZovDeviceInfo::ZovDeviceCommonInfoFetcher::StartFetch(
      [onSuccess = std::move(onSuccess), onFail = std::move(onFail)](bool) {
        Log()->info("ZovClient will login");
        SendLogin("sign_in", std::nullopt, onSuccess, onFail, true);
      });
}

void Client::ChangeUT(const std::string& ut, OnSuccess<LoginAPOutput> onSuccess, OnFail onFail) {
  ZovDeviceInfo::ZovDeviceCommonInfoFetcher::StartFetch(
      [ut, onSuccess = std::move(onSuccess), onFail = std::move(onFail)](bool) {
        // Passing false keeps the server time of this reply out of the user cache.
        SendLogin("modify_user_type", ut, onSuccess, onFail, false);
      });
}

// Changes the local user first and sends the whole cached record afterwards. A failed request does
// not take the change back, unlike in UpdateCurrentUserCustomGroup.
void Client::UpdateCurrentUserInfo(const std::string& user_name, const std::string& email,
                                   OnSuccess<UpdateCurrentUserAPIOutput> onSuccess, OnFail onFail) {
  auto& cache = ZovUserInfoCache::Instance();
  cache.CurrentUser().user_name = user_name;
  cache.CurrentUser().email = email;
  cache.Save();  // a changed user is saved at once
  // The cache reference is captured by reference, which works because the fill function runs
  // before this method returns.
  Send<UpdateCurrentUserAPIOperation, UpdateCurrentUserAPIInput, UpdateCurrentUserAPIOutput>(
      [&](auto& api) { api.input.user = cache.CurrentUser(); }, std::move(onSuccess), std::move(onFail));
}

// The new group goes out in a copy of the user, and the cache takes it only once the server has
// answered with success. After a failure the old group stays in place.
void Client::UpdateCurrentUserCustomGroup(const std::string& group, OnSuccess<UpdateCurrentUserAPIOutput> onSuccess,
                                          OnFail onFail) {
  auto accepted = [group, onSuccess = std::move(onSuccess)](const UpdateCurrentUserAPIOutput& output) {
    // The user is looked up again when the reply arrives and only the group is written, so other
    // fields changed in the meantime are kept.
    auto& cache = ZovUserInfoCache::Instance();
    cache.CurrentUser().custom_group = group;
    cache.Save();
    if (onSuccess) onSuccess(output);
  };
  Send<UpdateCurrentUserAPIOperation, UpdateCurrentUserAPIInput, UpdateCurrentUserAPIOutput>(
      [&](auto& api) {
        api.input.user = ZovUserInfoCache::Instance().CurrentUser();
        api.input.user.custom_group = group;
      },
      std::move(accepted), std::move(onFail));
}

void Client::UpdateCoinsChangeList(const std::vector<ZovUserCoinsChangeItem>& changeList,
                                   OnSuccess<UpdateUserCoinsAPIOutput> onSuccess, OnFail onFail) {
  Log()->info("ZovClient will update user coins");
  Send<UpdateUserCoinsAPIOperation, UpdateUserCoinsAPIInput, UpdateUserCoinsAPIOutput>(
      [&](auto& api) { api.input.change_list = changeList; },
      [onSuccess = std::move(onSuccess)](const UpdateUserCoinsAPIOutput& output) {
        // The coin data comes from the reply's user and is not worked out here from the change
        // list, so the server's figures win. A reply without a user passes null.
        ZovUserInfoCache::Instance().UpdateCoinsInfo(UserOf(output.user));
        if (onSuccess) onSuccess(output);
      },
      std::move(onFail));
}

// The amount is sent as given, and the cached coins change only when a successful reply comes
// back. A caller that has to act on the new balance should do so in onSuccess.
void Client::DeductCoins(int64_t coins, const std::string& reason, OnSuccess<DeductCoinsAPIOutput> onSuccess,
                         OnFail onFail) {
  Send<DeductCoinsAPIOperation, DeductCoinsAPIInput, DeductCoinsAPIOutput>(
      [&](auto& api) {
        api.input.cost_coins = coins;
        api.input.reason = reason;
      },
      [onSuccess = std::move(onSuccess)](const DeductCoinsAPIOutput& output) {
        ZovUserInfoCache::Instance().UpdateCoinsInfo(UserOf(output.user));
        if (onSuccess) onSuccess(output);
      },
      std::move(onFail));
}

void Client::WatchVideoForBonus(int32_t coins, OnSuccess<WatchVideoAPIOutput> onSuccess, OnFail onFail) {
  Send<WatchVideoAPIOperation, WatchVideoAPIInput, WatchVideoAPIOutput>(
      [&](auto& api) { api.input.game_reward = coins; },
      [onSuccess = std::move(onSuccess)](const WatchVideoAPIOutput& output) {
        ZovUserInfoCache::Instance().UpdateCoinsInfo(UserOf(output.user));
        if (onSuccess) onSuccess(output);
      },
      std::move(onFail));
}

// Needs no body, so the fill function is empty. The reply goes straight to the caller and no cache
// is changed.
void Client::FetchGameEventInfo(OnSuccess<EventFeedsAPIOutput> onSuccess, OnFail onFail) {
  Send<EventFeedsAPIOperation, EventFeedsAPInput, EventFeedsAPIOutput>([](auto&) {}, std::move(onSuccess),
                                                                       std::move(onFail));
}

void Client::FetchSpecificEventInfo(const std::string& event_id, OnSuccess<EventSpecificAPIOutput> onSuccess,
                                    OnFail onFail, const std::optional<std::string>&) {
  // The event id becomes part of the route rather than the body, so it has to be set in the fill
  // function, before the request is sent.
  Send<EventSpecificAPIOperation, EventSpecificAPInput, EventSpecificAPIOutput>(
      [&](auto& api) { api.operation.ConfigLeaderBoardPath(event_id); }, std::move(onSuccess), std::move(onFail));
}

// The score travels as two strings, a number part and a unit part, and both are sent unchanged.
void Client::UpdateUserScoreInGameEvent(const std::string& event_id, const std::string& score_number_part,
                                        const std::string& score_unit_part,
                                        OnSuccess<EventUpdateScoreAPIOutput> onSuccess, OnFail onFail,
                                        const std::optional<std::string>& sub_event_id) {
  Send<EventUpdateScoreAPIOperation, EventUpdateScoreAPInput, EventUpdateScoreAPIOutput>(
      [&](auto& api) {
        api.input.event_id = event_id;
        api.input.score_number_part = score_number_part;
        api.input.score_unit_part = score_unit_part;
        // The optional is handed on as it is, so a missing sub event stays missing instead of
        // turning into an empty string.
        api.input.sub_event_id = sub_event_id;
      },
      std::move(onSuccess), std::move(onFail));
}

void Client::FetchLeaderBoardInfo(const std::string& event_id, OnSuccess<LeaderBoardAPIOutput> onSuccess,
                                  OnFail onFail, const std::optional<std::string>& sub_event_id) {
  // Both ids go into the route, and the body stays as it was created.
  Send<LeaderBoardAPIOperation, LeaderBoardAPInput, LeaderBoardAPIOutput>(
      [&](auto& api) { api.operation.ConfigLeaderBoardPath(event_id, sub_event_id); }, std::move(onSuccess),
      std::move(onFail));
}

// The reply is only handed to the caller; merging it with local data is left to onSuccess.
void Client::GetUserData(OnSuccess<GetUserDataAPIOutput> onSuccess, OnFail onFail, bool) {
  Send<GetUserDataAPIOperation, GetUserDataAPIInput, GetUserDataAPIOutput>([](auto&) {}, std::move(onSuccess),
                                                                           std::move(onFail));
}

void Client::UploadUserData(const eng::json::Json& data, OnSuccess<LoadUserDataAPIOutput> onSuccess, OnFail onFail,
                            bool) {
  // The JSON is copied into the request while it is being filled, so the caller's object need not
  // outlive this call.
  Send<LoadUserDataAPIOperation, LoadUserDataAPIInput, LoadUserDataAPIOutput>(
      [&](auto& api) { api.input.data = data; }, std::move(onSuccess), std::move(onFail));
}

// Unlike a login, this stores no time anywhere: onSuccess is the only place where the reply can be
// used.
void Client::SyncTime(OnSuccess<SyncTimeAPIOutput> onSuccess, OnFail onFail) {
  Send<SyncTimeAPIOperation, SyncTimeAPIInput, SyncTimeAPIOutput>([](auto&) {}, std::move(onSuccess),
                                                                  std::move(onFail));
}

void Client::RefreshRedeemAndWalletCard(OnSuccess<ZovRefreshWalletCardsOutput> onSuccess, OnFail onFail) {
  Send<ZovRefreshWalletCardsOperation, ZovRefreshWalletCardsInput, ZovRefreshWalletCardsOutput>(
      [](auto&) {},
      [onSuccess = std::move(onSuccess)](const ZovRefreshWalletCardsOutput& output) {
        auto& cards = ZovCardsDataCache::Instance();
        // Currencies and card types are loaded before the cards and the wallet, and the caller
        // runs after both, so it never sees half of a refresh.
        cards.LoadConfig(output.available_currency_list, output.available_card_type_list);
        cards.LoadCardsInfo(output.card_list, output.wallet);
        if (onSuccess) onSuccess(output);
      },
      std::move(onFail));
}

// One reply updates two caches, the coins and the cards with the wallet. The currency and card
// type lists are not reloaded here; that happens in RefreshRedeemAndWalletCard.
void Client::RedeemCard(const std::string& cardType, const std::string& worth, const std::string& curreny,
                        OnSuccess<ZovRedeemCardOutput> onSuccess, OnFail onFail) {
  Send<ZovRedeemCardOperation, ZovRedeemCardInput, ZovRedeemCardOutput>(
      [&](auto& api) {
        api.input.card_type = cardType;
        api.input.worth = worth;
        api.input.currency = curreny;
      },
      [onSuccess = std::move(onSuccess)](const ZovRedeemCardOutput& output) {
        ZovUserInfoCache::Instance().UpdateCoinsInfo(UserOf(output.user));
        ZovCardsDataCache::Instance().LoadCardsInfo(output.card_list, output.wallet);
        // Called after both caches are up to date, so a screen redrawn from here shows matching
        // coins and cards.
        if (onSuccess) onSuccess(output);
      },
      std::move(onFail));
}

void Client::FetchWalletCardCode(int32_t card_timestamp, OnSuccess<ZovWalletCardCodeOutput> onSuccess,
                                 OnFail onFail) {
  // The timestamp is the only input, so it alone tells the server which card is meant.
  Send<ZovWalletCardCodeOperation, ZovWalletCardCodeInput, ZovWalletCardCodeOutput>(
      [&](auto& api) { api.input.card_timestamp = card_timestamp; },
      [onSuccess = std::move(onSuccess)](const ZovWalletCardCodeOutput& output) {
        ZovWalletCardItem card = output;  // the reply's seven card fields
        // Updates a single card, whereas LoadCardsInfo takes the whole list and the wallet.
        ZovCardsDataCache::Instance().UpdateWalletCardCode(card);
        if (onSuccess) onSuccess(output);
      },
      std::move(onFail));
}

// Sends no body and changes no cache; the outcome is known only through the two callbacks.
void Client::ReportClick(OnSuccess<ReportClickOutput> onSuccess, OnFail onFail) {
  Send<ReportClickOperation, ReportClickInput, ReportClickOutput>([](auto&) {}, std::move(onSuccess),
                                                                  std::move(onFail));
}

}  // namespace ZovClient
