// The home screen's pure rules: the grid's shape for a screen and design width,
// the daily list's slots by day and month, and the shelves' decoration plan.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/home/DailySlots.h"
#include "ui/home/HomeGrid.h"
#include "ui/home/MainMenuView.h"

namespace {

TEST(HomeGridTest, ColumnsInsetAndSpacingFollowTheScreenAndTheDesignWidth) {
  struct Case {
    glm::ivec2 screen;
    float designWidth;
    int columns, inset;
    glm::vec2 spacing;
  };
  // The insets agree with tiles 470 wide in a centred row. Two tiles and a gap of 40 take 980, and
  // (1242 - 980) / 2 is 131; a width of 1125 gives 72.5, cut to 72. Three tiles and two gaps of 60
  // take 1530, and (2304 - 1530) / 2 is 387.
  const Case cases[] = {
      {{1242, 2208}, 1242, 2, 131, {40, 25}},
      {{1125, 2436}, 1125, 2, 72, {40, 25}},
      {{1536, 2048}, 2304, 3, 387, {60, 37}},
      // A ratio of exactly 1.4 is still a phone.
      {{1000, 1400}, 1242, 2, 131, {40, 25}},
  };
  for (const Case& c : cases) {
    const HomeGridShape shape = HomeGrid::ShapeFor(HomeGrid::IsPad(c.screen), c.designWidth);
    EXPECT_EQ(shape.columns, c.columns) << c.screen.x << "x" << c.screen.y;
    EXPECT_EQ(shape.leftInset, c.inset) << c.screen.x << "x" << c.screen.y;
    EXPECT_EQ(shape.spacing, c.spacing) << c.screen.x << "x" << c.screen.y;
  }
  // 1.399 is a pad while 1.4 in the table is not, which pins the limit from both sides.
  EXPECT_TRUE(HomeGrid::IsPad({1000, 1399}));
}

// A row reduced to plain strings, so expected lists can be written out and compared. A row fills
// one of the two fields and leaves the other empty.
struct Entry {
  std::string header;           // a month header, else empty
  std::vector<std::string> ids;  // the row's slots
};

std::vector<Entry> Describe(const std::vector<DailyCustomInfo>& rows) {
  std::vector<Entry> out;
  for (const auto& row : rows) {
    Entry e;
    if (row.customType == CustomType::Month) {
      // A month row carries its name in its first info, so it must hold at least one.
      e.header = row.CustomGameAssetInfos.front()->monthName;
    } else {
      for (const auto& slot : row.CustomGameAssetInfos) e.ids.push_back(slot->CustomId());
    }
    out.push_back(e);
  }
  return out;
}

size_t SlotCount(const std::vector<DailyCustomInfo>& rows) {
  size_t n = 0;
  // Month rows hold an info too, for the name; counting them would add one slot per header.
  for (const auto& row : rows) n += row.customType == CustomType::CustomGame ? row.CustomGameAssetInfos.size() : 0;
  return n;
}

TEST(DailySlotsTest, FirstLaunchTodayGivesElevenSlotsNewestFirstByMonthInRowsOfTwo) {
  const eng::LocalDate day{2026, 3, 10};
  const auto rows = DailySlots::Build(day, day, 10, {});
  // Ten days before 10 March is 28 February, so the range has ten slots in March and one in
  // February. A month starts a new row, and its last row may hold a single slot.
  const std::vector<Entry> expected = {
      {"March", {}},
      {"", {"2026_3_10", "2026_3_9"}},
      {"", {"2026_3_8", "2026_3_7"}},
      {"", {"2026_3_6", "2026_3_5"}},
      {"", {"2026_3_4", "2026_3_3"}},
      {"", {"2026_3_2", "2026_3_1"}},
      {"February", {}},
      {"", {"2026_2_28"}},
  };
  const auto got = Describe(rows);
  // Stops the test on a size mismatch, since the loop indexes both lists by the same i.
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].header, expected[i].header) << i;
    EXPECT_EQ(got[i].ids, expected[i].ids) << i;
  }
  EXPECT_EQ(SlotCount(rows), 11u);
  // Row 0 is the March header, so today is the first slot of row 1.
  EXPECT_TRUE(rows[1].CustomGameAssetInfos[0]->isToday);
  EXPECT_FALSE(rows[1].CustomGameAssetInfos[1]->isToday);
}

