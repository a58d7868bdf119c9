// The advert-mediation stand-in on the fake clock: loads take their seconds
// and fill at the set rate, a shown advert lasts its seconds and earns only
// when it runs to the end, notices come on a later drain, never within the
// call, and every call is a line of services/ads.jsonl with the key hidden.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/AppPaths.h"
#include "engine/base/Clock.h"
#include "engine/base/MainThread.h"
#include "engine/services/AdMediationStandIn.h"
#include "tests/engine/StandInFixture.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

class AdStandInTest : public standin_test::StandInFolderTest {
 protected:
  void SetUp() override {
    StandInFolderTest::SetUp();
    Clock::Get().Reset();
    Clock::Get().UseFakeClock(true);
    // Runs off whatever an earlier test left queued before this test subscribes, so `notices`
    // starts with none of it.
    MainThread::Drain();
    ads = std::make_unique<AdMediationStandIn>();
    ads->Subscribe([this](const AdNotice& n) {
      std::string line = std::string(AdNoticeName(n.what)) + " " + AdKindName(n.kind);
      if (n.what == AdNoticeKind::LoadFailed || n.what == AdNoticeKind::DisplayFailed) {
        line += std::string(" ") + AdErrorName(n.error.code);
      }
      // to_string writes six decimals, so 0.01 becomes "0.010000" and its first four characters
      // give "0.01".
      if (n.what == AdNoticeKind::Displayed) line += " " + std::to_string(n.info.revenue).substr(0, 4);
      notices.push_back(line);
    });
  }
  void TearDown() override {
    ads.reset();
    MainThread::Drain();
    Clock::Get().UseFakeClock(false);
    StandInFolderTest::TearDown();
  }
  // Frames on the fake clock: the stand-in's work, then the notices.
  void RunFor(double seconds) {
    const double end = Clock::Get().UnscaledTime() + seconds;
    // The 1e-9 absorbs rounding in the summed frame times: a sum a hair below the end would
    // otherwise cost an extra frame. The last frame may pass the end, so the timed checks below
    // keep 0.1 s or more away from a deadline.
    while (Clock::Get().UnscaledTime() < end - 1e-9) {
      Clock::Get().BeginFrame();
      ads->Update();
      MainThread::Drain();
    }
  }
  // Drains the initialized notice and clears the list, which also drops anything the test gathered
  // before this call.
  void Initialised() {
    ads->InitializeSdk();
    MainThread::Drain();
    notices.clear();
  }
  std::vector<std::string> Lines() const { return RawLines("ads.jsonl"); }

  std::unique_ptr<AdMediationStandIn> ads;
  std::vector<std::string> notices;
};

TEST_F(AdStandInTest, NoticesComeOnALaterDrain) {
  ads->InitializeSdk();
  EXPECT_TRUE(notices.empty());
  MainThread::Drain();
  // A notice line names its kind whatever the notice, so this one does too, though nothing was
  // asked for an interstitial.
  EXPECT_EQ(notices, (std::vector<std::string>{"initialized interstitial"}));
  notices.clear();
  ads->ShowAd(AdKind::Interstitial, "u", "");
  EXPECT_TRUE(notices.empty());
  MainThread::Drain();
  EXPECT_EQ(notices, (std::vector<std::string>{"displayFailed interstitial AdNotReady"}));
}

TEST_F(AdStandInTest, ALoadTakesItsSecondsAndFillsAtTheRate) {
  ads->LoadAd(AdKind::Rewarded, "r");
  MainThread::Drain();
  EXPECT_EQ(notices, (std::vector<std::string>{"loadFailed rewarded NotInitialized"}));
  Initialised();
  ads->LoadAd(AdKind::Rewarded, "r");
  // A load takes 2 s by default: 1.9 s is too early, and 1.9 + 0.2 = 2.1 s is past it.
  RunFor(1.9);
  EXPECT_TRUE(notices.empty());
  EXPECT_FALSE(ads->IsAdReady(AdKind::Rewarded, "r"));
  RunFor(0.2);
  EXPECT_EQ(notices, (std::vector<std::string>{"loaded rewarded"}));
  EXPECT_TRUE(ads->IsAdReady(AdKind::Rewarded, "r"));

  notices.clear();
  // The first number is the fill rate and the second the load seconds: at rate 0.0 the load still
  // waits its 1 s and then fails with NoFill.
  ads->Configure({0.0, 1.0, 5.0, 0.01, 1});
  ads->LoadAd(AdKind::Interstitial, "i");
  RunFor(1.1);
  EXPECT_EQ(notices, (std::vector<std::string>{"loadFailed interstitial NoFill"}));
}

