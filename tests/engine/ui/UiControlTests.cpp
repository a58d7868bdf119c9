// Controls against what templates bind to them: call lists naming node,
// component, operation and text argument; event triggers; the slider's value
// against its range, its pointer and its fill and handle.
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "UiPointerFixture.h"
#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiOperations.h"

namespace {

using eng::SceneObject;

// Keeps the effect of every operation in public fields for the tests to read. Its operations cover
// the argument kinds a call list has to convert: whole number, text, float, bool and none.
class Counter : public eng::Component {
 public:
  int total = 0;
  // Starts below the slider ranges used here, so a SetLevel that never ran cannot pass for one
  // that did.
  float level = -1.0f;
  bool on = false;
  std::vector<std::string> said;
  void Add(int n) { total += n; }
  void Say(const std::string& text) { said.push_back(text); }
  void Boom() { throw std::runtime_error("boom"); }
  void SetLevel(float v) { level = v; }
  void SetOn(bool v) { on = v; }
  // Destroys its own object at once, while the call list that invoked it is still running. Nothing
  // in the component may be touched after this.
  void Vanish() { eng::DestroyImmediate(&Object()); }
};
// Adds nothing, and has no operations registered under its own type. A call that names it has to
// find those of Counter.
class LoudCounter : public Counter {};

}  // namespace

// These strings are the names templates use for the types and operations, so the JSON in the tests
// must match them exactly.
PIXOLET_REGISTER_COMPONENT(Counter, "Test.Counter")
PIXOLET_REGISTER_COMPONENT(LoudCounter, "Test.LoudCounter")
PIXOLET_REGISTER_UI_OPERATION(Counter, "Add", Add)
PIXOLET_REGISTER_UI_OPERATION(Counter, "Say", Say)
PIXOLET_REGISTER_UI_OPERATION(Counter, "Boom", Boom)
PIXOLET_REGISTER_UI_OPERATION(Counter, "SetLevel", SetLevel)
PIXOLET_REGISTER_UI_OPERATION(Counter, "SetOn", SetOn)
PIXOLET_REGISTER_UI_OPERATION(Counter, "Vanish", Vanish)

namespace {

class UiControlTest : public ui_test::UiPointerTest {
 protected:
  // Messages must be let through for LogCapture to find them; TearDown turns logging off again so
  // the level does not leak into other tests.
  void SetUp() override {
    UiPointerTest::SetUp();
    eng::SetLogLevel(eng::LogLevel::Info);
  }
  void TearDown() override {
    eng::SetLogLevel(eng::LogLevel::Off);
    UiPointerTest::TearDown();
  }
  // A screen (a canvas with a Counter) whose one control has the given components.
  static SceneObject* Screen(const std::string& controlComponents) {
    // The argument is pasted into the component array after a comma, so it must be one or more
    // whole JSON objects separated by commas. One test passes two, to put a Counter on the control
    // as well.
    const std::string text = R"({"name": "Screen",
      "components": [{"type": "UI.Canvas"}, {"type": "UI.PointerRaycaster"}, {"type": "Test.Counter"}],
      "children": [
        {"name": "Panel", "components": [{"type": "Test.LoudCounter"}]},
        {"name": "Control", "components": [{"type": "UI.Rect", "fields": {"sizeDelta": [400, 40]}},
                                             {"type": "UI.Image"}, )" +
                             controlComponents + R"(]}]})";
    return eng::Templates::InstantiateFromText(text, nullptr, "screen");
  }
  static Counter* RootCounter(SceneObject* screen) { return screen->GetComponent<Counter>(); }
  // Panel holds a LoudCounter, so this relies on GetComponent matching a base type.
  static Counter* PanelCounter(SceneObject* screen) { return screen->FindChild("Panel")->GetComponent<Counter>(); }
};

// The middle of the screen, where the control of Screen() lies, so a tap here reaches it.
const glm::vec2 kCentre{500, 1000};

TEST_F(UiControlTest, TemplateCallsRunInOrderAndFaultsAreLoggedOnce) {
  eng::LogCapture capture;
  // An empty or absent node means the screen's root. An argument may be a JSON string or a number.
  // Without a component, the operation is looked up on the node, as with Say and SetActive. The
  // faulty entries stand among good ones to show that the list carries on past them.
  SceneObject* screen = Screen(R"({"type": "UI.Button", "fields": {"onClick": [
      {"node": "", "component": "Test.Counter", "operation": "Add", "argument": "3"},
      {"node": "", "component": "Test.Counter", "operation": "Boom"},
      {"node": "Panel", "component": "Test.LoudCounter", "operation": "Add", "argument": 4},
      {"node": "", "operation": "Say", "argument": "hi"},
      {"node": "", "component": "Test.Counter", "operation": "Add", "argument": "x"},
      {"node": "", "component": "Test.Counter", "operation": "Nope"},
      {"node": "Gone", "operation": "Say"},
      {"node": "", "component": "Test.Missing", "operation": "Say"},
      {"node": "Panel", "operation": "SetActive", "argument": "false"},
      {"component": "Test.Counter"}]}})");
  ASSERT_NE(screen, nullptr);
  // These two faults are found while the template loads, before any tap; the others checked below
  // come up when the calls run.
  EXPECT_TRUE(capture.Contains("refers to node 'Gone'"));
  EXPECT_TRUE(capture.Contains("names no operation"));
  Frames(1);
  Tap(kCentre);
  // A base type's operation serves its subclass; a throw or a bad argument stops only itself.
  EXPECT_EQ(RootCounter(screen)->total, 3);
  EXPECT_EQ(PanelCounter(screen)->total, 4);
  EXPECT_EQ(RootCounter(screen)->said, (std::vector<std::string>{"hi"}));
  // SetActive comes after the throw, the bad argument and the calls that cannot run, so this shows
  // the list got past all of them.
  EXPECT_FALSE(screen->FindChild("Panel")->ActiveSelf());
  EXPECT_TRUE(capture.Contains("'Test.Counter.Boom' on node '' threw: boom"));
  EXPECT_TRUE(capture.Contains("'x' is not a whole number"));
  EXPECT_TRUE(capture.Contains("'Test.Counter.Nope' on node '' cannot run: the component has no such operation"));
  EXPECT_TRUE(capture.Contains("cannot run: the node is gone"));
  EXPECT_TRUE(capture.Contains("cannot run: the node has no such component"));

