// The input widgets under the harness's pointers on the fake clock: debounced
// clicks, press scaling, drags handed on to the enclosing lists, the press
// animation's click and the play screen's tap switch.
#include "ViewFixture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/PointerRaycaster.h"
#include "engine/ui/UiImage.h"
#include "ui/widgets/ButtonHandler.h"
#include "ui/widgets/ButtonScaleHandler.h"
#include "ui/widgets/ButtonScaler.h"
#include "ui/widgets/ClickScaleAnim.h"
#include "ui/widgets/DragScrollRect.h"
#include "ui/widgets/IEditSwitch.h"
#include "ui/widgets/TapClick.h"

namespace {

using view_test::ViewTest;

// A list that takes drags: writes "name:begin", "name:drag", "name:end".
class DragLog : public eng::Component, public eng::BeginDragHandler, public eng::DragHandler, public eng::EndDragHandler {
 public:
  std::string label;
  // Borrowed, not owned: List() points it at the fixture's log_. The handlers below use it
  // unchecked, so it must be set before a drag arrives. TearDown clears the world before log_ goes
  // away, so no list outlives what it writes to.
  std::vector<std::string>* log = nullptr;
  void OnBeginDrag(const eng::UiPointer&) override { log->push_back(label + ":begin"); }
  void OnDrag(const eng::UiPointer&) override { log->push_back(label + ":drag"); }
  void OnEndDrag(const eng::UiPointer&) override { log->push_back(label + ":end"); }
};

// An idle animation: a long sequence the press pauses and the release restarts.
class PulseScaler : public ButtonScaler {
 public:
  // The sequence waits and moves nothing, so a scale read in a test comes from the press alone.
  // Its 100 s outlast the test, so IsPlaying() turning false means paused, not finished.
  void InitSequence() override {
    tweenSequence = eng::Tweens::NewSequence();
    tweenSequence.AppendInterval(100.0f);
  }
};

// The play screen's controller, as far as its mode switch goes.
class SwitchView : public WindowViewController, public IEditSwitch {
 public:
  // Static, so a test can read it without finding the view, but it also outlives each view and
  // each test. It has to be set back to zero before counting.
  static inline int toggles = 0;
  void onSwitchChange() override { ++toggles; }
};

// Runs while statics are initialised, ahead of the tests, so that the type name "Test.SwitchView"
// in the GameView template below can be resolved when the view is loaded.
const bool registered = [] {
  eng::ComponentRegistry::Register<SwitchView>("Test.SwitchView");
  return true;
}();

// Works on a bare canvas instead of templates. The canvas is made after ViewTest::SetUp, which
// clears the world and would take an earlier one with it.
class WidgetTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    auto* root = eng::SceneObject::Create("Canvas");
    root->AddComponent<eng::Canvas>();
    root->AddComponent<eng::PointerRaycaster>();
    canvas_ = root;
  }
  // A 200 x 200 image centred at pos from the parent's centre.
  eng::SceneObject* Element(const std::string& name, eng::SceneObject* parent = nullptr, glm::vec2 pos = {0, 0},
                            glm::vec2 size = {200, 200}) {
    eng::SceneObject* o = eng::SceneObject::Create(name, parent ? parent : canvas_);
    auto* r = o->AddComponent<eng::UiRect>();
    r->SetAnchoredPosition(pos);
    r->SetSizeDelta(size);
    o->AddComponent<eng::UiImage>();
    return o;
  }
  // All lists write to the one log_, so the order between different lists shows as well as the
  // order within one. An object may be given several.
  DragLog* List(eng::SceneObject* object, const std::string& label) {
    auto* list = object->AddComponent<DragLog>();
    list->label = label;
    list->log = &log_;
    return list;
  }
  static float ScaleOf(eng::SceneObject* o) { return o->GetTransform().LocalScale().x; }

  eng::SceneObject* canvas_ = nullptr;
  std::vector<std::string> log_;
};

