// Player data: every key with its default on a fresh store and the key each setter
// writes, kept across a restart; coins, props, switches' id lists, advert unlocks.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>

#include "CatalogueFixture.h"
#include "engine/base/Log.h"
#include "engine/bus/MessageBus.h"
#include "engine/store/StoredArrays.h"
#include "gameplay/ports/NullPlayAnalytics.h"

using namespace cattest;

namespace {

using Prefs = eng::Preferences;

TEST_F(DataTest, FreshPlayerHasEveryDefault) {
  auto& d = Data();
  struct Row {
    const char* what;
    bool ok;
  };
  // Each ok is worked out while the array is built, so all reads are done before the loop starts.
  // The loop uses EXPECT, so one wrong default does not hide the others.
  const Row rows[] = {
      {"KEY_COIN 0", d.Coins() == 0},
      {"KEY_UNLOCKIDSTweezer = default [9]", d.GetUnlockIdList(EProp::Tweezer) == std::vector<int>{9}},
      {"KEY_UNLOCKIDSFlatiron = default [0]", d.GetUnlockIdList(EProp::Flatiron) == std::vector<int>{0}},
      {"KEY_UNLOCKIDSTheme = default [0]", d.GetUnlockIdList(EProp::Theme) == std::vector<int>{0}},
      {"KEY_UNLOCKIDSBox = default [1]", d.GetUnlockIdList(EProp::Box) == std::vector<int>{1}},
      {"KEY_PROPUSEDIDTweezer = 9", d.CurrentTweezerId() == 9 && d.GetCurrentUsedPropId(EProp::Tweezer) == 9},
      {"KEY_PROPUSEDIDFlatiron = 0", d.CurrentFlatironId() == 0},
      {"KEY_PROPUSEDIDTheme = 0", d.CurrentThemeId() == 0},
      {"KEY_PROPUSEDIDBox = 1", d.CurrentBoxId() == 1},
      {"no KEY_PROPUSEDID stored", !d.isExistLastUsedProp(EProp::Tweezer)},
      {"id GetReward false", !d.HasGetFinishReward("cat0112")},
      {"metaId UnlockGetReward false", !d.HasGetFinishUnlockReward("cat0112")},
      {"KEY_GESTURE false", !d.isShowGesture()},
      {"UNLOCK_PROGRESS 0", d.UnlockProgress() == 0},
      {"DISPLAYED_LEVELS empty", d.DisplayedLevels().empty()},
      {"AllOrder empty", d.getAllOrder().empty()},
      {"IsFinishFirstPic false", !d.IsFinishFirstPic()},
      {"IGNORE_Box [-1]", d.IsIgnoreProp(EProp::Box, -1) && !d.IsIgnoreProp(EProp::Box, 1)},
      {"settings id false", !d.IsGamePlayAdUnlock("cat0112")},
      {"settings metaId finished false", !d.IsGameFinished("cat0112")},
      {"full tweezer list", d.GetCommonList(EProp::Tweezer) == std::vector<int>{9, 7, 8, 10, 11, 12}},
      {"CurrentMapSize 10", d.CurrentMapSize() == 10},
  };
  for (const auto& r : rows) EXPECT_TRUE(r.ok) << r.what;
}

TEST_F(DataTest, EachSetterWritesItsKeyAndItSurvivesARestart) {
  auto& d = Data();
  d.SetCoins(120);
  // Unlocked before it is selected: a selected id that is not in the unlocked list reads back as
  // the first default, as the Theme test further down shows, and 7 is not among the Tweezer
  // defaults.
  d.UnlockProp(EProp::Tweezer, 7);
  d.SetCurrentTweezerId(7);
  d.SetFinishReward("2024_3_7", true);
  d.SetFinishUnlockReward("cat0112", true);
  d.saveShowGesture();
  d.SetUnlockProgress(3);
  d.UnlockLevel("cat0112");
  d.SetFinishFirstPic();
  d.IgnoreProp(EProp::Box, 4);
  d.AdUnlockGamePlay("whale0103");
  d.SetGameFinished("cat0112");
  // This sees only the state after the last write, where one late save could cover for earlier
  // writes; the next test checks them one at a time.
  EXPECT_FALSE(eng::KeyValueStore::Get().HasUnsavedChanges()) << "every write is saved at once";

  struct Row {
    const char* key;
    bool ok;
  };
  auto& store = eng::KeyValueStore::Get();
  // Reads the raw keys past the player data, so a renamed key fails here even if its setter and
  // getter still agree. Lists keep their defaults in front: Tweezer goes from 9 to 9, 7 and the
  // ignored boxes from -1 to -1, 4.
  const Row stored[] = {
      {"KEY_COIN", Prefs::GetInt("KEY_COIN") == 120},
      {"KEY_UNLOCKIDSTweezer", Prefs::GetIntArray("KEY_UNLOCKIDSTweezer") == std::vector<int>{9, 7}},
      {"KEY_PROPUSEDIDTweezer", Prefs::GetInt("KEY_PROPUSEDIDTweezer") == 7},
      {"2024_3_7GetReward", Prefs::GetBool("2024_3_7GetReward")},
      {"cat0112UnlockGetReward", Prefs::GetBool("cat0112UnlockGetReward")},
      {"KEY_GESTURE", Prefs::GetBool("KEY_GESTURE")},
      {"UNLOCK_PROGRESS", Prefs::GetInt("UNLOCK_PROGRESS") == 3},
      {"DISPLAYED_LEVELS", Prefs::GetStringArray("DISPLAYED_LEVELS") == std::vector<std::string>{"cat0112"}},
      {"IsFinishFirstPic", Prefs::GetBool("IsFinishFirstPic")},
      {"IGNORE_Box", Prefs::GetIntArray("IGNORE_Box") == std::vector<int>{-1, 4}},
      {"whale0103 (settings)", store.GetInt("whale0103") == 1},
      {"cat0112finished (settings)", store.GetInt("cat0112finished") == 1},
  };
  for (const auto& r : stored) EXPECT_TRUE(r.ok) << r.key;

  RestartKeepingGroup();
  // Asked for again because d was taken before the restart; it is not used from here on.
  auto& again = Data();
  EXPECT_EQ(again.Coins(), 120);
  EXPECT_TRUE(again.IsPropUnlock(EProp::Tweezer, 7));
  EXPECT_EQ(again.CurrentTweezerId(), 7);
  EXPECT_TRUE(again.isExistLastUsedProp(EProp::Tweezer));
  EXPECT_TRUE(again.HasGetFinishReward("2024_3_7"));
  EXPECT_EQ(again.DisplayedLevels(), std::vector<std::string>{"cat0112"});
  EXPECT_TRUE(again.IsGamePlayAdUnlock("whale0103"));
  EXPECT_TRUE(again.IsGameFinished("cat0112"));
  EXPECT_TRUE(again.IsIgnoreProp(EProp::Box, 4));
}

// A kill may come right after any write: each one must be on disk before the next
// write saves the store for it.
TEST_F(DataTest, EveryPlayerDataWriteIsOnDiskBeforeTheNextOne) {
  auto& d = Data();
  // Reads from the store it is given, which is the one OnDisk() returns, and not from the live
  // store, whose memory would hide a write that was never saved.
  auto ints = [](eng::KeyValueStore& disk, const char* key) {
    std::vector<int> out;
    eng::StoredArrays::Read(disk, key, out);
    return out;
  };
  auto texts = [](eng::KeyValueStore& disk, const char* key) {
    std::vector<std::string> out;
    eng::StoredArrays::Read(disk, key, out);
    return out;
  };
  // Holds functions and not finished results, unlike the tables above: the write and its check
  // must run inside the loop, row by row. Done in the initialiser, every write would be over
  // before the first check.
  struct Row {
    const char* write;
    std::function<void()> act;
    std::function<bool(eng::KeyValueStore&)> onDisk;
  };
  // The rows build on each other. Coins go to 120 and then 80, so the second write is a real
  // change over a stored value. The last row reads with a default of -1, so a key that is missing
  // gives -1 and is told apart from a stored false, which is 0.
  const Row rows[] = {
      {"Coins", [&] { d.SetCoins(120); }, [](auto& disk) { return disk.GetInt("KEY_COIN") == 120; }},
      {"Coins again", [&] { d.SetCoins(80); }, [](auto& disk) { return disk.GetInt("KEY_COIN") == 80; }},
      {"UnlockProp", [&] { d.UnlockProp(EProp::Tweezer, 7); },
       [&](auto& disk) { return ints(disk, "KEY_UNLOCKIDSTweezer") == std::vector<int>{9, 7}; }},
      {"CurrentTweezerId", [&] { d.SetCurrentTweezerId(7); },
       [](auto& disk) { return disk.GetInt("KEY_PROPUSEDIDTweezer") == 7; }},
      {"SetFinishReward", [&] { d.SetFinishReward("2024_3_7", true); },
       [](auto& disk) { return disk.GetInt("2024_3_7GetReward") == 1; }},
      {"SetFinishUnlockReward", [&] { d.SetFinishUnlockReward("cat0112", true); },
       [](auto& disk) { return disk.GetInt("cat0112UnlockGetReward") == 1; }},
      {"saveShowGesture", [&] { d.saveShowGesture(); }, [](auto& disk) { return disk.GetInt("KEY_GESTURE") == 1; }},
      {"UnlockProgress", [&] { d.SetUnlockProgress(3); },
       [](auto& disk) { return disk.GetInt("UNLOCK_PROGRESS") == 3; }},
      {"UnlockLevel", [&] { d.UnlockLevel("cat0112"); },
       [&](auto& disk) { return texts(disk, "DISPLAYED_LEVELS") == std::vector<std::string>{"cat0112"}; }},
      {"SetFinishFirstPic", [&] { d.SetFinishFirstPic(); },
       [](auto& disk) { return disk.GetInt("IsFinishFirstPic") == 1; }},
      {"IgnoreProp", [&] { d.IgnoreProp(EProp::Box, 4); },
       [&](auto& disk) { return ints(disk, "IGNORE_Box") == std::vector<int>{-1, 4}; }},
      {"saveALLOrder", [&] { d.saveALLOrder({"b", "a"}); },
       [&](auto& disk) { return texts(disk, "AllOrder") == std::vector<std::string>{"b", "a"}; }},
      {"AdUnlockGamePlay", [&] { d.AdUnlockGamePlay("whale0103"); },
       [](auto& disk) { return disk.GetInt("whale0103") == 1; }},
      {"saveCustomDate", [&] { d.saveCustomDate("2024_3_8", "sun0301"); },
       [](auto& disk) { return disk.GetString("2024_3_8") == "sun0301"; }},
      {"SetGameFinished", [&] { d.SetGameFinished("cat0112", true); },
       [](auto& disk) { return disk.GetInt("cat0112finished") == 1; }},
      {"SetGameFinished false", [&] { d.SetGameFinished("cat0112", false); },
       [](auto& disk) { return disk.GetInt("cat0112finished", -1) == 0; }},
  };
  // Starting from a saved store, the first unsaved change found below must come from the row that
  // has just run.
  LocalSetting::Save();  // what the fixture set up
  for (const auto& r : rows) {
    r.act();
    EXPECT_FALSE(eng::KeyValueStore::Get().HasUnsavedChanges()) << r.write << " left its write unsaved";
    EXPECT_TRUE(r.onDisk(*OnDisk())) << r.write << " is not on disk";
  }
}

TEST_F(DataTest, CoinsAreStoredEvenWhenACoinsChangeSubscriberThrows) {
  std::vector<std::pair<int, int>> seen;
  auto& bus = eng::MessageBus::Get();
  // The throwing subscriber is added before the recording one, so the list in seen also shows that
  // the bus goes on to the next subscriber after an exception.
  bus.Subscribe<int, int>("CoinsChange", [](int, int) { throw std::runtime_error("view gone"); }, this);
  bus.Subscribe<int, int>("CoinsChange", [&](int a, int b) { seen.emplace_back(a, b); }, this);
  Data().SetCoins(50);
  Data().SetCoins(50);
  // The second lambda holds seen by reference, so both must be off the bus before this test
  // returns.
  bus.UnsubscribeOwner(this);
  // The pairs are the old and the new amount: 0 to 50, then 50 to 50. Setting the same amount
  // again is still announced.
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 50}, {50, 50}}));
  EXPECT_EQ(Prefs::GetInt("KEY_COIN"), 50);
  RestartKeepingGroup();
  EXPECT_EQ(Data().Coins(), 50);
}