  // Forgets the first tap's messages, so the checks below see what the second tap logs. Add 3 runs
  // again and brings the total from 3 to 6.
  capture.Clear();
  Tap(kCentre);
  EXPECT_EQ(RootCounter(screen)->total, 6);
  EXPECT_FALSE(capture.Contains("cannot run")) << "a call that cannot run is reported once";
  EXPECT_TRUE(capture.Contains("threw: boom")) << "a throwing operation is reported every time";
}

// One tap sends PointerDown, which adds 1, then PointerClick, whose second call destroys the
// control in the middle of its own list. The calls without a node go to the root's Counter, which
// outlives the control and can still be read. The unknown event name does not keep the other
// triggers from loading.
TEST_F(UiControlTest, AControlDestroyedByOneOfItsCallsRunsNoMore) {
  SceneObject* screen = Screen(R"({"type": "UI.EventTrigger", "fields": {"triggers": [
      {"event": "PointerDown", "calls": [{"component": "Test.Counter", "operation": "Add", "argument": "1"}]},
      {"event": "PointerClick", "calls": [
        {"component": "Test.Counter", "operation": "Say", "argument": "click"},
        {"node": "Control", "operation": "Vanish"},
        {"component": "Test.Counter", "operation": "Say", "argument": "late"}]},
      {"event": "NoSuchEvent", "calls": []}]}}, {"type": "Test.Counter"})");
  auto* trigger = screen->FindChild("Control")->GetComponent<eng::EventTrigger>();
  std::vector<std::string> order;
  // A listener added in code is given the pointer itself. It hears the click once, though the same
  // click destroys the control. The trigger pointer is dangling after the tap and must not be used
  // again.
  trigger->AddListener(eng::UiEventKind::PointerClick, [&](const eng::UiPointer* p) {
    order.push_back(p ? "code listener" : "no pointer");
  });
  Frames(1);
  Tap(kCentre);
  EXPECT_EQ(RootCounter(screen)->total, 1);
  EXPECT_EQ(order, (std::vector<std::string>{"code listener"}));
  // The control destroyed itself in the second call: the third never ran.
  EXPECT_EQ(RootCounter(screen)->said, (std::vector<std::string>{"click"}));
  EXPECT_EQ(screen->FindChild("Control"), nullptr);
}

TEST_F(UiControlTest, ValueCallsWithoutAnArgumentGetTheEventsValue) {
  SceneObject* screen = Screen(R"({"type": "UI.Slider", "fields": {"maxValue": 10, "onValueChanged": [
      {"component": "Test.Counter", "operation": "SetLevel"},
      {"component": "Test.Counter", "operation": "SetLevel", "argument": "2.5"}]}})");
  auto* slider = screen->FindChild("Control")->GetComponent<eng::Slider>();
  // A later call with its own argument wins: both ran, in order.
  slider->SetValue(7);
  EXPECT_FLOAT_EQ(RootCounter(screen)->level, 2.5f);
  // The fixed 2.5 above hid what the first call received. With a single call and no argument, 4.5
  // can only have come from the slider's own value.
  slider->ChangeCalls().Clear();
  slider->ChangeCalls().Add(screen, "Test.Counter", "SetLevel");
  slider->SetValue(4.5f);
  EXPECT_FLOAT_EQ(RootCounter(screen)->level, 4.5f);

  SceneObject* other = Screen(R"({"type": "UI.Toggle", "fields": {"onValueChanged": [
      {"component": "Test.Counter", "operation": "SetOn"}]}})");
  auto* toggle = other->FindChild("Control")->GetComponent<eng::Toggle>();
  // A toggle passes its state as a bool in the same way, and turning it off is passed on as well
  // as turning it on.
  toggle->SetIsOn(true);
  EXPECT_TRUE(RootCounter(other)->on);
  toggle->SetIsOn(false);
  EXPECT_FALSE(RootCounter(other)->on);
}

