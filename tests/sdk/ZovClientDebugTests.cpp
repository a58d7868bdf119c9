// The back-end client's hidden panel: the gesture that shows its entrance, the
// frame rate on it, the user-info label and the buttons that talk to the back
// end through the client.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiText.h"
#include "sdk/debug/ZovClientDebug.h"
#include "tests/sdk/BackendFixture.h"

namespace {

using ZovClient::ZovClientDebug;
using Fault = testsupport::LoopbackBackend::Fault;

// Puts input, runtime hooks and the gesture switch into a known state around each test, and offers
// helpers to attach the panel, tap with several fingers and press its buttons.
class ZovClientDebugTest : public BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    eng::Runtime::Get().ClearHooks();
    eng::Input::Get().Reset();
    eng::Input::Get().Install();
    // The switch is static and outlives the test, so its value is kept here and put back in
    // TearDown.
    builtIn_ = ZovClientDebug::GestureEnabled();
    ZovClientDebug::SetGestureEnabled(true);
  }
  void TearDown() override {
    eng::SetInputEventSink(nullptr);
    eng::Runtime::Get().ClearHooks();
    eng::Input::Get().Reset();
    ZovClientDebug::SetGestureEnabled(builtIn_);
    BackendTest::TearDown();
  }
  // Returns the panel after one frame, because its buttons and labels can't be used before they
  // are bound.
  ZovClientDebug* Attach(bool enable) {
    eng::SceneObject* object = ZovClientDebug::AttachDebug(enable);
    EXPECT_NE(object, nullptr);
    EXPECT_EQ(object->Name(), "ZovClientDebug");
    eng::Runtime::Get().RunFrame();  // binds its parts
    return object ? object->GetComponent<ZovClientDebug>() : nullptr;
  }
  // Goes through the installed event sink without a null check, so SetUp's Install must have run.
  // Fingers lie 200 apart, at x 300, 500 and 700 for fingers 1 to 3, and each keeps its place from
  // tap to tap.
  static void Finger(eng::PointerEvent::Phase phase, int finger) {
    eng::PointerEvent e;
    e.phase = phase;
    e.pointerId = finger;
    e.position = glm::vec2(100.0f + 200.0f * finger, 300.0f);
    eng::GetInputEventSink()->OnPointer(e);
  }
  // Fingers 1..fingers tap together taps times; the last taps stay down.
  static void TapTogether(int fingers, int taps) {
    // A frame runs after each press and each lift, so that the panel sees both. Twelve taps take
    // 12 frames down and 11 frames up, about 0.38 s in all.
    for (int t = 0; t < taps; ++t) {
      for (int f = 1; f <= fingers; ++f) Finger(eng::PointerEvent::Phase::Down, f);
      eng::Runtime::Get().RunFrame();
      // Stops before lifting, so the caller finds the fingers still down at the full tap count and
      // has to lift them itself.
      if (t + 1 == taps) break;
      for (int f = 1; f <= fingers; ++f) Finger(eng::PointerEvent::Phase::Up, f);
      eng::Runtime::Get().RunFrame();
    }
  }
  // A panel whose entrance was never bound counts as not shown.
  static bool EntranceShown(ZovClientDebug& d) { return d.debugEntrance && d.debugEntrance->Object().ActiveSelf(); }
  bool builtIn_ = false;
  std::string Label(ZovClientDebug& d) { return d.userInfoText ? d.userInfoText->Text() : "<no label>"; }
  // Clicks the button and waits for the label to change.
  std::string Press(ZovClientDebug& d, eng::Ref<eng::Button>& button) {
    // The old text is taken before the click, since a button may change the label at once. If the
    // label never changes, the old text is returned and the caller's own check reports it.
    const std::string before = Label(d);
    button->OnSubmit();
    PumpUntil([&] { return Label(d) != before; }, 300);
    return Label(d);
  }
};

TEST_F(ZovClientDebugTest, TheTemplateBindsEveryPartAndTheEntranceFollowsEnable) {
  ZovClientDebug* shown = Attach(true);
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->debugEntranceText && shown->debugPage && shown->userInfoText && shown->changeToM &&
              shown->changeToG && shown->changeToL && shown->deleteUser && shown->adsLog &&
              shown->changeGroupButton && shown->close && shown->changeGroupNumInputField);
  EXPECT_TRUE(EntranceShown(*shown));
  EXPECT_FALSE(shown->debugPage->ActiveSelf());
  // Submitting the entrance opens the page and the close button hides it again. The page starts
  // hidden even when the entrance is shown.
  shown->debugEntrance->OnSubmit();
  EXPECT_TRUE(shown->debugPage->ActiveSelf());
  shown->close->OnSubmit();
  EXPECT_FALSE(shown->debugPage->ActiveSelf());
  // Removes the first panel, so what is checked next belongs to the one attached with false. The
  // first pointer must not be used after this.
  eng::World::Get().Clear();
  ZovClientDebug* hidden = Attach(false);
  EXPECT_FALSE(EntranceShown(*hidden));
  // A static call, without a pointer to the panel: it has to reach the one that is attached.
  ZovClientDebug::ShowDebugEntrance();
  EXPECT_TRUE(EntranceShown(*hidden));
}

