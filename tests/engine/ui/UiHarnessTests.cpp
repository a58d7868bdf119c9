// The interface test harness: taps and drags by node path through the input
// sink, the bus recorder, node-state queries and the view-stack hook.
#include <string>
#include <vector>

#include "../KernelFixture.h"
#include "engine/bus/MessageBus.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/PointerRaycaster.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEventHandlers.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "tools/testsupport/UiTestHarness.h"

namespace {

using eng::SceneObject;

// Adds up what the drags moved it.
class DragTotal : public eng::Component, public eng::DragHandler, public eng::EndDragHandler {
 public:
  // Sum of the deltas of the drag events, which equals the finger's whole path only if no step is
  // lost.
  glm::vec2 total{0.0f};
  int ends = 0;
  void OnDrag(const eng::UiPointer& p) override { total += p.delta; }
  void OnEndDrag(const eng::UiPointer&) override { ++ends; }
};

// Sets no screen size itself: each test makes its UiTestHarness first, before any object. Teardown
// clears the world before resetting the interface system, so the objects go while it is still set
// up.
class UiHarnessTest : public kernel_test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    eng::RenderSystem::Get().ResetForTests();
    eng::UiSystem::Get().ResetForTests();
  }
  void TearDown() override {
    eng::World::Get().Clear();
    eng::UiSystem::Get().ResetForTests();
    KernelTest::TearDown();
  }
  // A window as the window manager makes one: a canvas root scaled from the design.
  static SceneObject* Window(const std::string& name, int order) {
    SceneObject* w = SceneObject::Create(name);
    auto* canvas = w->AddComponent<eng::Canvas>();
    canvas->SetSortingOrder(order);
    // The test screen has this same size, so the scale is 1 and design units equal screen pixels.
    w->AddComponent<eng::CanvasScaler>()->SetReferenceResolution({1242, 2208});
    w->AddComponent<eng::PointerRaycaster>();
    return w;
  }
  static SceneObject* Element(const std::string& name, SceneObject* parent, glm::vec2 pos, glm::vec2 size) {
    SceneObject* o = SceneObject::Create(name, parent);
    auto* r = o->AddComponent<eng::UiRect>();
    r->SetAnchoredPosition(pos);
    r->SetSizeDelta(size);
    o->AddComponent<eng::UiImage>();
    return o;
  }
};

TEST_F(UiHarnessTest, TapsAndDragsByPathReachTheirControlsThroughTheInputSink) {
  testsupport::UiTestHarness ui;
  SceneObject* view = Element("View", Window("Window(Normal)", 0), {0, 0}, {1242, 2208});
  // The screen centre is (621, 1104); less half of 300 x 120, that puts the lower left corner at
  // (471, 1044), as checked below.
  SceneObject* buy = Element("Buy", view, {0, 0}, {300, 120});
  auto* button = buy->AddComponent<eng::Button>();
  button->AddOnClick([] { eng::MessageBus::Get().Send<int, std::string>("Buy", 500, "coins"); });
  // The text sits on a child, and the state of Buy still reports it.
  SceneObject* label = SceneObject::Create("Label", buy);
  label->AddComponent<eng::UiRect>();
  label->AddComponent<eng::UiText>()->SetText("Buy");
  // The three controls keep apart, so each tap or drag meets one of them: Buy spans y -60 to 60
  // from the centre, Music -450 to -350 and Handle 500 to 700.
  auto* toggle = Element("Music", view, {0, -400}, {200, 100})->AddComponent<eng::Toggle>();
  auto* handle = Element("Handle", view, {0, 600}, {200, 200})->AddComponent<DragTotal>();
  ui.Frames(1);

  // The design resolution is the screen: the rect is in design units.
  EXPECT_EQ(ui.ScreenRect("Window(Normal)/View/Buy"), glm::vec4(471, 1044, 300, 120));
  const auto state = ui.State("Window(Normal)/View/Buy");
  EXPECT_TRUE(state.exists && state.active && state.shown && state.interactable && state.hitAtCentre);
  EXPECT_EQ(state.text, "Buy");

  ASSERT_TRUE(ui.Tap("Window(Normal)/View/Buy")) << ui.LastError();
  ASSERT_EQ(ui.Count("Buy"), 1u);
  // Arguments are recorded as text, with strings in quotes. The count is asserted first because
  // back() needs a message to read.
  EXPECT_EQ(ui.Messages().back().args, (std::vector<std::string>{"500", "\"coins\""}));
  button->SetInteractable(false);
  EXPECT_FALSE(ui.State("Window(Normal)/View/Buy").interactable);
  ui.Tap("Window(Normal)/View/Buy");
  EXPECT_EQ(ui.Count("Buy"), 1u);

  // An empty optional would differ from false, so this also shows that the state carries a toggle
  // value.
  EXPECT_EQ(ui.State("Window(Normal)/View/Music").isOn, std::optional<bool>(false));
  ui.Tap("Window(Normal)/View/Music");
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_EQ(ui.State("Window(Normal)/View/Music").isOn, std::optional<bool>(true));

  // The offset is in screen pixels, and the handler must receive all of it, including what it took
  // to pass the drag threshold.
  ASSERT_TRUE(ui.Drag("Window(Normal)/View/Handle", 240, -60));
  EXPECT_EQ(handle->total, glm::vec2(240, -60));
  EXPECT_EQ(handle->ends, 1);

  EXPECT_FALSE(ui.Tap("Window(Normal)/View/Nope"));
  EXPECT_EQ(ui.LastError(), "no node Window(Normal)/View/Nope");
  EXPECT_FALSE(ui.State("Window(Normal)/View/Nope").exists);
}

