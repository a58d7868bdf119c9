// The day's order (new pictures, then up to 20 unfinished, then the rest), fixed at
// the first binding of a day, and the daily pictures handed to empty slots.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CatalogueFixture.h"
#include "gameplay/data/CustomGameAssetInfo.h"

using namespace cattest;

namespace {

// One category "a" with pictures p0..p(n-1), each added on the given date.
std::string Catalogue(const std::vector<std::string>& dates, int daily = 0) {
  // Ordered json keeps the keys in the order they are added. Category "b" gets no list of its own
  // under Res; it is filled only through p1, whose category reads "a,b".
  nlohmann::ordered_json root;
  root["category"] = {"a", "b"};
  auto list = nlohmann::ordered_json::array();
  // Every third picture needs an advert, so p2 and p5 are "ad" and p0, p1, p3 and p4 are free.
  // Tests of the next free game depend on this.
  for (size_t i = 0; i < dates.size(); ++i)
    list.push_back({{"metaId", "p" + std::to_string(i)}, {"type", i % 3 == 2 ? "ad" : "free"},
                    {"imageURL", "http://cdn.pixolet.invalid/img/p" + std::to_string(i) + ".png"},
                    {"mapType", "image"}, {"category", i == 1 ? "a,b" : "a"}, {"date", dates[i]}});
  root["Res"]["a"] = list;
  auto custom = nlohmann::ordered_json::array();
  // The first daily picture takes the id bee0316, which the slot test expects back as the guide;
  // the others are d1, d2 and so on. Without daily pictures the CustomRes key is left out
  // altogether.
  for (int i = 0; i < daily; ++i)
    custom.push_back({{"metaId", i == 0 ? "bee0316" : "d" + std::to_string(i)}, {"mapType", "image"}});
  if (daily) root["CustomRes"] = custom;
  return root.dump();
}

TEST_F(DataTest, NewPicturesAreThoseOfTheLastSevenDaysAndNeverOnInstallDay) {
  // Launch at noon on 2027-01-10: seven days before is 2027-01-03 12:00.
  const std::vector<std::string> dates = {"20270101", "20270102", "20270103", "20270104", "", "20270110"};
  struct Case {
    int installDaysAgo;
    std::vector<bool> isNew;
  };
  // Flags for p0 to p5. With the install three days back, p2 is dated 3 January 00:00 and misses
  // the noon limit by twelve hours, p3 on the 4th is inside it, and p4 has no date and so is never
  // new. On install day even p5, added that very day, is not new.
  const Case cases[] = {{0, {false, false, false, false, false, false}},
                        {3, {false, false, false, true, false, true}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.installDaysAgo);
    RestartKeepingGroup();
    Launch(2027, 1, 10, c.installDaysAgo);
    // Both cases run on the same date, so the stored day has to go; otherwise the second case
    // would keep the order fixed by the first.
    eng::KeyValueStore::Get().Delete(DataManager::kLastDay);
    BindText(Catalogue(dates));
    std::vector<bool> got;
    for (int i = 0; i < 6; ++i) got.push_back(Data().GetInfoByMetaId("p" + std::to_string(i))->isNew);
    EXPECT_EQ(got, c.isNew);
  }
  // New ones first, in walking order.
  EXPECT_EQ(Ids(Data().AllGameAssets()), (std::vector<std::string>{"p3", "p5", "p0", "p1", "p2", "p4"}));
  EXPECT_EQ(Data().getAllOrder(), Ids(Data().AllGameAssets()));
  // p1 has to appear under "b" although the text lists it only under "a".
  EXPECT_EQ(Ids(Data().GameAssetsDic().at("b")), (std::vector<std::string>{"p1"}));
  EXPECT_EQ(Data().GetInfoByMetaId("p1")->categoryNames, (std::vector<std::string>{"a", "b"}));
}

TEST_F(DataTest, ANewDayPutsTwentyUnfinishedBeforeTheFinishedAndTheRest) {
  std::vector<std::string> dates(25, "20260101");
  Launch(2027, 1, 10, 30);
  // Rewards are set before binding because the day's order is worked out during it.
  Data().SetFinishReward("p0", true);
  Data().SetFinishReward("p3", true);
  BindText(Catalogue(dates));
  std::vector<std::string> expected;
  // p0, p3 finished; p1, p2, p4..p21 are the first 20 unfinished; then the rest in walking order.
  for (int i : {1, 2})
    expected.push_back("p" + std::to_string(i));
  // p1 and p2 plus these eighteen make the twenty unfinished ones. The finished p0 and p3 get no
  // place of their own at the end: they join p22 to p24 in walking order.
  for (int i = 4; i <= 21; ++i) expected.push_back("p" + std::to_string(i));
  for (int i : {0, 3, 22, 23, 24}) expected.push_back("p" + std::to_string(i));
  EXPECT_EQ(Ids(Data().AllGameAssets()), expected);
  // The day of the month is what gets stored, and later bindings are compared with it.
  EXPECT_EQ(eng::KeyValueStore::Get().GetInt(DataManager::kLastDay), 10);
}

TEST_F(DataTest, TheSameDayKeepsTheOrderOfItsFirstBinding) {
  std::vector<std::string> dates(25, "20260101");
  Launch(2027, 1, 10, 30);
  BindText(Catalogue(dates));
  const auto first = Ids(Data().AllGameAssets());
  // Finishing pictures later that day does not move them, nor does a restart.
  for (int i = 0; i < 5; ++i) Data().SetFinishReward("p" + std::to_string(i), true);
  RestartKeepingGroup();
  Launch(2027, 1, 10, 30);
  BindText(Catalogue(dates));
  EXPECT_EQ(Ids(Data().AllGameAssets()), first);
  // A picture the stored order does not know sorts before all others.
  dates.push_back("20260101");
  // The day is unchanged, so the stored order is used again, and it has no entry for p25.
  RestartKeepingGroup();
  Launch(2027, 1, 10, 30);
  BindText(Catalogue(dates));
  EXPECT_EQ(Data().AllGameAssets().front()->metaId, "p25");
  // The next day the finished ones go to the back.
  RestartKeepingGroup();
  // One day later and one more day since the install, so the install date itself stays the same.
  Launch(2027, 1, 11, 31);
  BindText(Catalogue(dates));
  const auto next = Ids(Data().AllGameAssets());
  // Of 26 pictures, p0 to p4 are finished and 21 are not. The first twenty unfinished are p5 to
  // p24, which leaves p25 to follow the finished ones in the rest.
  EXPECT_EQ(std::vector<std::string>(next.end() - 6, next.end()),
            (std::vector<std::string>{"p0", "p1", "p2", "p3", "p4", "p25"}));
}

TEST_F(DataTest, DailySlotsGetTheGuideThenEachDailyPictureThenRandomCopies) {
  Launch(2027, 1, 10, 30);
  BindText(Catalogue({"20260101"}, 3));
  ASSERT_EQ(Data().AllCustomGameAssets().size(), 3u);
  EXPECT_TRUE(Data().AllCustomGameAssets()[0]->isCustom);

  auto guide = Data().getNextGameAsset();
  ASSERT_TRUE(guide);
  EXPECT_TRUE(guide->isGuide);
  EXPECT_EQ(guide->metaId, "bee0316");
  // The synthetic record has no image address, so this one must have been built from the content
  // base and the id.
  EXPECT_EQ(guide->imageURL, Env::ContentCdnBase() + "img/bee0316.png");
  // What is handed out is a copy, but the mark goes on the catalogue's own record, which keeps the
  // picture from being handed out as new again.
  EXPECT_TRUE(Data().AllCustomGameAssets()[0]->isAttached);
  EXPECT_TRUE(LocalSetting::GetBool("ShowGuide", false));

  auto next = Data().getNextGameAsset();
  EXPECT_EQ(next->metaId, "d1");
  EXPECT_NE(next, Data().AllCustomGameAssets()[1]) << "a copy, not the catalogue's record";
  EXPECT_TRUE(Data().IsGamePlayAdUnlock("d1")) << "a handed-out daily picture counts as unlocked";
  EXPECT_EQ(Data().getNextGameAsset()->metaId, "d2");
  // All three daily pictures are used up by now, so these calls draw from those already given.
  // None may come back as the guide, even when bee0316 is drawn.
  for (int i = 0; i < 5; ++i) {
    auto copy = Data().getNextGameAsset();
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->isGuide);
  }
  // Handing out a picture must save at once, with no later save needed to keep it.
  EXPECT_FALSE(eng::KeyValueStore::Get().HasUnsavedChanges());

