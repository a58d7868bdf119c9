// The kit's dialogs as the game ships them, driven through their buttons and
// toggles: messages, OK and Cancel with and without callbacks, the loading
// label, the rating flow against the review fake and the settings switches.
#include "ViewFixture.h"
#include "core/settings/LocalSetting.h"
#include "engine/services/StoreReviewFake.h"
#include "engine/services/Vibration.h"
#include "engine/services/VibrationFake.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "gameplay/data/DataManager.h"
#include "ui/dialogs/LoadingDialog.h"
#include "ui/dialogs/OKCancelDialog.h"
#include "ui/dialogs/RateView.h"
#include "ui/window/WindowPopUpViews.h"

namespace {

using view_test::KitTemplate;
using view_test::ViewTest;

// The dialogs are built from the kit's templates, with fakes in place of the store review and
// vibration services. Tests open a dialog with PopUp, press its buttons by path and ask the window
// manager what is still open. Pop-ups live in the layer numbered -1, which is why that number is
// passed to each look-up and to CloseAllViews.
class DialogTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    // The question's picture comes with a sprite, to see it kept and cleared.
    std::string question = KitTemplate("OKCancelDialog");
    const std::string icon = R"({"type": "UI.Image", "fields": {"color": "#6EC6F0FF", "raycastTarget": false}})";
    const auto at = question.find(icon);
    // The text must match the template exactly. If the template's icon changes, this stops the
    // test here, before replace is called with a position that does not exist.
    ASSERT_NE(at, std::string::npos);
    question.replace(at, icon.size(),
                     R"({"type": "UI.Image", "fields": {"color": "#6EC6F0FF", "raycastTarget": false, "sprite": "Kit/Icon"}})");
    UseTemplates({{"OKDialog", KitTemplate("OKDialog")},
                  {"OKCancelDialog", question},
                  {"LoadingDialog", KitTemplate("LoadingDialog")},
                  {"RateView", KitTemplate("RateView")},
                  {"SettingsView", KitTemplate("SettingsView")}});
    review_ = std::make_shared<eng::StoreReviewFake>();
    eng::StoreReview::SetService(review_);
    vibration_ = std::make_shared<eng::VibrationFake>();
    eng::Vibration::SetService(vibration_);
  }
  void TearDown() override {
    // The services are set for the whole process, so they are taken out again before the next test
    // installs its own fakes.
    eng::StoreReview::SetService(nullptr);
    eng::Vibration::SetService(nullptr);
    ViewTest::TearDown();
  }
  // The extra frame lays the dialog out, so its buttons have their places on screen before a test
  // taps them.
  static eng::SceneObject* PopUp(const std::string& name, const ViewParams& params = {}) {
    eng::SceneObject* view = WindowManagerV2::ShowPopUpView(name, params);
    Frames(1);  // laid out
    return view;
  }
  // A wrong path gives a text no dialog shows, so the comparison fails with a readable message
  // instead of a crash. A node that is found must carry a UiText.
  static std::string TextAt(eng::SceneObject* view, const std::string& path) {
    eng::SceneObject* node = view->FindChild(path);
    return node ? node->GetComponent<eng::UiText>()->Text() : "<missing>";
  }
  // The button by its path under the pop-up window, tapped through the harness.
  void Press(eng::SceneObject* view, const std::string& button) { Tap("Window(Pop)/" + view->Name() + "/" + button); }
  // Looks among the pop-ups only; a view of the same name in another layer does not count.
  static bool Open(const std::string& name) { return WindowManagerV2::GetView(name, -1) != nullptr; }

  // The fixture shares ownership of the fakes, so a test can script them and read back what they
  // recorded.
  std::shared_ptr<eng::StoreReviewFake> review_;
  std::shared_ptr<eng::VibrationFake> vibration_;
};

