// The SDK's small parts: the countdown label, the word filter, the map helper,
// the toast facade and the game-event campaign.
#include <gtest/gtest.h>

#include <map>

#include "engine/ui/UiText.h"
#include "sdk/util/CountDownLabel.h"
#include "sdk/util/DictionaryUtils.h"
#include "sdk/util/NativeToast.h"
#include "sdk/util/SSGameCompaignManager.h"
#include "sdk/util/SensitiveWordUtil.h"
#include "tests/sdk/BackendFixture.h"

namespace {

using Zov::Utils::CountDownLabel;
using Zov::Utils::SensitiveWordUtil;

// Gives the tests below the core world with the configuration cache registered as the source of
// default switches.
class SdkUtilities : public SdkTest {};

TEST_F(SdkUtilities, TheCountdownShowsTwoOrThreePartsAndFinishesOnce) {
  // 3725 s is 1 hour (3600), 2 minutes (120) and 5 seconds. Under an hour the hours part is left
  // out altogether, and a negative time is shown as zero.
  EXPECT_EQ(CountDownLabel::Format(3725), "01:02:05");
  EXPECT_EQ(CountDownLabel::Format(65), "01:05");
  EXPECT_EQ(CountDownLabel::Format(-4), "00:00");
  EXPECT_EQ(CountDownLabel::Format(90000), "25:00:00");  // a day and an hour

  eng::SceneObject* o = eng::SceneObject::Create("Countdown");
  eng::UiText* label = o->AddComponent<eng::UiText>();
  CountDownLabel* countdown = o->AddComponent<CountDownLabel>();
  countdown->_cooldownLabel = eng::Ref<eng::UiText>(label);
  int finished = 0;
  countdown->DoWhenCountFinish = [&] { ++finished; };
  countdown->SetLastTimeInSeconds(3);
  EXPECT_EQ(label->Text(), "00:03");
  // About 1.17 s of the 3 s has passed, so about 1.83 s is left. The label cuts that to 1 and
  // doesn't round it up to 2.
  for (int i = 0; i < 70; ++i) eng::Runtime::Get().RunFrame();  // a little over a second
  EXPECT_EQ(label->Text(), "00:01");
  countdown->SetPaused(true);
  // 300 frames are about 5 s, far more than what is left, so a countdown that ran on while paused
  // would finish here.
  for (int i = 0; i < 300; ++i) eng::Runtime::Get().RunFrame();
  EXPECT_EQ(finished, 0) << "paused";
  countdown->SetPaused(false);
  // Runs well past the end on purpose: the callback must have fired once, not once more for every
  // frame spent at zero.
  for (int i = 0; i < 300; ++i) eng::Runtime::Get().RunFrame();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(label->Text(), "00:00");
}

TEST_F(SdkUtilities, TheFilterReplacesListedWordsAcrossSpacesBetweenTheirCharacters) {
  struct Case {
    const char* list;
    const char* text;
    const char* filtered;
  };
  // The bar separates the words of a list. Every matched character gets one mask, and a space
  // inside the match counts too: 坏, space and 蛋 give three stars. A text that holds just the start
  // of a listed word stays as it is, and so do the U+FFFF characters around the word in the last
  // row.
  for (const Case& c : {Case{"坏蛋", "你是坏 蛋吗", "你是***吗"}, Case{"坏蛋|笨", "笨笨的坏蛋", "**的**"},
                        Case{"abc", "xAbc xABC", "x*** xABC"},  // only the first letter is compared as lower case
                        Case{"", "nothing listed", "nothing listed"}, Case{"坏蛋", "坏", "坏"},
                        Case{"坏", "\xef\xbf\xbf坏\xef\xbf\xbf", "\xef\xbf\xbf*\xef\xbf\xbf"}}) {
    SensitiveWordUtil filter;
    filter.LoadWords(c.list);
    filter.SetSourctText(c.text);
    EXPECT_EQ(filter.Filter(u'*'), c.filtered) << c.list << " / " << c.text;
  }
  SensitiveWordUtil words;
  words.LoadWords("坏蛋");
  words.SetSourctText("坏 蛋 and 坏蛋");
  // The masked text isn't needed here. The call is made because filtering is what collects the
  // words read on the next line.
  words.Filter(u'#');
  // Matches are kept as they stood in the text, with the space, one for each find and in text
  // order.
  EXPECT_EQ(words.IllegalWords(), (std::vector<std::string>{"坏 蛋", "坏蛋"}));
  SensitiveWordUtil none;  // no list: unchanged
  none.SetSourctText("坏蛋");
  EXPECT_EQ(none.Filter(u'*'), "坏蛋");
  none.SetSourctText("");
  EXPECT_EQ(none.Filter(u'*'), "");
}

TEST_F(SdkUtilities, ToDbcTurnsFullWidthFormsToLowerCaseAscii) {
  // Full-width forms sit 0xFEE0 above their ASCII twins: FF21 becomes 41, 'A', and then 'a'. The
  // ideographic space 3000 lies outside that block and becomes a plain space. The last letter
  // shows that an ordinary capital is lowered as well.
  EXPECT_EQ(SensitiveWordUtil::ToDBC(u"\uFF21\u3000\uFF5E\uFF10X"), u"a ~0x");
  EXPECT_TRUE(SensitiveWordUtil::isCHS(u'坏'));
  EXPECT_FALSE(SensitiveWordUtil::isCHS(u'a'));
}

TEST_F(SdkUtilities, UpdateDicSetsOrAddsTheKey) {
  std::map<std::string, int> m{{"a", 1}};
  Zov::Utils::DictionaryUtils::UpdateDic(m, std::string("a"), 5);
  Zov::Utils::DictionaryUtils::UpdateDic(m, std::string("b"), 2);
  EXPECT_EQ(m, (std::map<std::string, int>{{"a", 5}, {"b", 2}}));
}

TEST_F(SdkUtilities, TheToastForwardsOnlyToABridge) {
  // Records each call as text, so that one comparison checks the order of the calls as well as
  // their arguments.
  struct Bridge : ZovToast::INativeToastBridge {
    std::vector<std::string> calls;
    void ShowToast(const std::string& m, double, ZovToast::NativeToastPosition p) override {
      calls.push_back("toast " + m + " " + std::to_string(static_cast<int>(p)));
    }
    void ShowToastActivity(ZovToast::NativeToastPosition) override { calls.push_back("activity"); }
    void HideToastActivity() override { calls.push_back("hide"); }
  };
  auto& toast = ZovToast::NativeToast::Instance();
  toast.ShowToast("unseen", 1.0);  // no bridge: nothing, no crash
  auto bridge = std::make_shared<Bridge>();
  toast.SetBridge(bridge);
  // No position is given, so the 1 in the expected "toast hi 1" is the number of the default
  // position.
  toast.ShowToast("hi", 2.0);
  toast.ShowToastActivity(ZovToast::NativeToastPosition::Top);
  toast.HideToastActivity();
  // The toast object is shared by the whole process, so the bridge is taken off again before the
  // test ends. The local pointer keeps the recorded calls readable.
  toast.SetBridge(nullptr);
  EXPECT_EQ(bridge->calls, (std::vector<std::string>{"toast hi 1", "activity", "hide"}));
}

TEST_F(SdkUtilities, EachTopEntryTakesTheRewardOfItsRankBand) {
  ZovClient::EventRewardConfigInfo rewards;
  // Builds one band from its two ranks, both inclusive. The upper rank is the smaller number, as
  // in 2 to 3.
  auto band = [](int upper, int floor, std::vector<const char*> details) {
    ZovClient::EventRewardItemInfo item;
    item.upper_rank = upper;
    item.floor_rank = floor;
    for (const char* d : details) {
      ZovClient::EventRewardDetailsInfo r;
      r.reward_detail = d;
      item.reward.push_back(r);
    }
    return item;
  };
  rewards.reward_list = {band(1, 1, {"gold", "extra"}), band(2, 3, {"silver"}), band(4, 10, {})};
  ZovClient::LeaderBoardAPIOutput board;
  // Rank 1 takes the first of its band's two details, rank 3 is the last rank inside the silver
  // band, rank 5 falls in a band without details, and rank 11 lies outside every band.
  for (int rank : {1, 3, 5, 11}) {
    ZovClient::LeaderBoardTopListInfo entry;
    entry.rank = rank;
    board.top_list.push_back(entry);
  }
  ZovClient::SSGameCompaignManager::ApplyRewards(rewards, board);
  std::vector<std::string> got;
  // The dash marks an entry that was given no reward, which an empty string couldn't show apart
  // from an empty reward.
  for (const auto& e : board.top_list) got.push_back(e.reward_detail.value_or("-"));
  EXPECT_EQ(got, (std::vector<std::string>{"gold", "silver", "-", "-"}));
}

class CampaignTest : public BackendTest {};

TEST_F(CampaignTest, TheCampaignComesWithItsLeaderBoardFromTheStandIn) {
  ZovClient::ZovUserInfoCache::Instance().CurrentUser().user_id = "u42";
  bool done = false;
  std::optional<ZovClient::SSGameCompaignModel> got;
  // Both callbacks set the flag, so a failure ends the wait below at once and is reported with its
  // own text.
  ZovClient::SSGameCompaignManager::Instance().FetchGameCompaignInfo(
      "sub1",
      [&](const std::optional<ZovClient::SSGameCompaignModel>& m) {
        got = m;
        done = true;
      },
      [&](const ZovNetwork::NetworkError& e) {
        ADD_FAILURE() << e.ToString();
        done = true;
      });
  ASSERT_TRUE(PumpUntil([&] { return done; }));
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->event_id, "e1");
  EXPECT_EQ(got->title, "Weekly beads");
  EXPECT_EQ(got->leaderBoardOutput.user_rank, 1);
  const auto requests = Requests();
  // The campaign takes at least two requests, and the leader board's is the last of them.
  ASSERT_GE(requests.size(), 2u);
  EXPECT_NE(requests.back().path.find("/tbc/game_event/leader_board/"), std::string::npos) << requests.back().path;
}

}  // namespace