TEST_F(DataTest, UnlockingCopiesTheDefaultsAndNeverAddsAnIdTwice) {
  auto& d = Data();
  std::vector<std::pair<EProp, int>> unlocked;
  eng::MessageBus::Get().Subscribe<EProp, int>("UnlockProp", [&](EProp k, int id) { unlocked.emplace_back(k, id); },
                                               this);
  eng::LogCapture cap;
  // Box starts from its default list, 1. The first call makes it 1, 3; the second finds 3 already
  // there and the third finds 1, so the list stays 1, 3.
  d.UnlockProp(EProp::Box, 3);
  d.UnlockProp(EProp::Box, 3);
  d.UnlockProp(EProp::Box, 1);
  eng::MessageBus::Get().UnsubscribeOwner(this);
  EXPECT_EQ(d.GetUnlockIdList(EProp::Box), (std::vector<int>{1, 3}));
  // The first unlock has to work on a copy of the defaults; adding to the default list itself
  // would make 3 appear here.
  EXPECT_EQ(d.GetDefaultIdList(EProp::Box), std::vector<int>{1}) << "the defaults grew";
  EXPECT_EQ(Prefs::GetIntArray("KEY_UNLOCKIDSBox"), (std::vector<int>{1, 3}));
  // All three calls are announced, also the two that added nothing, so a listener cannot take the
  // message as proof of a new id.
  EXPECT_EQ(unlocked.size(), 3u);
  EXPECT_TRUE(cap.Contains("UnlockProp:3"));
}

