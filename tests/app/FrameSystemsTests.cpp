// The start-up shell's frame systems: a tap injected on the window's road
// reaches an interface button in the same frame the touch ends, the canvas is
// laid out and drawn, and the gesture recogniser knows where the interface is.
#include <gtest/gtest.h>

#include "app/startup/StartupShell.h"
#include "engine/app/Runtime.h"
#include "engine/base/Clock.h"
#include "engine/input/GestureRecognizer.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerRaycaster.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace {

class FrameSystemsTest : public ::testing::Test {
 protected:
  // The engine's systems are singletons that outlive a test, so they are cleaned beforehand
  // against earlier tests and afterwards for later ones.
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }
  static void Clean() {
    eng::World::Get().Clear();
    eng::Runtime::Get().ClearHooks();
    eng::SetInputEventSink(nullptr);
    eng::Input::Get().Reset();
    eng::GestureRecognizer::Get().Reset();
    eng::UiEventSystem::Get().Reset();
    eng::UiSystem::Get().ResetForTests();
    eng::RenderSystem::Get().ResetForTests();
    eng::Clock::Get().Reset();
    eng::Clock::Get().UseFakeClock(true);
  }
  // Every event carries the same pointer id, so a Down and a later Up count as one finger.
  static void Pointer(eng::PointerEvent::Phase phase, glm::vec2 at) {
    eng::PointerEvent e;
    e.phase = phase;
    e.pointerId = 1;
    e.position = at;
    eng::UiEventSystem::InjectPointer(e);
  }
};

TEST_F(FrameSystemsTest, ATapReachesAButtonThroughTheShellsSystems) {
  // The screen size fixes the points used below: (500, 1000) is its centre, where the button lies,
  // and (100, 100) is near a corner, clear of it.
  eng::RenderSystem::Get().SetScreenSize({1000, 2000});
  eng::RenderSystem::Get().InstallRenderHook();  // the window's part, done before the shell's
  StartupShell::InstallFrameSystems();

  eng::SceneObject* root = eng::SceneObject::Create("Canvas");
  root->AddComponent<eng::Canvas>();
  root->AddComponent<eng::PointerRaycaster>();
  eng::SceneObject* o = eng::SceneObject::Create("Button", root);
  o->AddComponent<eng::UiRect>()->SetSizeDelta({200, 100});
  o->AddComponent<eng::UiImage>();
  int clicks = 0;
  // The handler refers to the local counter, so it may only fire while this test body is running.
  o->AddComponent<eng::Button>()->AddOnClick([&] { ++clicks; });
  // The layout count is taken before the first frame and compared with "greater than", so the test
  // does not depend on how many passes a frame makes.
  const uint64_t layouts = eng::UiSystem::Get().Stats().layouts;
  // A frame without input comes first: it lays out the canvas, and the interface checks and the
  // tap need the button's place on the screen.
  eng::Runtime::Get().RunFrame();
  EXPECT_GT(eng::UiSystem::Get().Stats().layouts, layouts) << "the canvas was never laid out";
  EXPECT_TRUE(eng::GestureRecognizer::Get().IsOverInterface({500, 1000}));
  EXPECT_FALSE(eng::GestureRecognizer::Get().IsOverInterface({100, 100}));

  // Down and Up get a frame each. The click is checked right after the frame of the Up, with no
  // further frame, so a click delivered late would fail, as would a second one.
  Pointer(eng::PointerEvent::Phase::Down, {500, 1000});
  eng::Runtime::Get().RunFrame();
  Pointer(eng::PointerEvent::Phase::Up, {500, 1000});
  eng::Runtime::Get().RunFrame();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
