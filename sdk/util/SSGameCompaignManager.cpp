/*
 * Chains two requests: the current event first, then its leader board, whose entries get their
 * reward details from the event's bands before the model is handed over. An error in either
 * request reaches the same fail callback, while a missing current event ends the chain early as a
 * success without a model.
 */
#include "sdk/util/SSGameCompaignManager.h"

#include "sdk/client/Client.h"

namespace ZovClient {

void SSGameCompaignManager::ApplyRewards(const EventRewardConfigInfo& rewards, LeaderBoardAPIOutput& board) {
  for (LeaderBoardTopListInfo& entry : board.top_list) {
    for (const EventRewardItemInfo& item : rewards.reward_list) {
      // Both ends belong to the band: upper_rank 4 and floor_rank 10 cover ranks 4 to 10. The
      // first band that fits ends the search even if its reward list is empty, and the entry then
      // keeps the detail it came with.
      if (item.upper_rank <= entry.rank && entry.rank <= item.floor_rank) {
        if (!item.reward.empty()) entry.reward_detail = item.reward.front().reward_detail;
        break;
      }
    }
  }
}

void SSGameCompaignManager::FetchGameCompaignInfo(const std::string& sub_event_id,
                                                  GameCompaignSuccessCallBack successCallBack,
                                                  GameCompaignFailCallBack failCallBack) {
  auto fail = [failCallBack](const ZovNetwork::NetworkError& error) {
    if (failCallBack) failCallBack(error);
  };
  Client::FetchGameEventInfo(
      [sub_event_id, successCallBack, fail](const EventFeedsAPIOutput& feeds) {
        if (!feeds.current_event) {
          if (successCallBack) successCallBack(std::nullopt);
          return;
        }
        const EventCurrentEventInfo& event = *feeds.current_event;
        SSGameCompaignModel model;
        model.event_id = event.event_id.value_or("");
        model.start_timestamp = event.start_timestamp;
        model.deadline_timestamp = event.deadline_timestamp;
        model.title = event.title.value_or("");
        model.desc = event.desc.value_or("");
        model.config = event.config;
        // Copied, because the second callback must not depend on feeds still existing when the
        // leader board arrives.
        const EventRewardConfigInfo rewards = event.reward_config;
        Client::FetchLeaderBoardInfo(
            model.event_id,
            [model, rewards, successCallBack](const LeaderBoardAPIOutput& board) mutable {
              // board is const, so the details are written into the model's own copy.
              model.leaderBoardOutput = board;
              ApplyRewards(rewards, model.leaderBoardOutput);
              if (successCallBack) successCallBack(model);
            },
            fail, sub_event_id);
      },
      fail);
}

}  // namespace ZovClient