TEST_F(DataTest, ALostSelectionFallsBackToTheFirstDefaultWithoutTouchingTheStore) {
  auto& d = Data();
  d.SetCurrentUsedPropId(EProp::Theme, 3);  // never unlocked
  // Only 0 is unlocked, so the stored 3 is passed over when read. The read does not repair the
  // key, which still holds 3 below.
  EXPECT_EQ(d.CurrentThemeId(), 0);
  EXPECT_EQ(Prefs::GetInt("KEY_PROPUSEDIDTheme"), 3);
}

TEST_F(DataTest, RandomUnlockTakesItsCostAndStopsWhenEverythingIsUnlocked) {
  auto& d = Data();
  std::vector<std::string> dialogs;
  DataManager::OKDialogHandler = [&](const std::string& text) { dialogs.push_back(text); };
  // Each Theme unlock costs 500, so the three locked ids, 1 to 3, take 1500 and leave 500.
  d.SetCoins(2000);
  std::set<int> got;
  for (int i = 0; i < 3; ++i) {
    const int id = d.UnlockRandom(EProp::Theme);
    EXPECT_TRUE(id >= 1 && id <= 3) << id;
    got.insert(id);
  }
  // Three draws giving three different ids show that an id already unlocked is not drawn again.
  EXPECT_EQ(got.size(), 3u);
  EXPECT_EQ(d.Coins(), 2000 - 3 * 500);
  EXPECT_TRUE(d.IsUnlockAll(EProp::Theme));
  eng::LogCapture cap;
  // The 500 coins left would still pay for a draw, so the -1 comes from having nothing left to
  // unlock, and no coins are taken.
  EXPECT_EQ(d.UnlockRandom(EProp::Theme), -1);
  EXPECT_EQ(d.Coins(), 500);
  EXPECT_EQ(dialogs, std::vector<std::string>{"You have it all!"});
  EXPECT_TRUE(cap.Contains("OKDialog: You have it all!"));
  // The limit is inclusive: with 500 coins, 501 is refused and 500 is enough. The refusal opens a
  // dialog, and it is still the last one after the check that passes.
  EXPECT_FALSE(d.CheckCoins(501));
  EXPECT_TRUE(d.CheckCoins(500));
  EXPECT_EQ(dialogs.back(), "金币不足!");
}

