// The first week's reminders on the notifications fake: which days are left
// from the installation day, their ids, texts, 19:30 local times (also in
// another time zone) and fields, that a rebuild replaces the set, and what an
// empty text list or an unreadable installation time leave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/launch/SevenDayNotification.h"
#include "core/config/Global.h"
#include "core/settings/LocalSetting.h"
#include "core/thread/MainThreadDispatcher.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/services/LocalNotificationsFake.h"
#include "gameplay/data/DataManager.h"
#include "tests/sdk/SdkFixture.h"

namespace {

using Strings = std::vector<std::string>;
constexpr int64_t kHour = 3600 * 1000;  // milliseconds
constexpr int64_t kDay = 24 * kHour;

class SevenDayNotificationTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    eng::LocalNotifications::SetService(notes);
    eng::Clock::Get().SetFakeDate(2026, 3, 10);  // 12:00 UTC
    MainThreadDispatcher::Instance();
    eng::SetLogLevel(eng::LogLevel::Info);
    ZovClient::ZovSwitcherConfig config;
    config.m_notifyMessages = {"t0", "t1", "t2", "t3", "t4", "t5", "t6"};
    Global::SetRemoteConfig(config);
  }
  void TearDown() override {
    eng::Clock::Get().ClearFakeDate();
    eng::Clock::Get().SetTestZoneOffset(std::nullopt);
    eng::LocalNotifications::SetService(nullptr);
    SdkTest::TearDown();
  }
  // Installed `days` whole days ago (negative: in the future).
  static void InstalledDaysAgo(int64_t days) {
    const auto now = static_cast<int64_t>(eng::Clock::Get().UtcSeconds());
    LocalSetting::SetString(DataManager::kFistLaunchTime, std::to_string(now - days * 86400));
  }
  // Rebuilds, then drains the immediate queue the sends go through.
  void Rebuild() {
    SevenDayNotification::UpdateSevenDaysNotification();
    MainThreadDispatcher::Instance().DrainQueues();
  }
  std::vector<int> SentIds() const {
    std::vector<int> ids;
    for (const auto& n : notes->Sent()) ids.push_back(n.id);
    return ids;
  }
  Strings SentTexts() const {
    Strings texts;
    for (const auto& n : notes->Sent()) texts.push_back(n.message);
    return texts;
  }
  static Strings Cancels() {
    Strings s;
    for (int id = 100; id <= 106; ++id) s.push_back("cancel:" + std::to_string(id));
    s.push_back("clear");
    return s;
  }
  std::shared_ptr<eng::LocalNotificationsFake> notes = std::make_shared<eng::LocalNotificationsFake>();
};

TEST_F(SevenDayNotificationTest, TheDaysLeftOfTheFirstWeekEachGetOneReminderAtHalfPastSevenLocal) {
  struct Case {
    int64_t installedDaysAgo;
    std::vector<int> ids;
    Strings texts;
  };
  const Case cases[] = {
      {0, {100, 101, 102, 103, 104, 105, 106}, {"t0", "t1", "t2", "t3", "t4", "t5", "t6"}},
      {5, {105, 106}, {"t5", "t6"}},
      {6, {106}, {"t6"}},
      {7, {}, {}},
      {30, {}, {}},
      {-2, {}, {}},  // installed "later" than now: a clock set back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.installedDaysAgo);
    notes->Forget();
    InstalledDaysAgo(c.installedDaysAgo);
    SevenDayNotification::UpdateSevenDaysNotification();
    // Cancelled at once; the sends wait for the immediate queue.
    EXPECT_EQ(notes->Calls(), Cancels());
    MainThreadDispatcher::Instance().DrainQueues();
    EXPECT_EQ(SentIds(), c.ids);
    EXPECT_EQ(SentTexts(), c.texts);
    // Now is 12:00 on 2026-03-10; reminder k is on the 11th + k at 19:30.
    for (size_t k = 0; k < notes->Sent().size(); ++k) {
      EXPECT_EQ(notes->Sent()[k].delayMilliseconds, kDay + 7 * kHour + kHour / 2 + static_cast<int64_t>(k) * kDay);
    }
  }
}

TEST_F(SevenDayNotificationTest, EachReminderCarriesTheGamesTitleAndTheDefaultChannel) {
  InstalledDaysAgo(6);
  Rebuild();
  ASSERT_EQ(notes->Sent().size(), 1u);
  const eng::LocalNotification& n = notes->Sent()[0];
  EXPECT_EQ(n.title, "Pixolet");
  EXPECT_EQ(n.channel, "default");
  EXPECT_EQ(n.soundName, "default");
  EXPECT_EQ(n.color, (std::array<int, 4>{0, 0, 0, 255}));
  EXPECT_TRUE(n.sound && n.vibrate && n.lights);
  EXPECT_TRUE(n.largeIcon.empty());
}

TEST_F(SevenDayNotificationTest, TextsRepeatByDayAndARebuildReplacesTheSameIds) {
  ZovClient::ZovSwitcherConfig config;
  config.m_notifyMessages = {"a", "b", "c"};
  Global::SetRemoteConfig(config);
  InstalledDaysAgo(4);
  Rebuild();
  Rebuild();
  EXPECT_EQ(SentTexts(), (Strings{"b", "c", "a", "b", "c", "a"}));
  EXPECT_EQ(SentIds(), (std::vector<int>{104, 105, 106, 104, 105, 106}));
  Strings calls = Cancels();
  for (int id : {104, 105, 106}) calls.push_back("send:" + std::to_string(id));
  Strings twice = calls;
  twice.insert(twice.end(), calls.begin(), calls.end());
  EXPECT_EQ(notes->Calls(), twice);
}

TEST_F(SevenDayNotificationTest, AnotherTimeZoneKeepsHalfPastSevenOnTheLocalDay) {
  eng::Clock::Get().SetTestZoneOffset(8 * 3600);  // 20:00 local on the 10th
  LocalSetting::SetString(DataManager::kFistLaunchTime, std::to_string(eng::Clock::Get().LocalWallSeconds()));
  Rebuild();
  // Installation days mix local and UTC seconds: 8 hours ahead still counts as day 0.
  ASSERT_EQ(notes->Sent().size(), 7u);
  // 19:30 local on the 11th is 11:30 UTC: 23.5 hours from now.
  EXPECT_EQ(notes->Sent()[0].delayMilliseconds, 23 * kHour + kHour / 2);
  EXPECT_EQ(notes->Sent()[6].delayMilliseconds, 23 * kHour + kHour / 2 + 6 * kDay);
}

TEST_F(SevenDayNotificationTest, NoTextsOrNoReadableInstallTimeCancelAndScheduleNothing) {
  struct Case {
    const char* name;
    Strings texts;
    std::string installTime;  // empty: a day-0 installation
    const char* logged;
  };
  const Case cases[] = {
      {"no texts", {}, "", "no reminder texts"},
      {"not a number", {"t0"}, "soon", "not a whole number"},
      {"a number and more", {"t0"}, "1773144000x", "not a whole number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    notes->Forget();
    ZovClient::ZovSwitcherConfig config;
    config.m_notifyMessages = c.texts;
    Global::SetRemoteConfig(config);
    if (c.installTime.empty()) {
      InstalledDaysAgo(0);
    } else {
      LocalSetting::SetString(DataManager::kFistLaunchTime, c.installTime);
    }
    eng::LogCapture log;
    Rebuild();
    EXPECT_EQ(notes->Calls(), Cancels());
    EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
  }
}

}  // namespace