TEST(DailySlotsTest, TheRangeGrowsWithTheDaysAndCrossesANewYearByYearAndMonth) {
  // From 28 February to 15 March: one slot in February and fifteen in March.
  EXPECT_EQ(SlotCount(DailySlots::Build({2026, 3, 15}, {2026, 3, 10}, 10, {})), 16u);
  // Two Januaries a year apart are two groups.
  const auto rows = DailySlots::Build({2027, 1, 2}, {2026, 1, 20}, 0, {});
  std::vector<std::string> headers;
  for (const auto& e : Describe(rows)) {
    if (!e.header.empty()) headers.push_back(e.header);
  }
  EXPECT_EQ(headers.front(), "January");
  EXPECT_EQ(headers[1], "December");
  EXPECT_EQ(headers.back(), "January");
  // January to December 2026 is twelve groups and January 2027 the thirteenth. Grouping by month
  // number alone would merge the two Januaries into one.
  EXPECT_EQ(headers.size(), 13u);
  EXPECT_EQ(Describe(rows)[1].ids.front(), "2027_1_2");
  // A first launch after today (a clock set back) still shows today.
  EXPECT_EQ(SlotCount(DailySlots::Build({2026, 3, 1}, {2026, 4, 1}, 0, {})), 1u);
}

TEST(DailySlotsTest, DayNumbersRoundTripAcrossLeapDays) {
  for (const eng::LocalDate d : {eng::LocalDate{2024, 2, 29}, eng::LocalDate{2026, 12, 31}, eng::LocalDate{1970, 1, 1}}) {
    const eng::LocalDate back = DailySlots::DateOf(DailySlots::DayNumber(d));
    EXPECT_EQ(back.year, d.year);
    EXPECT_EQ(back.month, d.month);
    EXPECT_EQ(back.day, d.day);
  }
  // 29 February lies between the two dates in 2024; in a common year the difference would be 1.
  EXPECT_EQ(DailySlots::DayNumber({2024, 3, 1}) - DailySlots::DayNumber({2024, 2, 28}), 2);
}

TEST(DecorationPlanTest, DecoratedRowsAreOneOrTwoApartAndCycleThroughTheFourGroups) {
  for (int seed = 0; seed < 8; ++seed) {
    std::vector<int> picks;
    // A small generator with a fixed start for each seed, so a failure repeats exactly. The
    // unsigned arithmetic wraps, which is well defined.
    unsigned state = static_cast<unsigned>(seed) * 2654435761u + 1u;
    auto pick = [&] {
      state = state * 1103515245u + 12345u;
      // One bit of the state gives 0 or 1, so the gap is 1 or 2. Each gap is also kept in picks,
      // to be replayed against the plan below.
      const int r = 1 + static_cast<int>((state >> 16) & 1u);
      picks.push_back(r);
      return r;
    };
    const std::vector<int> plan = MainMenuView::DecorationPlan(20, pick);
    ASSERT_EQ(plan.size(), 20u);
    // Row 0 is decorated with group 0 before any gap counts.
    EXPECT_EQ(plan[0], 0);
    int last = 0, expectedGroup = 0;
    size_t pickIndex = 0;
    for (int row = 1; row < 20; ++row) {
      // A negative entry is a row without decoration. Gaps of 2 and 1 give 0, negative, 1, 2: rows
      // 2 and 3 are decorated, with groups 1 and 2.
      if (plan[static_cast<size_t>(row)] < 0) continue;
      EXPECT_EQ(row - last, picks[pickIndex++]) << "seed " << seed << " row " << row;
      // After group 3 comes group 0 again.
      expectedGroup = (expectedGroup + 1) % 4;
      EXPECT_EQ(plan[static_cast<size_t>(row)], expectedGroup) << "seed " << seed << " row " << row;
      last = row;
    }
  }
  // No rows give an empty plan, without the fixed entry for row 0.
  EXPECT_TRUE(MainMenuView::DecorationPlan(0, [] { return 1; }).empty());
}

}  // namespace