TEST(PlayerDataIdLists, BadPiecesAreSkippedAndAnEmptyResultFallsBack) {
  struct Case {
    const char* text;
    std::vector<int> ids;
  };
  // A piece that is no number is skipped and spaces around a number are ignored, so "9,x,7" gives
  // 9, 7. The value 99999999999 is beyond a 32-bit int, whose largest is 2147483647, so it is
  // dropped as well; with no id left, the fallback text "1,2" is used.
  const Case cases[] = {
      {"9,7,8", {9, 7, 8}}, {"9,7,", {9, 7}}, {"9,x,7", {9, 7}}, {" 9 , 7", {9, 7}},
      {"", {1, 2}},         {"x", {1, 2}},    {",", {1, 2}},     {"99999999999", {1, 2}},
  };
  for (const auto& c : cases) EXPECT_EQ(DataManager::ParseIdList(c.text, "1,2", "test"), c.ids) << c.text;
}

TEST_F(DataTest, RemoteIdListsFromTheSwitchesAreReadPieceByPiece) {
  ZovClient::ZovSwitcherConfig config;
  config.defaultBoxIdArr = "";
  // Five pieces, of which the blank one and x are dropped, leaving 1, 2, 3 in their order.
  config.boxIdArr = "1,2,,x,3";
  Global::SetRemoteConfig(config);
  EXPECT_EQ(Data().GetDefaultIdList(EProp::Box), std::vector<int>{1});
  EXPECT_EQ(Data().GetCommonList(EProp::Box), (std::vector<int>{1, 2, 3}));
}

