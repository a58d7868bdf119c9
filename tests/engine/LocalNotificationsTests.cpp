// Local notifications on a desktop: the stand-in keeps its schedule across runs
// in the data folder, records each call, and logs a notification once its time
// has come; the clock's local time follows a test zone offset.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/AppPaths.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/services/LocalNotificationsStandIn.h"
#include "tests/engine/StandInFixture.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Fixes the clock at a known noon, so due times can be compared to the exact second. The clock is
// shared by the whole process, so TearDown takes back the fake date and the zone offset; otherwise
// later tests would run with them.
class LocalNotificationsTest : public standin_test::StandInFolderTest {
 protected:
  void SetUp() override {
    StandInFolderTest::SetUp();
    Clock::Get().Reset();
    Clock::Get().UseFakeClock(true);
    Clock::Get().SetFakeDate(2026, 3, 10);  // noon UTC
    SetLogLevel(LogLevel::Info);
  }
  void TearDown() override {
    Clock::Get().ClearFakeDate();
    Clock::Get().SetTestZoneOffset(std::nullopt);
    StandInFolderTest::TearDown();
  }
  std::vector<nlohmann::ordered_json> Calls() const { return Lines(LocalNotificationsStandIn::kRecordFile); }
  // Takes the delay in seconds and stores milliseconds: 3600 becomes 3600000, the number the call
  // record must show. Channel and colour keep their defaults, which the first test checks in that
  // record.
  static LocalNotification Reminder(int id, int64_t delaySeconds, std::string message) {
    LocalNotification n;
    n.id = id;
    n.title = "Pixolet";
    n.message = std::move(message);
    n.delayMilliseconds = delaySeconds * 1000;
    return n;
  }
};

TEST_F(LocalNotificationsTest, TheScheduleOutlivesTheRunAndEachIsShownOnceWhenDue) {
  const int64_t start = static_cast<int64_t>(Clock::Get().UtcSeconds());
  {
    // This object is gone at the end of the block, so run2 can learn the schedule only from what
    // was stored in the data folder.
    LocalNotificationsStandIn run1;
    run1.Send(Reminder(100, 3600, "first"));
    run1.Send(Reminder(101, 7200, "second"));
    run1.Send(Reminder(101, 90000, "second, moved"));  // the same id replaces
    run1.Send(Reminder(102, 10, "gone"));
    run1.Cancel(102);
    run1.ClearShowing();
  }
  // A later run finds what the first left scheduled.
  LocalNotificationsStandIn run2;
  const auto& schedule = run2.Schedule();
  // Four sends leave two entries: 101 was sent twice under one id, and 102 was cancelled.
  ASSERT_EQ(schedule.size(), 2u);
  EXPECT_EQ(schedule.at(100).dueUtcSeconds, start + 3600);
  EXPECT_EQ(schedule.at(101).message, "second, moved");
  EXPECT_EQ(schedule.at(101).dueUtcSeconds, start + 90000);

  LogCapture log;
  // One second before notification 100 is due. The next step reaches 3600 exactly, which already
  // counts as due.
  Clock::Get().Advance(3599);
  run2.Update();
  EXPECT_FALSE(log.Contains("notification 100 shown"));
  Clock::Get().Advance(1);
  run2.Update();
  // The second update at the same moment must not show the notification again.
  run2.Update();
  EXPECT_TRUE(log.Contains("notification 100 shown: Pixolet: first")) << log.Text();
  // The first and last match are at the same place, so the line was logged once. The check above
  // rules out that both searches found nothing.
  EXPECT_EQ(log.Text().find("notification 100 shown"), log.Text().rfind("notification 100 shown"));
  // A new object reads the stored schedule: 100 has left it and only 101, due at 90000 seconds,
  // remains.
  EXPECT_EQ(LocalNotificationsStandIn().Schedule().size(), 1u);

  const auto calls = Calls();
  // Four sends, one cancel and one clear; the updates and schedule reads add no records.
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0]["call"], "Send");
  EXPECT_EQ(calls[0]["args"]["id"], 100);
  EXPECT_EQ(calls[0]["args"]["delay_ms"], 3600000);
  EXPECT_EQ(calls[0]["args"]["channel"], "default");
  EXPECT_EQ(calls[0]["args"]["color"], nlohmann::json::array({0, 0, 0, 255}));
  EXPECT_EQ(calls[4]["call"], "Cancel");
  EXPECT_EQ(calls[4]["args"]["id"], 102);
  EXPECT_EQ(calls[5]["call"], "ClearShowing");
}

TEST_F(LocalNotificationsTest, AnUnreadableScheduleStartsEmptyAndIsReplacedWhole) {
  // The stream does not create folders, so this one must exist before the broken file can be
  // written.
  fs::create_directories(dir_ / "services");
  std::ofstream(dir_ / "services" / LocalNotificationsStandIn::kScheduleFile) << "{not json";
  LogCapture log;
  LocalNotificationsStandIn standIn;
  EXPECT_TRUE(standIn.Schedule().empty());
  EXPECT_TRUE(log.Contains("not a JSON array")) << log.Text();
  standIn.Send(Reminder(103, 60, "again"));
  // Read back by a new object, which shows that the broken text was replaced by a readable
  // schedule.
  EXPECT_EQ(LocalNotificationsStandIn().Schedule().size(), 1u);
}

TEST_F(LocalNotificationsTest, LocalTimeFollowsTheTestZoneOffset) {
  // Noon UTC on 2026-03-10 is 1773144000.
  const int64_t noonUtc = 1773144000;
  ASSERT_EQ(static_cast<int64_t>(Clock::Get().UtcSeconds()), noonUtc);
  struct Case {
    int offset;
    int day, hour;
  };
  // From noon UTC, 13 hours back is 23:00 on the 9th, and 14 hours ahead is 02:00 on the 11th, so
  // the day changes in both directions.
  for (const Case c : {Case{0, 10, 12}, Case{8 * 3600, 10, 20}, Case{-13 * 3600, 9, 23}, Case{14 * 3600, 11, 2}}) {
    Clock::Get().SetTestZoneOffset(c.offset);
    const LocalDate local = Clock::Get().LocalNow();
    EXPECT_EQ(local.day, c.day) << c.offset;
    EXPECT_EQ(local.hour, c.hour) << c.offset;
    EXPECT_EQ(Clock::Get().LocalWallSeconds(), noonUtc + c.offset) << c.offset;
    // 19:30 local tomorrow, its month carried by the conversion.
    LocalDate target = local;
    target.day += 1;
    target.hour = 19;
    target.minute = 30;
    target.second = 0;
    const int64_t at = Clock::Get().LocalToUtcSeconds(target);
    // The integer division drops the time of day and leaves the start of the local day. Tomorrow
    // at 19:30 is then 86400 + 70200 seconds later; adding the offset to the UTC result puts both
    // sides in local seconds.
    const int64_t localMidnight = (noonUtc + c.offset) / 86400 * 86400;
    EXPECT_EQ(at + c.offset, localMidnight + 86400 + 19 * 3600 + 30 * 60) << c.offset;
  }
  // March 31st + 1 is April 1st.
  LocalDate edge{2026, 3, 32, 19, 30, 0};
  // The loop ended with an offset of 14 hours, which would shift the expected UTC value.
  Clock::Get().SetTestZoneOffset(0);
  EXPECT_EQ(Clock::Get().LocalToUtcSeconds(edge), 1775071800);
}

}  // namespace
}  // namespace eng
