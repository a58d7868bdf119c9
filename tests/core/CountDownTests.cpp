// The text countdown and the reporting countdown on the fake clock.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/widgets/CountDownController.h"
#include "core/widgets/CountDownUtil.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiText.h"

namespace {

// The helpers drive the scaled game clock frame by frame, so nothing here waits in real time. Each
// test builds its own timer object.
class CountDownTest : public CoreTest {
 protected:
  // Frames until that much game time has passed.
  static void RunFor(double seconds) {
    // The small slack absorbs rounding in the summed frame steps. Without it a total a hair under
    // the target would cost one extra frame and could tip a test into the next second. The loop
    // needs a running game clock: at time scale zero it would not end, which is why the reporting
    // test counts frames instead.
    const double until = eng::Clock::Get().Time() + seconds;
    while (eng::Clock::Get().Time() < until - 1e-9) Frames(1);
  }
  CountDownController* Countdown(eng::UiText** text) {
    auto* o = eng::SceneObject::Create("Timer");
    *text = o->AddComponent<eng::UiText>();
    // Added after the text and on the same object, so the text is already there when the
    // controller starts in the next frame.
    auto* c = o->AddComponent<CountDownController>();
    Frames(1);  // started: the text is taken
    return c;
  }
};

TEST_F(CountDownTest, TheTextShowsHoursMinutesAndSecondsEverySecond) {
  struct Case {
    // 3661 is 1 h, 1 min and 1 s, so each field shows 01. 360000 is exactly 100 hours: hours are
    // not wrapped at 24 or cut to two digits, and one second later all three fields borrow.
    int64_t seconds;
    std::string first, second;
  } cases[] = {
      {3661, "Ends in 01:01:01", "Ends in 01:01:00"},
      {360000, "Ends in 100:00:00", "Ends in 99:59:59"},
      {59, "Ends in 00:00:59", "Ends in 00:00:58"},
  };
  for (const Case& c : cases) {
    eng::UiText* text = nullptr;
    CountDownController* timer = Countdown(&text);
    timer->StartCountDown(c.seconds);
    EXPECT_EQ(text->Text(), c.first);
    RunFor(1.0);
    EXPECT_EQ(text->Text(), c.second);
    // Removed at once so that this case's timer does not run on beside the next one.
    eng::DestroyImmediate(&timer->Object());
  }
}

TEST_F(CountDownTest, RunningOutReportsOnceAndAnInactiveTextDoesNotRun) {
  eng::UiText* text = nullptr;
  CountDownController* timer = Countdown(&text);
  int finished = 0;
  timer->OnCountDownFinish = [&finished] { ++finished; };
  timer->StartCountDown(1);
  RunFor(1.0);
  EXPECT_EQ(text->Text(), "Ends in 00:00:00");
  // Reaching zero is not yet the finish: 1 is shown at the start and 0 after one second, and the
  // callback comes a second after that.
  EXPECT_EQ(finished, 0);
  RunFor(1.0);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(timer->LastSecond(), -2);
  RunFor(2.0);
  EXPECT_EQ(finished, 1);

  // Without a finish callback it stays run out.
  timer->OnCountDownFinish = nullptr;
  timer->StartCountDown(0);
  RunFor(1.5);
  // With a callback the value ended at -2. Without one it stays at -1, so the two end states can
  // be told apart.
  EXPECT_EQ(timer->LastSecond(), -1);

  text->SetText("idle");
  text->SetEnabled(false);
  timer->StartCountDown(5);
  RunFor(2.0);
  EXPECT_EQ(text->Text(), "idle");
  // The start itself stored 5, but two seconds with the text component disabled took nothing off
  // it.
  EXPECT_EQ(timer->LastSecond(), 5);
}

TEST_F(CountDownTest, ABadTimeFormatFallsBackToTheDefaultWithALogLine) {
  eng::LogCapture capture;
  eng::SetLogLevel(eng::LogLevel::Error);
  eng::UiText* text = nullptr;
  CountDownController* timer = Countdown(&text);
  // The last brace is never closed, so the format cannot be used. 61 seconds then appear in the
  // default form as 00:01:01.
  timer->SetTimeFormat("Left {0}:{1}:{");
  timer->StartCountDown(61);
  EXPECT_EQ(text->Text(), "Ends in 00:01:01");
  EXPECT_TRUE(capture.Contains("time format")) << capture.Text();
  eng::SetLogLevel(eng::LogLevel::Off);
}

TEST_F(CountDownTest, TheReportingCountdownTellsEverySecondOfRealTime) {
  auto* util = eng::SceneObject::Create("Util")->AddComponent<CountDownUtil>();
  std::vector<std::pair<int64_t, double>> reports;
  std::vector<double> finishes;
  util->AddOnCountDown([&](int64_t left) { reports.emplace_back(left, eng::Clock::Get().UnscaledTime()); });
  const uint64_t finishToken = util->AddOnCountDownFinish([&] { finishes.push_back(eng::Clock::Get().UnscaledTime()); });
  // Game time stopped: real time still counts.
  eng::Clock::Get().SetTimeScale(0);
  const double start = eng::Clock::Get().UnscaledTime();
  util->StartCountDown(0);
  // The first report comes from inside the start call, before a frame has run.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].first, 0);
  for (int i = 0; i < 150; ++i) Frames(1);
  ASSERT_EQ(reports.size(), 1u);
  ASSERT_EQ(finishes.size(), 1u);
  EXPECT_NEAR(finishes[0] - start, 1.0, 0.05);
  EXPECT_EQ(util->GetRemainTime(), -2);

  // A new remaining time is taken up by the running countdown; a negative start only stops.
  reports.clear();
  util->RemoveOnCountDownFinish(finishToken);
  util->StartCountDown(10);
  // Set before the first second is over, so the second report is 3 and not 9.
  util->SetRemainTime(3);
  for (int i = 0; i < 70; ++i) Frames(1);
  ASSERT_GE(reports.size(), 2u);
  EXPECT_EQ(reports[1].first, 3);
  util->StartCountDown(-1);
  const size_t before = reports.size();
  for (int i = 0; i < 200; ++i) Frames(1);
  EXPECT_EQ(reports.size(), before);
  // 10 was reported at the start and 3 a second later, after which the value dropped to 2. The
  // negative start leaves that value as it was.
  EXPECT_EQ(util->GetRemainTime(), 2);
}

}  // namespace
