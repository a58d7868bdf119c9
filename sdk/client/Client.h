#pragma once
// The client API of the maker's back end: each operation builds one request,
// fills its body, sends it and on success first updates the SDK's caches, then
// calls the caller back with the reply; failures reach the failure callback
// unchanged. Callbacks may be empty. Until SetClientName has run, a request
// throws "ZovNewwork: Client Name must be configured" (a login reports it as
// a failure instead, as it is sent from a callback). Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sdk/client/ClientOperations.h"
#include "sdk/client/ClientRecords.h"
#include "sdk/network/ZovAPIBaseHelper.h"
#include "sdk/network/ZovClientRequest.h"

namespace ZovClient {

template <class Out>
using OnSuccess = ZovNetwork::RequestSuccess<Out>;
using OnFail = ZovNetwork::RequestFail;

class Client {
 public:
  // Both bases come from the back-end settings in force.
  static void SetClientName(const std::string& clientName);

  static void Login(OnSuccess<LoginAPOutput> onSuccess, OnFail onFail);
  static void ChangeUT(const std::string& ut, OnSuccess<LoginAPOutput> onSuccess, OnFail onFail);
  static void UpdateCurrentUserInfo(const std::string& user_name, const std::string& email,
                                    OnSuccess<UpdateCurrentUserAPIOutput> onSuccess, OnFail onFail);
  // Sends a copy of the cached user with the group; the cache takes the group once accepted.
  static void UpdateCurrentUserCustomGroup(const std::string& group, OnSuccess<UpdateCurrentUserAPIOutput> onSuccess,
                                           OnFail onFail);
  static void UpdateCoinsChangeList(const std::vector<ZovUserCoinsChangeItem>& changeList,
                                    OnSuccess<UpdateUserCoinsAPIOutput> onSuccess, OnFail onFail);
  static void DeductCoins(int64_t coins, const std::string& reason, OnSuccess<DeductCoinsAPIOutput> onSuccess,
                          OnFail onFail);
  static void WatchVideoForBonus(int32_t coins, OnSuccess<WatchVideoAPIOutput> onSuccess, OnFail onFail);
  static void FetchGameEventInfo(OnSuccess<EventFeedsAPIOutput> onSuccess, OnFail onFail);
  // The sub-event id is never sent.
  static void FetchSpecificEventInfo(const std::string& event_id, OnSuccess<EventSpecificAPIOutput> onSuccess,
                                     OnFail onFail, const std::optional<std::string>& sub_event_id = std::nullopt);
  static void UpdateUserScoreInGameEvent(const std::string& event_id, const std::string& score_number_part,
                                         const std::string& score_unit_part,
                                         OnSuccess<EventUpdateScoreAPIOutput> onSuccess, OnFail onFail,
                                         const std::optional<std::string>& sub_event_id = std::nullopt);
  static void FetchLeaderBoardInfo(const std::string& event_id, OnSuccess<LeaderBoardAPIOutput> onSuccess,
                                   OnFail onFail, const std::optional<std::string>& sub_event_id = std::nullopt);
  static void GetUserData(OnSuccess<GetUserDataAPIOutput> onSuccess, OnFail onFail, bool checkOnly = false);
  static void UploadUserData(const eng::json::Json& data, OnSuccess<LoadUserDataAPIOutput> onSuccess, OnFail onFail,
                             bool checkOnly = false);
  static void SyncTime(OnSuccess<SyncTimeAPIOutput> onSuccess, OnFail onFail);
  static void RefreshRedeemAndWalletCard(OnSuccess<ZovRefreshWalletCardsOutput> onSuccess, OnFail onFail);
  static void RedeemCard(const std::string& cardType, const std::string& worth, const std::string& curreny,
                         OnSuccess<ZovRedeemCardOutput> onSuccess, OnFail onFail);
  static void FetchWalletCardCode(int32_t card_timestamp, OnSuccess<ZovWalletCardCodeOutput> onSuccess,
                                  OnFail onFail);
  // The SDK sample's call.
  static void ReportClick(OnSuccess<ReportClickOutput> onSuccess, OnFail onFail);

  static inline ZovNetwork::ZovAPIBaseInfo baseInfo;

 private:
  static void SendLogin(const std::string& action, const std::optional<std::string>& ut,
                        OnSuccess<LoginAPOutput> onSuccess, OnFail onFail, bool takeServerTime);
};

}  // namespace ZovClient
