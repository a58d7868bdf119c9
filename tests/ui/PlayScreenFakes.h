/*
 * Implements the three ports the screens call and keeps what they were told in public fields: a
 * test sets the fields that steer an answer, drives the screen and then reads the record. Advert
 * callbacks run inside the call that received them, so a screen sees its reward or refusal before
 * the request returns. The banner handler is the exception and waits until a test calls it. The
 * fakes share no state and do not reset themselves, so counts and lists grow until a test clears
 * them.
 */
#pragma once
// Fakes behind the play and finish screens: the running game (calls
// recorded), the advert controller (rewards earned or declined at once,
// interstitials completed at once, the banner notice held) and the screens'
// analytics (event names recorded).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/ports/IAdsPlayController.h"
#include "ui/play/IPlayScreenGame.h"
#include "ui/ports/IScreenAnalytics.h"

namespace view_test {

class FakePlayGame : public IPlayScreenGame {
 public:
  std::string playId = "pic";
  bool ironing = false;
  std::vector<bool> editModes;
  int customFinishes = 0, autoLocates = 0, removeTips = 0, closes = 0;
  std::vector<int> tweezerLayers;
  std::vector<int> selectedEntries;
  std::vector<std::string> captures;
  float planeMoved = 0.0f;
  int planeMoves = 0;

  bool HasGame() override { return true; }
  std::string PlayId() override { return playId; }
  void SetEditMode(bool placing) override { editModes.push_back(placing); }
  void CustomFinish() override { ++customFinishes; }
  void ShowCustomPreview() override {}
  void HideCustomPreview() override {}
  // An empty list means a screen under test has no guide points to place.
  std::vector<glm::vec3> GuidePositions() override { return {}; }
  void AutoLocateGuideNodes() override { ++autoLocates; }
  void ShowGuideRemoveTip() override { ++removeTips; }
  void FinishIroningAdComplete() override {}
  void CloseGame() override { ++closes; }
  bool IsIroning() override { return ironing; }
  void TweezerSelect(int entryIndex, const glm::vec2&) override { selectedEntries.push_back(entryIndex); }
  void TweezerEditMode(bool) override {}
  void TweezerLayer(int layer) override { tweezerLayers.push_back(layer); }
  bool TweezerScreenPoint(glm::vec2& out) override {
    // A fixed point, here and in BoardToScreen, makes a position worked out from it predictable
    // without a camera or a board.
    out = {600, 1200};
    return true;
  }
  bool BoardToScreen(const glm::vec3&, glm::vec2& out) override {
    out = {600, 1200};
    return true;
  }
  // Keeps the sum and the number of calls, so one move by 10 and two moves by 5 can be told apart.
  void MovePlane(float dy) override {
    planeMoved += dy;
    ++planeMoves;
  }
  void Capture(const std::string& id) override { captures.push_back(id); }
  // No stage until a test sets one.
  std::optional<FinishStage> stage;
  bool FinishStageOf(FinishStage& out) override {
    // Leaves out untouched when no stage is set, so callers have to go by the return value.
    if (stage) out = *stage;
    return stage.has_value();
  }
};

class FakeAds : public IAdsPlayController {
 public:
  bool earnRewards = true;
  std::vector<REWARDED_PLACE> rewarded;
  int interstitials = 0, bannerShows = 0, bannerHides = 0;
  std::function<void()> bannerLoaded;

  void StartPlayInterstitial(INTERSTITIAL_PLACE, Action complete) override {
    ++interstitials;
    // Runs before the call returns, and a missing callback is allowed.
    if (complete) complete();
  }
  void StartPlayRewarded(REWARDED_PLACE place, Action complete, Action hidden, Action, Action) override {
    rewarded.push_back(place);
    // One of the two outcomes is reported, never both. The last two callbacks are ignored, so a
    // screen waiting for either would wait forever.
    if (earnRewards && complete) complete();
    if (!earnRewards && hidden) hidden();
  }
  void ShowBanner() override { ++bannerShows; }
  void HideBanner() override { ++bannerHides; }
  void DestroyBanner() override {}
  int SubscribeBannerLoaded(Action handler) override {
    // Holds one handler at a time: a second subscription replaces the first and gets the same
    // token, 7. Unsubscribing with another number changes nothing.
    bannerLoaded = std::move(handler);
    return 7;
  }
  void UnsubscribeBannerLoaded(int token) override {
    if (token == 7) bannerLoaded = nullptr;
  }
};

class FakeScreenAnalytics : public IScreenAnalytics {
 public:
  std::vector<std::string> events;
  // The float is left out of the record, here and in ReplayBack, so tests can compare events
  // exactly without knowing its value.
  void ClickBack(const std::string& id, float, const std::string& progress) override {
    events.push_back("ClickBack " + id + " " + progress);
  }
  void ReplayBack(const std::string& id, float) override { events.push_back("ReplayBack " + id); }
  void ClickTips(const std::string& id) override { events.push_back("ClickTips " + id); }
  void BackHome(const std::string& id) override { events.push_back("BackHome " + id); }
  void DailyGuideStep(int step) override { events.push_back("DailyGuideStep" + std::to_string(step)); }
  void DailyClickDelete() override { events.push_back("DailyClickDelete"); }
  void DailyClickTips() override { events.push_back("DailyClickTips"); }
  void UnlockChoose(int kind, int level, bool skip) override {
    // The flag is written as a word, so kind 1 at level 2 reads "UnlockChoose 1 2 skip" or
    // "UnlockChoose 1 2 keep".
    events.push_back("UnlockChoose " + std::to_string(kind) + " " + std::to_string(level) + (skip ? " skip" : " keep"));
  }
  void RecordFPS(int fps) override { events.push_back("RecordFPS " + std::to_string(fps)); }
};

}  // namespace view_test