TEST_F(UiControlTest, SliderValuesKeepToTheRangeAndNotifyOnlyOnChange) {
  SceneObject* screen = Screen(R"({"type": "UI.Slider", "fields": {"minValue": 0, "maxValue": 10}})");
  auto* slider = screen->FindChild("Control")->GetComponent<eng::Slider>();
  std::vector<float> heard;
  slider->AddOnValueChanged([&](float v) { heard.push_back(v); });
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float set;
    bool whole;
    float value;
  };
  // Values are clamped to 0..10. NaN and infinity both give the minimum, so infinity does not end
  // up at 10. The notices expected are 3.4, 0, 10, 0, 7: the infinity case adds none, because NaN
  // has already left the value at 0.
  const Case cases[] = {
      {3.4f, false, 3.4f}, {3.4f, false, 3.4f},  // the same again: no notice
      {-5.0f, false, 0.0f}, {12.0f, false, 10.0f}, {std::nanf(""), false, 0.0f}, {inf, false, 0.0f},
      {6.6f, true, 7.0f},  {7.2f, true, 7.0f},   // rounds to the value it has: no notice
  };
  std::vector<float> expected;
  float last = slider->Value();
  for (const Case& c : cases) {
    // Whole numbers are switched on while the value is 0, which is already whole, so the switch
    // adds no notice of its own.
    slider->SetWholeNumbers(c.whole);
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->Value(), c.value) << c.set;
    // Works out the expected notices from the table: one for each case whose value differs from
    // the one before it.
    if (c.value != last) expected.push_back(c.value);
    last = c.value;
  }
  EXPECT_EQ(heard, expected);

  heard.clear();
  // Sets 2 silently, so that the single notice after SetRange is the move from 2 up to 5, the new
  // minimum. Normalized, that is (5 - 5) / (8 - 5) = 0.
  slider->SetValueWithoutNotify(2);
  EXPECT_TRUE(heard.empty());
  slider->SetRange(5, 8);  // the value moves into the new range, and says so
  EXPECT_EQ(heard, (std::vector<float>{5.0f}));
  EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.0f);
}

TEST_F(UiControlTest, SliderFollowsThePointerAndPlacesFillAndHandle) {
  eng::Canvas* canvas = MakeCanvas("Canvas");
  // The track spans screen x 300..700.
  eng::UiImage* track = MakeImage("Slider", &canvas->Object(), {0, 0}, {400, 40});
  auto* slider = track->Object().AddComponent<eng::Slider>();
  slider->SetRange(0, 10);
  eng::UiRect* fill = RectOf(MakeImage("Fill", &track->Object()));
  eng::UiRect* handle = RectOf(MakeImage("Handle", &track->Object(), {0, 0}, {20, 40}));
  slider->SetFillRect(fill);
  slider->SetHandleRect(handle);
  Frames(1);

  // (400 - 300) / 400 = 0.25 of the track, which is 2.5 in a range of 0..10. The fill's anchors
  // stretch from the left edge to 0.25, while both of the handle's x anchors sit at 0.25.
  Down({400, 1000});
  EXPECT_FLOAT_EQ(slider->Value(), 2.5f);
  EXPECT_EQ(fill->AnchorMin(), glm::vec2(0.0f, 0.0f));
  EXPECT_EQ(fill->AnchorMax(), glm::vec2(0.25f, 1.0f));
  EXPECT_EQ(handle->AnchorMin(), glm::vec2(0.25f, 0.0f));
  EXPECT_EQ(handle->AnchorMax(), glm::vec2(0.25f, 1.0f));
  // (650 - 300) / 400 = 0.875, so 8.75. The drag goes on beyond the track's end at 700, where the
  // value stays at the maximum.
  Move({650, 1000});
  EXPECT_FLOAT_EQ(slider->Value(), 8.75f);
  Move({800, 1000});  // past the end
  EXPECT_FLOAT_EQ(slider->Value(), 10.0f);
  Up({800, 1000});

  // From the right, the fill runs from the right edge to the value.
  slider->SetDirection(eng::SliderDirection::RightToLeft);
  // The same point as the first press now counts from the right: 1 - 0.25 = 0.75, so 7.5. The
  // handle's anchor is again 0.25, since anchors are still measured from the left.
  Tap({400, 1000});
  EXPECT_FLOAT_EQ(slider->Value(), 7.5f);
  EXPECT_EQ(fill->AnchorMin(), glm::vec2(0.25f, 0.0f));
  EXPECT_EQ(fill->AnchorMax(), glm::vec2(1.0f, 1.0f));
  EXPECT_EQ(handle->AnchorMin(), glm::vec2(0.25f, 0.0f));

  // If the slider still answered, this tap would give 1 - 0.75 = 0.25, or 2.5, so an unchanged 7.5
  // shows the tap was ignored.
  slider->SetInteractable(false);
  Tap({600, 1000});
  EXPECT_FLOAT_EQ(slider->Value(), 7.5f);
}

}  // namespace