TEST_F(AdStandInTest, ARewardedAdvertEarnsOnlyWhenItRunsToTheEnd) {
  Initialised();
  ads->LoadAd(AdKind::Rewarded, "r");
  RunFor(2.1);
  notices.clear();
  ads->ShowAd(AdKind::Rewarded, "r", "shop");
  EXPECT_FALSE(ads->IsAdReady(AdKind::Rewarded, "r"));
  // The advert lasts 5 s: at 4.9 s only the display and its revenue are known, at 5.1 s the reward
  // has come and then the hidden notice, in that order.
  RunFor(4.9);
  EXPECT_EQ(notices, (std::vector<std::string>{"displayed rewarded 0.01"}));
  RunFor(0.2);
  EXPECT_EQ(notices, (std::vector<std::string>{"displayed rewarded 0.01", "reward rewarded", "hidden rewarded"}));

  // Closed early: hidden, no reward; the next load was asked for while it showed.
  ads->LoadAd(AdKind::Rewarded, "r");
  RunFor(2.1);
  notices.clear();
  ads->ShowAd(AdKind::Rewarded, "r", "");
  ads->LoadAd(AdKind::Rewarded, "r");
  // The load has had about 1.1 s of its 2 when the list is compared, so no loaded notice is in it.
  // Closing the advert does not stop that load.
  RunFor(1);
  ads->CloseNow();
  RunFor(0.1);
  EXPECT_EQ(notices, (std::vector<std::string>{"displayed rewarded 0.01", "hidden rewarded"}));
  RunFor(2.1);
  EXPECT_TRUE(ads->IsAdReady(AdKind::Rewarded, "r"));
}

// --rewarded close and unavailable: the same advert hidden without its reward, or never filled.
TEST_F(AdStandInTest, TheRewardedOutcomeSettingClosesEarlyOrNeverFills) {
  AdStandInSettings closing;
  closing.rewarded = RewardedOutcome::Close;
  ads->Configure(closing);
  Initialised();
  ads->LoadAd(AdKind::Rewarded, "r");
  // This interstitial fills before the second Configure and is still ready at the end: new
  // settings do not drop an advert already loaded.
  ads->LoadAd(AdKind::Interstitial, "i");
  RunFor(2.1);
  notices.clear();
  ads->ShowAd(AdKind::Rewarded, "r", "shop");
  RunFor(5.2);
  EXPECT_EQ(notices, (std::vector<std::string>{"displayed rewarded 0.01", "hidden rewarded"}));

  AdStandInSettings unavailable;
  unavailable.rewarded = RewardedOutcome::Unavailable;
  ads->Configure(unavailable);
  notices.clear();
  ads->LoadAd(AdKind::Rewarded, "r");
  RunFor(2.1);
  EXPECT_EQ(notices, (std::vector<std::string>{"loadFailed rewarded NoFill"}));
  EXPECT_TRUE(ads->IsAdReady(AdKind::Interstitial, "i")) << "other kinds still fill";
}

TEST_F(AdStandInTest, CardsAreDrawnOnlyWhenAsked) {
  Initialised();
  ads->LoadAd(AdKind::Interstitial, "i");
  RunFor(2.1);
  ads->ShowAd(AdKind::Interstitial, "i", "");
  EXPECT_EQ(ads->Card(), nullptr);
  ads->CloseNow();
  ads->SetDrawCards(true);
  ads->LoadAd(AdKind::Interstitial, "i");
  RunFor(2.1);
  ads->ShowAd(AdKind::Interstitial, "i", "FinishIron");
  ASSERT_NE(ads->Card(), nullptr);
  EXPECT_NE(ads->Card()->Root(), nullptr);
  RunFor(5.1);
  EXPECT_EQ(ads->Card(), nullptr);
}

TEST_F(AdStandInTest, EveryCallIsALineWithTheKeyHidden) {
  ads->SetSdkKey("secret-key-123");
  ads->InitializeSdk();
  ads->CreateBanner("b", BannerPosition::BottomCenter);
  ads->ShowBanner("b");
  // Read before any frame or drain: the log lines are written within the calls, unlike the
  // notices.
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  for (const auto& line : lines) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
  EXPECT_EQ(lines[0], R"j({"call":"setSdkKey","args":["(set, 14 chars)"]})j");
  EXPECT_EQ(lines[2], R"j({"call":"createBanner","args":["b","bottom"]})j");
  // The initialized notice is drained here as well, so only the last notice is compared.
  RunFor(2.1);
  EXPECT_EQ(notices.back(), "bannerLoaded banner");
}

}  // namespace
}  // namespace eng
