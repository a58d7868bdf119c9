// The advert loaders: back-off after failed loads, reloads after every show,
// the logger's totals, and units missing from the set-up configuration.
#include <gtest/gtest.h>

#include <limits>

#include "tests/app/AdsFixture.h"

namespace {

using namespace ads_test;
using eng::AdKind;

// Runs the interstitial and rewarded loaders against the scripted SDK and the fake clock, and
// judges them by the load calls the SDK records. A test raises a notice on the SDK, Deliver runs a
// frame so that the loader hears of it, and then the load count, the remaining wait or the stored
// totals are compared. Each test calls Init itself, since the fixture only builds the controller
// and Init is what starts the first loads.
class AdLoaderTest : public AdsTest {
 protected:
  AdLoader& Inter() { return InterstitialAdHelper::Instance().Loader(); }
  int InterLoads() const { return sdk->Count("load interstitial local_interstitial"); }
  void FailInter() {
    sdk->LoadFailed(AdKind::Interstitial, kInter, eng::AdErrorCode::NoFill, "no fill");
    Deliver();
  }
};

TEST_F(AdLoaderTest, FailedLoadsRetryAfterDoublingWaits) {
  controller->Init();
  Deliver();
  EXPECT_EQ(InterLoads(), 1);
  // Each pass starts with the previous load still unanswered, so one failure moves the wait one
  // step on: 2, 4, then 8 seconds. The two runs stop 0.1 s before and 0.1 s after the deadline,
  // which pins the retry between them.
  for (double wait : {2.0, 4.0, 8.0}) {
    SCOPED_TRACE(wait);
    const int loads = InterLoads();
    FailInter();
    EXPECT_NEAR(Inter().RetryIn(), wait, 0.05);
    RunFor(wait - 0.1);
    EXPECT_EQ(InterLoads(), loads);
    RunFor(0.2);
    EXPECT_EQ(InterLoads(), loads + 1);
  }
  // A successful load clears the failure count, so the next failure waits 2 s again and not 16.
  sdk->Loaded(AdKind::Interstitial, kInter);
  Deliver();
  EXPECT_EQ(Inter().FailureCount(kInter), 0);
  FailInter();
  EXPECT_NEAR(Inter().RetryIn(), 2.0, 0.05);
  // The controller hears of each failure with its code's name.
  EXPECT_EQ(ShouldShow().back(), "|fail NoFill, no fill|BeginPainting");
}

TEST_F(AdLoaderTest, LongRunsOfFailuresWaitAtMost2048Seconds) {
  controller->Init();
  eng::LogCapture log;
  // Failures are counted even when no retry has run between them. The tenth waits 2^10 = 1024 s,
  // the eleventh 2^11 = 2048 s, and the twelfth stays there instead of reaching 4096.
  for (int i = 0; i < 10; ++i) FailInter();
  EXPECT_FALSE(log.Contains("more than"));
  EXPECT_NEAR(Inter().RetryIn(), 1024.0, 0.05);
  FailInter();
  EXPECT_TRUE(log.Contains("adUnitId:local_interstitial load failed more than 11 times, errorCode:NoFill"));
  EXPECT_NEAR(Inter().RetryIn(), 2048.0, 0.05);
  FailInter();
  EXPECT_TRUE(log.Contains("adUnitId:local_interstitial load failed more than 12 times, errorCode:NoFill"));
  EXPECT_NEAR(Inter().RetryIn(), 2048.0, 0.05);
  EXPECT_TRUE(log.Contains("adUnitId:local_interstitial load failed, errorCode:NoFill"));
  const int loads = InterLoads();
  // The clock jumps to half a second before the deadline, then half a second past it; the single
  // frame after each jump lets the loader notice the time.
  eng::Clock::Get().Advance(2047.5);
  Frames(1);
  EXPECT_EQ(InterLoads(), loads);
  eng::Clock::Get().Advance(1.0);
  Frames(1);
  EXPECT_EQ(InterLoads(), loads + 1);
}

TEST_F(AdLoaderTest, EveryShowHideAndDisplayFailureReloadsAtOnce) {
  controller->Init();
  Deliver();
  const struct {
    const char* name;
    std::function<void()> notice;
  } cases[] = {
      {"displayed", [&] { sdk->Displayed(AdKind::Rewarded, kReward); }},
      {"hidden", [&] { sdk->Hidden(AdKind::Rewarded, kReward); }},
      {"display failed", [&] { sdk->DisplayFailed(AdKind::Rewarded, kReward, -24); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int loads = sdk->Count("load rewarded local_rewarded");
    c.notice();
    Deliver();
    EXPECT_EQ(sdk->Count("load rewarded local_rewarded"), loads + 1);
  }
}

TEST_F(AdLoaderTest, ImpressionsRaiseTheStoredTotals) {
  controller->Init();
  sdk->Displayed(AdKind::Interstitial, kInter, 0.25);
  sdk->Displayed(AdKind::Rewarded, kReward, 0.5);
  // A revenue that is not a number or is negative still counts as an impression, hence three
  // videos, but adds nothing to the value: 0.25 + 0.5 = 0.75.
  sdk->Displayed(AdKind::Rewarded, kReward, std::numeric_limits<double>::quiet_NaN());
  sdk->Displayed(AdKind::Rewarded, kReward, -1.0);
  Deliver();
  EXPECT_EQ(MZoLogger::Instance().ads_inter_total, 1);
  EXPECT_EQ(MZoLogger::Instance().ads_video_total, 3);
  EXPECT_FLOAT_EQ(MZoLogger::Instance().ads_value_total, 0.75f);
  // A later launch reads them back.
  MZoLogger next;
  next.InitPublicParams();
  EXPECT_EQ(next.ads_inter_total, 1);
  EXPECT_EQ(next.ads_video_total, 3);
  EXPECT_FLOAT_EQ(next.ads_value_total, 0.75f);
}

TEST_F(AdLoaderTest, UnitsMissingFromTheSetUpAreNeverReady) {
  InterstitialAdHelper::SetUnitIdSource([] { return std::string(); });
  RewardedAdHelper::SetUnitIdSource([] { return std::string(); });
  eng::LogCapture log;
  controller->Init();
  Deliver();
  EXPECT_TRUE(log.Contains("Load adUnitId error"));
  EXPECT_EQ(sdk->Count("load"), 0);
  int completions = 0;
  controller->StartPlayInterstitial(INTERSTITIAL_PLACE::FinishIron, [&] { ++completions; });
  // The interstitial completes at once so that the caller's flow goes on. The rewarded request
  // below opens a dialog instead and leaves the count at 1.
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(log.Contains("IsReady adUnitId error"));
  std::vector<std::string> shown;
  WindowManagerV2::AddShowListener([&](const std::string& name, int, const ViewParams&) { shown.push_back(name); });
  controller->StartPlayRewarded(REWARDED_PLACE::DoubleReward, [&] { ++completions; });
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(shown, (std::vector<std::string>{"OKDialog"}));
  // Calling the helper directly passes by the controller's readiness check and reaches the unit
  // check inside Show.
  InterstitialAdHelper::Instance().Show();
  EXPECT_TRUE(log.Contains("Show adUnitId error"));
  EXPECT_EQ(sdk->Count("show"), 0);
}

}  // namespace