TEST_F(DialogTest, TheMessageDialogShowsItsTextAndClosesOnOK) {
  struct Case {
    const char* title;
    ViewParams params;
    std::string message;
  } cases[] = {
      {"a text", {std::string("金币不足!")}, "金币不足!"},
      {"no parameter", {}, ""},
      {"not a text", {42}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    eng::SceneObject* dialog = PopUp("OKDialog", c.params);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(TextAt(dialog, "Panel/Message"), c.message);
    EXPECT_EQ(ui_->ViewStack(-1), (std::vector<std::string>{"OKDialog"}));
    Press(dialog, "Panel/OKButton");
    EXPECT_FALSE(Open("OKDialog"));
    EXPECT_TRUE(ui_->ViewStack(-1).empty());
    Frames(1);
  }
}

TEST_F(DialogTest, ThePlayerDataOpensTheMessageDialog) {
  WindowPopUpViews views;
  // DataManager is handed only the text, so it needs a registered IPopUpViews to reach the window
  // code. The real one is used here, and the dialog and its text are there with no frame run.
  eng::ServiceRegistry::Register<IPopUpViews>(&views);
  DataManager::ShowOKDialog("金币不足!");
  eng::SceneObject* dialog = WindowManagerV2::GetView("OKDialog", -1);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(TextAt(dialog, "Panel/Message"), "金币不足!");
}

// A callback takes the place of closing: the dialog then stays open until the callback's owner
// closes it. Each button looks at its own callback, so Cancel still closes while only OK has one.
TEST_F(DialogTest, OKAndCancelRunTheirCallbackOrClose) {
  struct Case {
    const char* title;
    bool okCallback, cancelCallback;
    const char* button;
    bool staysOpen;
    int okCalls, cancelCalls;
  } cases[] = {
      {"OK without a callback", false, false, "Panel/OKButton", false, 0, 0},
      {"Cancel without a callback", false, false, "Panel/CancelButton", false, 0, 0},
      {"OK with a callback", true, true, "Panel/OKButton", true, 1, 0},
      {"Cancel with a callback", true, true, "Panel/CancelButton", true, 0, 1},
      {"Cancel without one while OK has one", true, false, "Panel/CancelButton", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    eng::SceneObject* dialog = PopUp("OKCancelDialog");
    auto* question = dialog->GetComponent<OKCancelDialog>();
    int ok = 0, cancel = 0;
    if (c.okCallback) question->SetOKCallback([&ok] { ++ok; });
    if (c.cancelCallback) question->SetCancelCallback([&cancel] { ++cancel; });
    Press(dialog, c.button);
    EXPECT_EQ(Open("OKCancelDialog"), c.staysOpen);
    EXPECT_EQ(ok, c.okCalls);
    EXPECT_EQ(cancel, c.cancelCalls);
    // Closes the dialogs a callback kept open. Their callbacks refer to this case's two counters,
    // so the dialog must be gone before the next case.
    WindowManagerV2::CloseAllViews(-1);
    Frames(1);
  }
}

TEST_F(DialogTest, TheQuestionKeepsItsTemplateUnlessGivenTextAndPicture) {
  // A sprite of its own, so that the picture passed in can be told from the one in the template.
  auto sprite = eng::Sprite::Create(eng::Texture::Create(4, 4));
  struct Case {
    const char* title;
    ViewParams params;
    std::string message;
    bool keptPicture;
    bool newPicture;
  } cases[] = {
      {"an empty array", {}, "Are you sure?", true, false},
      {"a text", {std::string("Delete it?")}, "Delete it?", true, false},
      {"a text and a picture", {std::string("Delete it?"), sprite}, "Delete it?", false, true},
      {"a text and something else", {std::string("Delete it?"), 7}, "Delete it?", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    eng::SceneObject* dialog = PopUp("OKCancelDialog", c.params);
    EXPECT_EQ(TextAt(dialog, "Panel/Message"), c.message);
    const auto& shown = dialog->FindChild("Panel/Icon")->GetComponent<eng::UiImage>()->GetSprite();
    // The sprite named in the template shows up as the placeholder here, so being equal to it
    // means the picture was not touched.
    EXPECT_EQ(shown == eng::UiSprites::Placeholder(), c.keptPicture);
    EXPECT_EQ(shown == sprite, c.newPicture);
    WindowManagerV2::CloseAllViews(-1);
  }
}

TEST_F(DialogTest, TheLoadingLabelCountsDotsEveryThreeTenthsOfASecond) {
  // Opened without PopUp, whose extra frame would pass before the start time is taken.
  eng::SceneObject* dialog = WindowManagerV2::ShowPopUpView("LoadingDialog", {});
  ASSERT_TRUE(dialog);
  const double start = eng::Clock::Get().Time();
  // The first label is the template's own state and the first tick shows three dots. From then on
  // the count goes round 0, 1, 2, 3, so 0.9 s gives one dot and 1.8 s gives none again.
  const std::vector<std::string> labels = {"LOADING", "LOADING...", "LOADING", "LOADING.", "LOADING..",
                                           "LOADING...", "LOADING"};
  for (size_t step = 0; step < labels.size(); ++step) {
    // Each look comes 0.05 s after a tick, for example 1.25 s for the one at 1.2. Counting from
    // the start keeps rounding to whole frames from adding up over the steps.
    RunUntil(start + 0.3 * static_cast<double>(step) + 0.05);
    EXPECT_EQ(TextAt(dialog, "Panel/Box/LoadingText"), labels[step]) << "at " << 0.3 * step + 0.05 << " s";
  }
  // The flow's cancel goes to the dialog on its first child.
  OKCancelDialog* panel = dialog->GetComponent<LoadingDialog>()->PanelDialog();
  // The root must not answer with the same component, or a callback set on the panel would prove
  // nothing about where the Cancel button leads.
  ASSERT_NE(panel, dialog->GetComponent<OKCancelDialog>());
  EXPECT_EQ(&panel->Object(), dialog->Child(0));
  int cancelled = 0;
  panel->SetCancelCallback([&cancelled] { ++cancelled; });
  Press(dialog, "Panel/Box/CancelButton");
  EXPECT_EQ(cancelled, 1);
  EXPECT_TRUE(Open("LoadingDialog"));
  // With the callback taken away the same button closes the dialog again.
  panel->SetCancelCallback(nullptr);
  RunFor(0.6);
  Press(dialog, "Panel/Box/CancelButton");
  EXPECT_FALSE(Open("LoadingDialog"));
}

TEST_F(DialogTest, RatingAsksTheStoreAndTheCallbackRunsWhenTheViewCloses) {
  eng::LogCapture capture;
  // The lines looked for below would not be captured if the level were set higher than Info.
  eng::SetLogLevel(eng::LogLevel::Info);
  struct Case {
    const char* button;
    eng::ReviewErrorCode requestResult;
    std::vector<std::string> calls;
    const char* line;
  } cases[] = {
      {"Panel/RateButton", eng::ReviewErrorCode::NoError, {"request", "launch:fake-1"}, ">>> GetLaunchFlowOperation"},
      {"Panel/RateButton", eng::ReviewErrorCode::NetworkUnavailable, {"request"},
       "Error >>> requestFlowOperation: NetworkUnavailable"},
      {"Panel/LaterButton", eng::ReviewErrorCode::NoError, {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // A new fake for each case starts with an empty list of calls, and it has to be installed
    // again because the service still holds the old one.
    review_ = std::make_shared<eng::StoreReviewFake>();
    // The request and the launch take 0.5 s each, so the whole flow ends after 1 s, within the 1.5
    // s run below. When the request fails there is no launch.
    review_->ScriptRequest(c.requestResult, 0.5);
    review_->ScriptLaunch(eng::ReviewErrorCode::NoError, 0.5);
    eng::StoreReview::SetService(review_);
    capture.Clear();
    eng::SceneObject* rate = PopUp("RateView", {-1});
    int closed = 0;
    rate->GetComponent<RateView>()->SetCallback([&closed] { ++closed; });
    Press(rate, c.button);
    EXPECT_FALSE(Open("RateView"));
    // Checked before the clock moves on: the callback runs with the closing and does not wait for
    // the store, whose first answer is still 0.5 s away.
    EXPECT_EQ(closed, 1);
    RunFor(1.5);
    EXPECT_EQ(review_->Calls(), c.calls);
    if (c.line) {
      EXPECT_TRUE(capture.Contains(c.line)) << capture.Text();
    }
  }
}

TEST_F(DialogTest, OpeningTheSettingsStoresNothingAndEachSwitchStoresItsFlag) {
  eng::SceneObject* settings = PopUp("SettingsView");
  ASSERT_TRUE(settings);
  // Putting the switches into their first state must not count as the player changing them, or
  // merely opening the view would write the defaults.
  for (const char* key : {"MusicToggle", "SoundToggle", "VibrationToggle"}) EXPECT_FALSE(LocalSetting::Has(key)) << key;
  // Captures the variable by reference, so after the view is reopened at the end the same helper
  // looks in the new one.
  auto toggle = [&](const char* row) { return settings->FindChild(std::string("Panel/") + row + "/Toggle"); };
  for (const char* row : {"Music", "Sound", "Vibration"}) {
    EXPECT_TRUE(toggle(row)->GetComponent<eng::Toggle>()->IsOn()) << row;
    EXPECT_TRUE(toggle(row)->FindChild("Mark")->ActiveSelf()) << row;
  }
  struct Case {
    const char* row;
    const char* key;
  } cases[] = {{"Vibration", "VibrationToggle"}, {"Sound", "SoundToggle"}, {"Music", "MusicToggle"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    Tap(ScreenCentre(toggle(c.row)));
    Frames(1);
    ASSERT_TRUE(LocalSetting::Has(c.key));
    // The default passed in is true, so false can only come from the stored value.
    EXPECT_FALSE(LocalSetting::GetBool(c.key, true));
    EXPECT_FALSE(toggle(c.row)->FindChild("Mark")->ActiveSelf());
  }
  EXPECT_FALSE(vibration_->IsEnabled());
  // Saved: a store opened afresh reads them.
  eng::KeyValueStore disk;
  ASSERT_TRUE(disk.Open((dir_ / "settings.db").string()));
  // Here too the default is the opposite of what is expected: a missing key would read as 1.
  EXPECT_EQ(disk.GetInt("VibrationToggle", 1), 0);

  // Opened again, it shows what is stored.
  WindowManagerV2::CloseAllViews(-1);
  settings = PopUp("SettingsView");
  EXPECT_FALSE(toggle("Vibration")->GetComponent<eng::Toggle>()->IsOn());
}

}  // namespace