TEST_F(UiHarnessTest, APopUpOverAControlTakesItsTapAndHidingShowsInTheState) {
  testsupport::UiTestHarness ui;
  SceneObject* view = Element("View", Window("Window(Normal)", 0), {0, 0}, {1242, 2208});
  Element("Shop", view, {0, 0}, {300, 120})->AddComponent<eng::Button>()->AddOnClick([] {
    eng::MessageBus::Get().Send("Shop");
  });
  // Order 1000 puts this window over the one at 0, and the 800 x 600 dialog covers the 300 x 120
  // shop button. The dialog has no handler, yet its image alone stops the tap.
  SceneObject* pop = Window("Window(Pop)", 1000);
  SceneObject* dialog = Element("OKDialog", pop, {0, 0}, {800, 600});
  ui.Frames(1);
  EXPECT_FALSE(ui.State("Window(Normal)/View/Shop").hitAtCentre);
  ui.Tap("Window(Normal)/View/Shop");
  EXPECT_FALSE(ui.Sent("Shop"));

  // A faded group is not shown; a closed dialog lets the tap through.
  dialog->AddComponent<eng::CanvasGroup>()->SetAlpha(0);
  // Read without a frame in between: alpha 0 hides the dialog while its object is still active.
  EXPECT_FALSE(ui.State("Window(Pop)/OKDialog").shown);
  dialog->SetActive(false);
  ui.Frames(1);
  EXPECT_FALSE(ui.State("Window(Pop)/OKDialog").active);
  EXPECT_TRUE(ui.State("Window(Normal)/View/Shop").hitAtCentre);
  ui.Tap("Window(Normal)/View/Shop");
  EXPECT_EQ(ui.Count("Shop"), 1u);
  ui.ClearMessages();
  EXPECT_FALSE(ui.Sent("Shop"));
}

TEST_F(UiHarnessTest, TheClockStepsByFramesAndTheViewStackComesFromItsHook) {
  testsupport::UiTestHarness ui;
  const int64_t frame = Frame();
  ui.Seconds(0.5);
  EXPECT_EQ(Frame() - frame, 30);
  EXPECT_EQ(eng::RenderSystem::Get().ScreenSize(), glm::ivec2(1242, 2208));

  // Until a source is set, the stack is empty and the top view is an empty string.
  EXPECT_TRUE(ui.ViewStack(5).empty());
  EXPECT_EQ(ui.TopView(5), "");
  // The source is asked with the distance from the query. The top view is the last entry of its
  // answer, and an empty answer, as for -1, gives an empty name.
  ui.SetViewStackSource([](int distance) {
    return distance == 5 ? std::vector<std::string>{"MainMenuView", "ShopView"} : std::vector<std::string>{};
  });
  EXPECT_EQ(ui.ViewStack(5), (std::vector<std::string>{"MainMenuView", "ShopView"}));
  EXPECT_EQ(ui.TopView(5), "ShopView");
  EXPECT_EQ(ui.TopView(-1), "");
}

}  // namespace