TEST_F(DataTest, AdvertUnlockNeverWritesOverADailySlotsPicture) {
  auto& d = Data();
  d.saveCustomDate("2024_3_7", "cat0112");
  // An advert unlock is stored under the bare id, and a daily slot keeps its picture under its
  // date, so here both mean the same key. The text already there must win, or the slot would lose
  // its picture.
  d.AdUnlockGamePlay("2024_3_7");
  EXPECT_EQ(LocalSetting::GetString("2024_3_7"), "cat0112");
  EXPECT_FALSE(d.IsGamePlayAdUnlock("2024_3_7")) << "a text is not a bool";
  d.AdUnlockGamePlay("cat0112");
  EXPECT_EQ(LocalSetting::GetString("cat0112"), "") << "a bool is not a text";

  struct Case {
    bool enabled;
    const char* type;
    const char* id;
    bool needAd;
  };
  // An advert is needed only if the switch is on, the type is "ad" and the id is not unlocked.
  // cat0112 was unlocked above and needs none; 2024_3_7 still needs one, because its unlock was
  // not written.
  const Case cases[] = {{true, "ad", "robot1020", true},   {true, "ad", "cat0112", false},
                        {true, "free", "robot1020", false}, {false, "ad", "robot1020", false},
                        {true, "ad", "2024_3_7", true}};
  for (const auto& c : cases) {
    // A new config for each row replaces the whole remote config, so nothing set by the row before
    // is carried over.
    ZovClient::ZovSwitcherConfig config;
    config.enableAdPicture = c.enabled;
    Global::SetRemoteConfig(config);
    EXPECT_EQ(d.IsGamePlayNeedAd(c.type, c.id), c.needAd) << c.type << " " << c.id;
  }
}

// The levels the player data reports, in order; every other play event is dropped.
class LevelAnalytics : public NullPlayAnalytics {
 public:
  std::vector<int> levels;
  void FinishLevelN(int level) override { levels.push_back(level); }
};

TEST_F(DataTest, AFinishedPictureIsReportedOnceAsALevelOfTheListsNewLength) {
  LevelAnalytics analytics;
  eng::ServiceRegistry::Register<IPlayAnalytics>(&analytics);
  // The first call makes the list one long and reports level 1. The second finds cat0112 already
  // listed and reports nothing, and dog0001 makes it two long and reports level 2.
  Data().UnlockLevel("cat0112");
  Data().UnlockLevel("cat0112");
  Data().UnlockLevel("dog0001");
  // The registry was given the address of a local, so it must be taken out before the test
  // returns.
  eng::ServiceRegistry::Unregister<IPlayAnalytics>(&analytics);
  EXPECT_EQ(Data().DisplayedLevels().size(), 2u);
  EXPECT_EQ(analytics.levels, (std::vector<int>{1, 2}));
}

}  // namespace