  // Handed out survives a restart.
  RestartKeepingGroup();
  Launch(2027, 1, 10, 30);
  BindText(Catalogue({"20260101"}, 3));
  // The catalogue text says nothing of being attached, so the marks can only have come from the
  // store.
  for (const auto& d : Data().AllCustomGameAssets()) EXPECT_TRUE(d->isAttached) << d->metaId;
}

TEST_F(DataTest, NextGameWalksTheFileOrderSkippingRewardedPictures) {
  Launch(2027, 1, 10, 30);
  BindText(Catalogue({"20260101", "20260101", "20260101", "20260101"}));
  EXPECT_EQ(Data().GetNextGame()->metaId, "p0");
  Data().SetFinishReward("p0", true);
  Data().SetFinishReward("p1", true);
  // Asking does not move on by itself; only the rewards for p0 and p1 bring p2 to the front.
  EXPECT_EQ(Data().GetNextGame()->metaId, "p2");
  EXPECT_EQ(Data().GetNextFreeGame()->metaId, "p3") << "p2 needs an advert";
  Data().UnlockLevel("p1");
  Data().UnlockLevel("nope");
  EXPECT_EQ(Ids(Data().DisplayedLevelInfos()), (std::vector<std::string>{"p1", "<none>"}));
}

TEST(CatalogueRecords, FieldsAndDerivedValues) {
  GameAssetInfo info;
  // The match is exact and case-sensitive: only "svg" gives svg, and anything else, "SVG" and the
  // empty string included, falls back to image.
  for (const auto& [mapType, kind] : std::vector<std::pair<std::string, MapType>>{
           {"image", MapType::image}, {"svg", MapType::svg}, {"SVG", MapType::image}, {"", MapType::image}}) {
    info.mapType = mapType;
    EXPECT_EQ(info.MapType(), kind) << mapType;
  }
  GameAssetInfo dated;
  dated.date = "20240307";
  // Midnight UTC on 7 March 2024, which is 19789 days of 86400 seconds after the epoch.
  EXPECT_EQ(dated.addDate(), 1709769600);
  EXPECT_EQ(GameAssetInfo().addDate(), 0);
  // In turn: seven digits, month 13, 30 February, eight characters with dashes, and eight letters.
  // Length alone is therefore not enough; the digits and the calendar date are checked too, and
  // each failure gives 0.
  for (const char* bad : {"2024037", "20241301", "20240230", "2024-3-7", "abcdefgh"}) {
    GameAssetInfo b;
    b.date = bad;
    EXPECT_EQ(b.addDate(), 0) << bad;
  }
  auto custom = CustomGameAssetInfo::BuildCustomGameInfo(2024, 3, 7, true);
  EXPECT_EQ(custom->CustomId(), "2024_3_7");
  EXPECT_EQ(CustomGameAssetInfo::BuildMonthInfo(2)->monthName, "February");
  EXPECT_EQ(CustomGameAssetInfo::BuildMonthInfo(12)->monthName, "December");
  EXPECT_EQ(CustomGameAssetInfo::BuildMonthInfo(13)->monthName, "January");
  EXPECT_EQ(DailyCustomInfo::BuildDailyCustomInfo(CustomType::CustomGame, custom, nullptr).CustomGameAssetInfos.size(), 1u);

  // Only the catalogue's keys are written, so a stored daily picture reads back plain.
  GameAssetInfo daily;
  daily.metaId = "d1";
  daily.isCustom = daily.isGuide = daily.isNew = true;
  daily.customId = "2024_3_7";
  // Parsed in order, so the comparison below fixes the sequence of the written keys as well as
  // their names.
  const auto j = nlohmann::ordered_json::parse(eng::json::ToJson(daily));
  std::vector<std::string> keys;
  for (const auto& [k, v] : j.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"metaId", "iconURL", "previewURL", "imageURL", "type", "mapType",
                                            "category", "isBonus", "aspectRatio", "date"}));
  GameAssetInfo back;
  ASSERT_TRUE(eng::json::FromJson(j.dump(), back));
  EXPECT_FALSE(back.isCustom || back.isGuide);
  EXPECT_TRUE(back.customId.empty());
  // A clone drops the guide mark but stays a daily picture.
  EXPECT_FALSE(daily.clone()->isGuide);
  EXPECT_TRUE(daily.clone()->isCustom);
}

}  // namespace