TEST_F(WidgetTest, ClicksWithinHalfASecondOfTheLastAreDroppedUnlessQuick) {
  struct Case {
    bool quick;
    // A dropped click restarts the wait too. The click at 0.6 s is 0.6 s after the one that ran at
    // 0, but 0.3 s after the dropped one, so it is dropped as well. The click at 1.2 s has 0.6 s
    // of quiet before it and runs.
    std::vector<bool> ran;  // the clicks at 0, 0.3, 0.6 and 1.2 s
  } cases[] = {{false, {true, false, false, true}}, {true, {true, true, true, true}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quick ? "quick" : "debounced");
    eng::SceneObject* button = Element(c.quick ? "Quick" : "Slow");
    auto* handler = ButtonHandler::Get(button);
    handler->QuickEnabled = c.quick;
    int clicks = 0;
    handler->AddEntry(PointerTriggerType::PointerClick, [&clicks](const eng::UiPointer&) { ++clicks; });
    Frames(1);
    const double start = eng::Clock::Get().Time();
    std::vector<bool> ran;
    for (double at : {0.0, 0.3, 0.6, 1.2}) {
      // Counted from start and not from the previous tap, so the frames each tap runs don't add up
      // and shift the later clicks.
      RunUntil(start + at);
      const int before = clicks;
      Tap(std::string("Canvas/") + (c.quick ? "Quick" : "Slow"));
      ran.push_back(clicks > before);
    }
    EXPECT_EQ(ran, c.ran);
    // The next case puts its button at the same spot, and this one's click entry refers to the
    // clicks variable of this pass, so it goes before the pass ends.
    eng::DestroyImmediate(button);
    RunFor(1.0);
  }
}

TEST_F(WidgetTest, APressScalesTo09Over02SecondsAndTheReleaseRestoresIt) {
  eng::SceneObject* button = Element("Button");
  // A starting scale of 2 tells a factor from a fixed value: the press must end at 2 x 0.9 = 1.8,
  // not at 0.9, and the release must return to 2, not to 1.
  button->GetTransform().SetLocalScale(glm::vec3(2.0f));
  auto* idle = button->AddComponent<PulseScaler>();
  auto* handler = button->AddComponent<ButtonHandler>();
  std::vector<std::string> calls;
  handler->onDown = [&](glm::vec2) { calls.push_back("down"); };
  handler->onUp = [&](glm::vec2) { calls.push_back("up"); };
  Frames(1);
  EXPECT_TRUE(idle->tweenSequence.IsPlaying());
  Down(ScreenCentre());
  EXPECT_FALSE(idle->tweenSequence.IsPlaying());
  // Partway through the 0.2 s press, so the scale must lie strictly between 2 and 1.8. The 0.15 s
  // that follow bring the hold to 0.25 s, past the end.
  RunFor(0.1);
  EXPECT_LT(ScaleOf(button), 2.0f);
  EXPECT_GT(ScaleOf(button), 1.8f);
  RunFor(0.15);
  EXPECT_NEAR(ScaleOf(button), 1.8f, 1e-4);
  Up(ScreenCentre());
  RunFor(0.25);
  EXPECT_NEAR(ScaleOf(button), 2.0f, 1e-4);
  EXPECT_TRUE(idle->tweenSequence.IsPlaying());
  EXPECT_EQ(calls, (std::vector<std::string>{"down", "up"}));

  // Without AutoScale the callbacks still come and nothing scales.
  handler->AutoScale = false;
  Down(ScreenCentre());
  // Longer than the 0.2 s a press takes to scale, so a scaling that had started would show by now.
  RunFor(0.3);
  EXPECT_FLOAT_EQ(ScaleOf(button), 2.0f);
}

