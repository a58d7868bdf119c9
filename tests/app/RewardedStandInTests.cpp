// The advert stand-in: a rewarded advert starts at once and is earned, closed
// early or unavailable a frame later as --rewarded says; unavailable shows the
// controller's message and calls nothing back.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "app/ads/RewardedStandIn.h"
#include "engine/base/MainThread.h"
#include "engine/base/ServiceRegistry.h"
#include "gameplay/ports/IPopUpViews.h"

namespace {

class RecordingPopUps : public IPopUpViews {
 public:
  std::vector<std::string> shown;
  void ShowPopUpView(const std::string& viewName, const std::vector<std::any>& params) override {
    // The pointer form of any_cast yields null for another type instead of throwing, so such a
    // parameter is recorded as empty text.
    const auto* text = params.empty() ? nullptr : std::any_cast<std::string>(&params[0]);
    shown.push_back(viewName + ": " + (text ? *text : std::string()));
  }
};

TEST(RewardedStandInTest, EachOutcomeCallsItsHandlerOnTheNextFrameOnly) {
  RecordingPopUps popUps;
  eng::ServiceRegistry::Register<IPopUpViews>(&popUps);
  // Empties the queue first, so that work left by an earlier test does not run inside the first
  // drain that counts.
  eng::MainThread::Drain();
  struct Case {
    const char* option;
    std::vector<std::string> atOnce, nextFrame;
    bool message;
  };
  // For earn the list is {start} before the drain and {start, finish, complete} after it, so
  // finish must come before complete.
  const Case cases[] = {
      {"earn", {"start"}, {"finish", "complete"}, false},
      {"close", {"start"}, {"hidden"}, false},
      {"unavailable", {}, {}, true},
  };
  for (const Case& c : cases) {
    RewardedStandIn ads;
    ASSERT_TRUE(RewardedStandIn::ParseOutcome(c.option, ads.outcome));
    popUps.shown.clear();
    std::vector<std::string> calls;
    ads.StartPlayRewarded(REWARDED_PLACE::UnlockPicture, [&] { calls.push_back("complete"); },
                          [&] { calls.push_back("hidden"); }, [&] { calls.push_back("start"); },
                          [&] { calls.push_back("finish"); });
    EXPECT_EQ(calls, c.atOnce) << c.option;
    eng::MainThread::Drain();
    std::vector<std::string> all = c.atOnce;
    all.insert(all.end(), c.nextFrame.begin(), c.nextFrame.end());
    EXPECT_EQ(calls, all) << c.option;
    EXPECT_EQ(popUps.shown.size(), c.message ? 1u : 0u) << c.option;
    if (c.message) EXPECT_EQ(popUps.shown[0], std::string("OKDialog: ") + RewardedStandIn::kUnavailableText);
    EXPECT_EQ(ads.rewardedAsked, 1);
  }
  RewardedStandIn::Outcome outcome = RewardedStandIn::Outcome::Earn;
  // Parsing takes the exact word: a capital letter or a longer word such as "earned" is refused.
  for (const char* bad : {"", "Earn", "earned", "yes"}) EXPECT_FALSE(RewardedStandIn::ParseOutcome(bad, outcome)) << bad;
  eng::ServiceRegistry::Unregister<IPopUpViews>(&popUps);
}

}  // namespace