TEST_F(ZovClientDebugTest, ThreeFingersAtTwelveTapsShowTheEntranceForGood) {
  struct Case {
    const char* what;
    int fingers, taps;
    bool gesture, shown;
  };
  // Each later row changes one thing from the first, which is the one that passes: a tap fewer, a
  // finger fewer, or the gesture switched off.
  for (const Case& c : {Case{"three at 12", 3, 12, true, true}, Case{"three at 11", 3, 11, true, false},
                        Case{"two at 12", 2, 12, true, false}, Case{"gesture not built in", 3, 12, false, false}}) {
    eng::World::Get().Clear();
    // Starts every row without fingers or taps left from the row before, which could otherwise add
    // to its count.
    eng::Input::Get().Reset();
    ZovClientDebug::SetGestureEnabled(c.gesture);
    ZovClientDebug* d = Attach(false);
    TapTogether(c.fingers, c.taps);
    for (int f = 1; f <= c.fingers; ++f) Finger(eng::PointerEvent::Phase::Up, f);
    // About two thirds of a second with no finger down: the entrance must stay shown after the
    // gesture has ended.
    for (int i = 0; i < 40; ++i) eng::Runtime::Get().RunFrame();  // lifted, later
    EXPECT_EQ(EntranceShown(*d), c.shown) << c.what;
  }
}

TEST_F(ZovClientDebugTest, TheEntranceShowsTheFrameRateAndAWrongTapCountSkipsTheFrame) {
  ZovClientDebug* d = Attach(true);
  // The text before any skipped frame; it must be the same after 60 frames, a time in which the
  // rate would otherwise have been written.
  const std::string start = d->debugEntranceText->Text();
  // Three fingers held down at tap count 1: every frame is skipped.
  for (int f = 1; f <= 3; ++f) Finger(eng::PointerEvent::Phase::Down, f);
  for (int i = 0; i < 60; ++i) eng::Runtime::Get().RunFrame();
  EXPECT_EQ(d->debugEntranceText->Text(), start);
  for (int f = 1; f <= 3; ++f) Finger(eng::PointerEvent::Phase::Up, f);
  eng::Runtime::Get().RunFrame();  // the fingers' last frame, skipped too
  eng::Runtime::Get().RunFrame();
  // Starts the panel's measuring span at this very moment, so that the frames counted below line
  // up with its 0.8 s.
  d->lastFrameRateUpdateTime = static_cast<float>(eng::Clock::Get().UnscaledTime());
  d->framesSinceLastFrameRateUpdate = 0;
  d->debugEntranceText->SetText("before");
  // 47 frames are about 0.783 s, just short of the span. Three more make 50 frames, about 0.833 s,
  // so the rate has been written by then.
  for (int i = 0; i < 47; ++i) eng::Runtime::Get().RunFrame();
  EXPECT_EQ(d->debugEntranceText->Text(), "before") << "before 0.8 s";
  for (int i = 0; i < 3; ++i) eng::Runtime::Get().RunFrame();
  const std::string text = d->debugEntranceText->Text();
  ASSERT_EQ(text.rfind("Debug-", 0), 0u) << text;
  // Skips the six characters of "Debug-". The rate is worked out from measured time, so a tiny
  // excess there turns 60 into 59 when it is cut.
  const int rate = std::stoi(text.substr(6));
  EXPECT_TRUE(rate == 59 || rate == 60) << text;  // 60 frames a second, cut to a whole number
}

TEST_F(ZovClientDebugTest, TheUserInfoLabelHasItsLinesExactly) {
  auto& user = ZovClient::ZovUserInfoCache::Instance().CurrentUser();
  user.user_id = "u42";
  user.ut = "g";
  user.custom_group = "group_2";
  // Both addresses are set alike, so the expected Server line is the same whichever of them is
  // used. The path is dropped and the host with its slash stays.
  ZovNetwork::ZovAPIBaseHelper::zov_domain_production = "https://example.org/api/v2/extra";
  ZovNetwork::ZovAPIBaseHelper::zov_domain_development = "https://example.org/api/v2/extra";
  const std::string head = "\tUser ID:   \tu42\n\tUser Type: \tg\n\tClient Name: Android_Pixolet\n\tApp Version: " +
                           ReleaseModeTool::AppVersion() + "\n\tOnline Version: " + Global::RemoteConfig().onlineVersion +
                           "\n    Custom Group:group_2\n    Server: https://example.org/\n";
  EXPECT_EQ(ZovClientDebug::UserInfoText(""), head);
  // A message adds its own section at the end; an empty one adds not even the heading.
  EXPECT_EQ(ZovClientDebug::UserInfoText("hello"), head + "\tMessage\n\thello\n");
  // With neither address set the label has no Server line at all. This also takes the test's
  // addresses out of the shared settings.
  ZovNetwork::ZovAPIBaseHelper::zov_domain_production.reset();
  ZovNetwork::ZovAPIBaseHelper::zov_domain_development.reset();
  EXPECT_EQ(ZovClientDebug::UserInfoText("").find("Server"), std::string::npos);
}