TEST_F(WidgetTest, DragsReachEachEnclosingListOnceAndBeginOnlyWithScrollParent) {
  struct Case {
    bool scrollParent;
    // Each handed-on event goes to the inner list first, then the outer. The two moves below give
    // two drags, with the begin sent ahead of the first. Without ScrollParent the begin is
    // missing, yet drags and the end still arrive. "InnerSecond" appears in neither log, since one
    // handler per object is served.
    std::vector<std::string> log;
  } cases[] = {
      {true,
       {"Inner:begin", "Outer:begin", "Inner:drag", "Outer:drag", "Inner:drag", "Outer:drag", "Inner:end",
        "Outer:end"}},
      {false, {"Inner:drag", "Outer:drag", "Inner:drag", "Outer:drag", "Inner:end", "Outer:end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scrollParent ? "ScrollParent" : "no ScrollParent");
    eng::SceneObject* outer = Element("Outer", nullptr, {0, 0}, {800, 800});
    List(outer, "Outer");
    eng::SceneObject* inner = Element("Inner", outer, {0, 0}, {600, 600});
    List(inner, "Inner");
    List(inner, "InnerSecond");  // not the first drag handler on its object
    eng::SceneObject* button = Element("Button", inner);
    auto* handler = ButtonHandler::Get(button);
    handler->ScrollParent = c.scrollParent;
    int exits = 0;
    handler->onExit = [&exits](glm::vec2) { ++exits; };
    Frames(1);
    log_.clear();
    Down(ScreenCentre());
    Move(ScreenCentre() + glm::vec2(0, 30));
    // Still inside the button, which reaches 100 px from its centre. With ScrollParent, the exit
    // counted below therefore comes from handing the drag on, not from the pointer crossing the
    // edge.
    Move(ScreenCentre() + glm::vec2(0, 60));
    // The flag follows the handed-on begin, not the drags: without ScrollParent it stays false
    // although both lists have been getting drags.
    EXPECT_EQ(handler->IsDragForwarded(), c.scrollParent);
    Up(ScreenCentre() + glm::vec2(0, 60));
    EXPECT_EQ(log_, c.log);
    EXPECT_FALSE(handler->IsDragForwarded());
    // A handed-on drag leaves the button as the pointer leaves it.
    EXPECT_GE(exits, c.scrollParent ? 1 : 0);
    eng::DestroyImmediate(outer);
    Frames(1);
  }
}

TEST_F(WidgetTest, AClickWhileAHandedOnDragRunsIsIgnored) {
  eng::SceneObject* list = Element("List", nullptr, {0, 0}, {800, 800});
  List(list, "List");
  eng::SceneObject* button = Element("Button", list);
  auto* handler = ButtonHandler::Get(button);
  handler->ScrollParent = true;
  int clicks = 0;
  handler->AddEntry(PointerTriggerType::PointerClick, [&clicks](const eng::UiPointer&) { ++clicks; });
  Frames(1);
  Down(ScreenCentre(), 1);
  Move(ScreenCentre() + glm::vec2(30, 0), 1);
  Tap(ScreenCentre(), 2);  // a second finger taps the button mid-drag
  EXPECT_EQ(clicks, 0);
  Up(ScreenCentre() + glm::vec2(30, 0), 1);
  // More than the half second of the debounce, so the next tap counts even if the ignored one
  // restarted the wait. The final count of 1 also shows that the first finger's release gave no
  // click.
  RunFor(0.6);
  Tap(ScreenCentre(), 2);
  EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, TheScalingStandardButtonScalesAndStillClicks) {
  eng::SceneObject* button = Element("Button");
  auto* scaling = button->AddComponent<ButtonScaleHandler>();
  int clicks = 0;
  scaling->AddOnClick([&clicks] { ++clicks; });
  Frames(1);
  Down(ScreenCentre());
  RunFor(0.25);
  EXPECT_NEAR(ScaleOf(button), 0.9f, 1e-4);
  Up(ScreenCentre());
  RunFor(0.25);
  EXPECT_NEAR(ScaleOf(button), 1.0f, 1e-4);
  EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, APressAgainBeforeTheReleaseEndsCancelsTheClick) {
  eng::SceneObject* button = Element("Button");
  auto* anim = button->AddComponent<ClickScaleAnim>();
  int clicks = 0;
  anim->AddClick([&clicks] { ++clicks; });
  Frames(1);
  Down(ScreenCentre());
  Up(ScreenCentre());
  // The click waits for the scale to return, which takes somewhere between this 0.1 s and the 0.3
  // s reached by the next wait.
  RunFor(0.1);
  EXPECT_EQ(clicks, 0);  // it runs once the scale is back
  RunFor(0.2);
  EXPECT_EQ(clicks, 1);

  Down(ScreenCentre());
  Up(ScreenCentre());
  RunFor(0.05);
  // Lands 0.05 s after the release, while the scale is still returning and the click is pending.
  // That click is lost for good: a second later the count is still 1 and the button is held at
  // 0.9. The new press's own release then brings the count to 2, not 3.
  Down(ScreenCentre());
  RunFor(1.0);
  EXPECT_EQ(clicks, 1);
  EXPECT_NEAR(ScaleOf(button), 0.9f, 1e-4);
  Up(ScreenCentre());
  RunFor(0.3);
  EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetTest, DragsAreRelayedToTheScrollAreaOrDropped) {
  // Spans 550 to 850 above the centre, away from the item's 100, and is not its parent. Neither
  // the pointer nor the hierarchy leads a drag here, so what it logs came through the relay.
  eng::SceneObject* area = Element("Area", nullptr, {0, 700}, {300, 300});
  List(area, "Area");
  eng::SceneObject* item = Element("Item");
  auto* relay = item->AddComponent<DragScrollRect>();
  Frames(1);
  ASSERT_TRUE(ui_->Drag("Canvas/Item", 40, 0, 1)) << ui_->LastError();
  EXPECT_TRUE(log_.empty());
  relay->DragScorll = eng::Ref<eng::SceneObject>(area);
  ASSERT_TRUE(ui_->Drag("Canvas/Item", 40, 0, 1)) << ui_->LastError();
  EXPECT_EQ(log_, (std::vector<std::string>{"Area:begin", "Area:drag", "Area:end"}));
}

class TapSwitchTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    SwitchView::toggles = 0;
    // Needs the folder and the reset stores from ViewTest::SetUp, so it comes after it. The switch
    // is narrow and tall, 40 x 100, so that a pointer can travel 26 px vertically and stay inside,
    // or leave sideways after a short move.
    UseTemplates({{"GameView", R"({"components": [
        {"type": "UI.Rect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "UI.Canvas"}, {"type": "Test.SwitchView"}],
      "children": [{"name": "Switch", "components": [
        {"type": "UI.Rect", "fields": {"anchoredPosition": [0, -700], "sizeDelta": [40, 100]}}, {"type": "UI.Image"},
        {"type": "TapClick"}]}]})"},
                  {"HomeDialog", view_test::KitTemplate("HomeDialog")},
                  {"SettingsView", view_test::KitTemplate("SettingsView")}});
  }
};

