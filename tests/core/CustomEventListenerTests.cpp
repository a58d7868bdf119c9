// The event-forwarding listener under injected pointers: its callbacks get
// the element, and a press held past a second of real time fires the long
// press once.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/widgets/CustomEventListener.h"
#include "engine/input/GestureRecognizer.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvents.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerRaycaster.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace {

// Puts one 100 by 100 element on a canvas in a 400 by 400 screen. A pointer at the default
// position (200, 200) hits it, one at (20, 20) misses it, and the tests need both.
class ListenerTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // Hooks and state from an earlier test go first, then the systems are installed again. In the
    // other order, clearing the hooks would undo the installs.
    eng::Runtime::Get().ClearHooks();
    eng::RenderSystem::Get().ResetForTests();
    eng::RenderSystem::Get().SetScreenSize({400, 400});
    eng::UiSystem::Get().ResetForTests();
    eng::UiSystem::Get().Install();
    eng::Input::Get().Reset();
    eng::GestureRecognizer::Get().Reset();
    eng::UiEventSystem::Get().Reset();
    eng::Input::Get().Install();
    eng::UiEventSystem::Get().Install();
    eng::RenderSystem::Get().InstallRenderHook();
    auto* root = eng::SceneObject::Create("Canvas");
    root->AddComponent<eng::Canvas>();
    root->AddComponent<eng::PointerRaycaster>();
    element_ = eng::SceneObject::Create("Coin", root);
    element_->AddComponent<eng::UiRect>()->SetSizeDelta({100, 100});
    element_->AddComponent<eng::UiImage>();
    // Adds the listener when the element has none. A later call for the same element returns this
    // one, as the first test checks.
    listener_ = CustomEventListener::Get(element_);
    Frames(1);
  }
  void TearDown() override {
    // The sink is detached before the world is cleared, so input is not passed on to objects being
    // destroyed.
    eng::SetInputEventSink(nullptr);
    eng::World::Get().Clear();
    eng::Runtime::Get().ClearHooks();
    eng::Input::Get().Reset();
    eng::GestureRecognizer::Get().Reset();
    eng::UiEventSystem::Get().Reset();
    eng::UiSystem::Get().ResetForTests();
    CoreTest::TearDown();
  }
  // The fixed pointer id makes a down and a following up belong to one press. The frame at the end
  // lets the event be handled before the caller looks at the result.
  static void Send(eng::PointerEvent::Phase phase, glm::vec2 at = {200, 200}) {
    eng::PointerEvent e;
    e.phase = phase;
    e.pointerId = 1;
    e.position = at;
    eng::UiEventSystem::InjectPointer(e);
    Frames(1);
  }
  eng::SceneObject* element_ = nullptr;
  CustomEventListener* listener_ = nullptr;
};

TEST_F(ListenerTest, CallbacksGetTheElement) {
  std::vector<std::string> calls;
  auto note = [&](const char* what) {
    // The vector is captured by reference and the label by value, because the callback outlives
    // the call that built it.
    return [&calls, what](eng::SceneObject* go) { calls.push_back(std::string(what) + ":" + go->Name()); };
  };
  listener_->onDown = note("down");
  listener_->onUp = note("up");
  listener_->onClick = note("click");
  EXPECT_EQ(CustomEventListener::Get(element_), listener_);
  Send(eng::PointerEvent::Phase::Down);
  Send(eng::PointerEvent::Phase::Up);
  EXPECT_EQ(calls, (std::vector<std::string>{"down:Coin", "up:Coin", "click:Coin"}));
}

TEST_F(ListenerTest, TheEventSystemsSelectionReachesTheListener) {
  std::vector<std::string> calls;
  int updates = 0;
  auto note = [&](const char* what) {
    return [&calls, what](eng::SceneObject* go) { calls.push_back(std::string(what) + ":" + go->Name()); };
  };
  listener_->onSelect = note("select");
  listener_->onDeselect = note("deselect");
  listener_->onSubmit = note("submit");
  listener_->onUpdateSelect = [&updates](eng::SceneObject*) { ++updates; };

  // A press on the element selects it; while selected it hears update-select every frame.
  Send(eng::PointerEvent::Phase::Down);
  Send(eng::PointerEvent::Phase::Up);
  EXPECT_EQ(eng::UiEventSystem::Get().SelectedObject(), element_);
  // The press selected the element and the release added nothing, so one entry is expected.
  EXPECT_EQ(calls, (std::vector<std::string>{"select:Coin"}));
  // Drops what was counted during the two sends, leaving exactly the three frames below.
  updates = 0;
  Frames(3);
  EXPECT_EQ(updates, 3);
  eng::UiEventSystem::Get().Submit();
  // A press on nothing clears the selection; afterwards it hears no more.
  Send(eng::PointerEvent::Phase::Down, {20, 20});
  Send(eng::PointerEvent::Phase::Up, {20, 20});
  EXPECT_EQ(eng::UiEventSystem::Get().SelectedObject(), nullptr);
  updates = 0;
  Frames(3);
  // This submit has nothing selected to go to, so the list below must still hold a single submit,
  // the one sent before the deselect.
  eng::UiEventSystem::Get().Submit();
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"select:Coin", "submit:Coin", "deselect:Coin"}));
}

TEST_F(ListenerTest, AHeldPressFiresTheLongPressOnceAfterASecond) {
  struct Case {
    int holdFrames;
    int presses;
  } cases[] = {{90, 1}, {48, 0}};  // 1.5 s and 0.8 s
  for (const Case& c : cases) {
    SCOPED_TRACE(c.holdFrames);
    std::vector<double> fired;
    // Set anew in each round because it refers to that round's own vector.
    listener_->onLongPress = [&fired](eng::SceneObject*) { fired.push_back(eng::Clock::Get().UnscaledTime()); };
    Send(eng::PointerEvent::Phase::Down);
    // Taken after the frame that delivered the press, so it may lag the listener's own start by a
    // frame. The tolerance of 0.05 s is about three frames and covers that.
    const double pressedAt = eng::Clock::Get().UnscaledTime();
    Frames(c.holdFrames);
    Send(eng::PointerEvent::Phase::Up);
    // In the short case 48 held frames plus these 30 make 1.3 s since the press. A timer that the
    // release had failed to stop would have fired by now.
    Frames(30);
    ASSERT_EQ(static_cast<int>(fired.size()), c.presses);
    if (c.presses) {
      EXPECT_NEAR(fired[0] - pressedAt, 1.0, 0.05);
    }
    EXPECT_TRUE(listener_->isUp);
  }
}

}  // namespace
