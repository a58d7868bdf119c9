#pragma once
// Interface tests that point: Input and the interface events installed as the
// start-up shell does, pointers injected through the window's input sink and
// seen one frame later, like SDL's.
#include "UiFixture.h"
#include "engine/app/Runtime.h"
#include "engine/input/GestureRecognizer.h"
#include "engine/input/Input.h"
#include "engine/ui/UiEventSystem.h"

namespace ui_test {

class UiPointerTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    eng::Runtime::Get().ClearHooks();
    eng::Input::Get().Reset();
    eng::GestureRecognizer::Get().Reset();
    eng::UiEventSystem::Get().Reset();
    eng::Input::Get().Install();
    eng::UiEventSystem::Get().Install();
    eng::RenderSystem::Get().InstallRenderHook();
  }
  void TearDown() override {
    eng::SetInputEventSink(nullptr);
    eng::Runtime::Get().ClearHooks();
    eng::Input::Get().Reset();
    eng::GestureRecognizer::Get().Reset();
    eng::UiEventSystem::Get().Reset();
    UiTest::TearDown();
  }
  static void Send(eng::PointerEvent::Phase phase, glm::vec2 at) {
    eng::PointerEvent e;
    e.phase = phase;
    e.pointerId = 1;
    e.position = at;
    eng::UiEventSystem::InjectPointer(e);
    Frames(1);
  }
  static void Down(glm::vec2 at) { Send(eng::PointerEvent::Phase::Down, at); }
  static void Move(glm::vec2 at) { Send(eng::PointerEvent::Phase::Move, at); }
  static void Up(glm::vec2 at) { Send(eng::PointerEvent::Phase::Up, at); }
  static void Tap(glm::vec2 at) {
    Down(at);
    Up(at);
    Frames(1);
  }
  // Down at from, then steps moves of step each, then up where it ended.
  static void Drag(glm::vec2 from, glm::vec2 step, int steps) {
    Down(from);
    glm::vec2 at = from;
    for (int i = 0; i < steps; ++i) Move(at += step);
    Up(at);
  }
};

}  // namespace ui_test
