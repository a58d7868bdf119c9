#pragma once
// The game-event campaign of the back end: the current event with its
// leader board, each top entry given the reward detail of its rank band.
#include <functional>
#include <optional>
#include <string>

#include "core/singleton/Singleton.h"
#include "sdk/client/ClientRecords.h"
#include "sdk/network/NetworkError.h"

namespace ZovClient {

struct SSGameCompaignModel {
  std::string event_id;
  int64_t start_timestamp = 0;
  int64_t deadline_timestamp = 0;
  std::string title, desc;
  EventCurrentEventConfigInfo config;
  LeaderBoardAPIOutput leaderBoardOutput;
};

class SSGameCompaignManager : public Singleton<SSGameCompaignManager> {
 public:
  // None: the back end has no current event.
  using GameCompaignSuccessCallBack = std::function<void(const std::optional<SSGameCompaignModel>& model)>;
  using GameCompaignFailCallBack = std::function<void(const ZovNetwork::NetworkError& error)>;

  void FetchGameCompaignInfo(const std::string& sub_event_id, GameCompaignSuccessCallBack successCallBack,
                             GameCompaignFailCallBack failCallBack);
  // Each top entry takes the first reward detail of the band its rank lies in.
  static void ApplyRewards(const EventRewardConfigInfo& rewards, LeaderBoardAPIOutput& board);
};

}  // namespace ZovClient