TEST_F(TapSwitchTest, OnlyAQuickStillTapInsideTogglesTheSwitch) {
  eng::SceneObject* game = WindowManagerV2::ShowView("GameView", {});
  ASSERT_TRUE(game);
  Frames(1);
  const glm::vec2 at = ScreenCentre(game->FindChild("Switch"));
  // The vertical moves stay within the switch's half height of 50, so 25 against 26 px tests
  // distance alone. The last case moves just 10 px, but from 15 to 25 it crosses the half width of
  // 20, so it tests the release position alone.
  struct Case {
    const char* title;
    glm::vec2 press, release;
    double hold;
    int toggles;
  } cases[] = {
      {"a quick tap", at, at, 0.0, 1},
      {"held 0.6 s", at, at, 0.6, 0},
      {"moved 26 px", at, at + glm::vec2(0, 26), 0.0, 0},
      {"moved 25 px stays a tap", at, at + glm::vec2(0, 25), 0.0, 1},
      {"released outside", at + glm::vec2(15, 0), at + glm::vec2(25, 0), 0.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    SwitchView::toggles = 0;
    Down(c.press);
    if (c.release != c.press) Move(c.release);
    // A hold of 0 runs no frame here, since RunUntil's target is already reached. The press then
    // lasts just the frames the pointer calls run themselves.
    RunFor(c.hold);
    Up(c.release);
    EXPECT_EQ(SwitchView::toggles, c.toggles);
    // Lets the release scaling finish. The scale must come back to 1 whether or not the tap
    // counted.
    RunFor(0.3);
    EXPECT_NEAR(game->FindChild("Switch")->GetTransform().LocalScale().x, 1.0f, 1e-4);
  }
}

TEST_F(TapSwitchTest, TheHomeDialogTakesTheTapsAndItsBackButtonClosesIt) {
  eng::SceneObject* game = WindowManagerV2::ShowView("GameView", {});
  Frames(1);
  const std::string gameSwitch = "Window(Normal)/GameView/Switch";
  EXPECT_EQ(ui_->ViewStack(5), (std::vector<std::string>{"GameView"}));
  // The play screen's buttons open their dialogs by name.
  game->GetComponent<SwitchView>()->OpenDialog("HomeDialog");
  ASSERT_TRUE(WindowManagerV2::GetView("HomeDialog", -1));
  EXPECT_EQ(ui_->TopView(-1), "HomeDialog");
  // Lays out the new dialog before the hit test below asks what lies over the switch.
  Frames(1);
  EXPECT_FALSE(ui_->State(gameSwitch).hitAtCentre);
  Tap(gameSwitch);
  EXPECT_EQ(SwitchView::toggles, 0);

  Tap("Window(Pop)/HomeDialog/Panel/SettingsButton");
  EXPECT_EQ(ui_->ViewStack(-1), (std::vector<std::string>{"HomeDialog", "SettingsView"}));
  // Closes the top of the stack, SettingsView, and leaves HomeDialog open for the tap on its back
  // button.
  WindowManagerV2::CloseView(-1);
  RunFor(0.6);
  Tap("Window(Pop)/HomeDialog/Panel/BackButton");
  EXPECT_TRUE(ui_->ViewStack(-1).empty());
  EXPECT_TRUE(WindowManagerV2::Stack(-1).empty());
  Frames(1);
  EXPECT_TRUE(ui_->State(gameSwitch).hitAtCentre);
  Tap(gameSwitch);
  // One and not two: the tap made while the dialog covered the switch was not kept for later.
  EXPECT_EQ(SwitchView::toggles, 1);
}

}  // namespace