TEST_F(ZovClientDebugTest, TheTypeButtonsChangeTheUserTypeThroughTheClient) {
  auto& user = ZovClient::ZovUserInfoCache::Instance().CurrentUser();
  user.user_id = "u42";
  user.ut = "m";
  ZovClientDebug* d = Attach(true);
  const size_t before = Requests().size();
  // The label is read straight after the click, without waiting, because asking for the current
  // type is answered on the spot.
  d->changeToM->OnSubmit();
  // The spelling is that of the label's text and has to match it letter for letter.
  EXPECT_NE(Label(*d).find("\tMessage\n\tAready m User\n"), std::string::npos) << Label(*d);
  EXPECT_EQ(Requests().size(), before) << "the current type sends nothing";

  EXPECT_NE(Press(*d, d->changeToG).find("\tMessage\n\tChange->g OK\n"), std::string::npos) << Label(*d);
  EXPECT_EQ(user.ut, std::optional<std::string>("g"));

  // Answers the user request with status 500, to reach the failure path after a change that
  // worked.
  backend_->SetFault("/user/", {Fault::Status, 500, "down"}, 1);
  const std::string failed = Press(*d, d->changeToL);
  // The comparison ends at "msg:", so the wording that follows it is left open.
  EXPECT_NE(failed.find("\tChange->l fail:Req State:Error, Code:500, msg:"), std::string::npos) << failed;
  // Still the g of the successful change: a refused change must not touch the user's type.
  EXPECT_EQ(user.ut, std::optional<std::string>("g"));
}

TEST_F(ZovClientDebugTest, TheGroupButtonSendsOneToFourOnly) {
  auto& user = ZovClient::ZovUserInfoCache::Instance().CurrentUser();
  user.user_id = "u42";
  ZovClientDebug* d = Attach(true);
  // The field's text is compared as a whole and not read as a number: "03" and "1 " would pass as
  // 3 and 1 if it were. 5 is the first number above the range.
  for (const char* refused : {"5", "03", "", "1 "}) {
    const size_t before = Requests().size();
    d->changeGroupNumInputField->SetText(refused);
    d->changeGroupButton->OnSubmit();
    // A few frames give a request the chance to go out before the count is compared.
    for (int i = 0; i < 5; ++i) eng::Runtime::Get().RunFrame();
    EXPECT_EQ(Requests().size(), before) << "'" << refused << "'";
  }
  d->changeGroupNumInputField->SetText("3");
  const std::string label = Press(*d, d->changeGroupButton);
  EXPECT_NE(label.find("\tChange->group_3 OK\n"), std::string::npos) << label;
  // The number becomes a group name in the request, and after the reply the statistics channel
  // carries the same name.
  EXPECT_EQ(BodyOf(Requests().back())["user"]["custom_group"], "group_3");
  EXPECT_EQ(ZovDeviceInfo::ZovDeviceCommonInfoFetcher::StatsChannelString(), "group_3");
}

TEST_F(ZovClientDebugTest, DeletingTheUserEmptiesItsIdAndSaysSo) {
  auto& user = ZovClient::ZovUserInfoCache::Instance().CurrentUser();
  user.user_id = "u42";
  ZovClient::ZovUserInfoCache::Instance().Save();
  ZovClientDebug* d = Attach(true);
  d->deleteUser->OnSubmit();
  // Read without waiting for any reply: the label changes within the click itself.
  const std::string label = Label(*d);
  // A search from the back that may only match at position 0, so the label must begin with the
  // line whose id is empty.
  EXPECT_EQ(label.rfind("\tUser ID:   \t\n", 0), 0u) << label;
  EXPECT_NE(label.find("\tMessage\n\tUser Delete, Please Reset things like IDFA\n"), std::string::npos) << label;
  // Opens the page first, since otherwise the check that it gets hidden would pass without the
  // button doing anything.
  d->debugEntrance->OnSubmit();
  d->adsLog->OnSubmit();
  EXPECT_FALSE(d->debugPage->ActiveSelf()) << "the advert log only hides the page";
}

}  // namespace
