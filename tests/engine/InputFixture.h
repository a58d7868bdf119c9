/*
 * Base fixture for the input tests: it starts each test with fresh input and gesture state on a
 * 1000 by 2000 screen, and hands pointer events straight to the installed sink, with no window
 * involved. Events sent between two frames take effect when the test next runs a frame.
 */
#pragma once
// Feeds synthetic pointer events frame by frame on the fake clock.
#include <string>
#include <vector>

#include <fmt/format.h>

#include "KernelFixture.h"
#include "engine/app/Window.h"
#include "engine/input/GestureRecognizer.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"

namespace input_test {

class InputTest : public kernel_test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    eng::Runtime::Get().ClearHooks();
    eng::Input::Get().Reset();
    eng::GestureRecognizer::Get().Reset();
    eng::RenderSystem::Get().SetScreenSize({1000, 2000});
    eng::Input::Get().Install();
  }
  void TearDown() override {
    eng::SetInputEventSink(nullptr);
    eng::Runtime::Get().ClearHooks();
    eng::Input::Get().Reset();
    eng::GestureRecognizer::Get().Reset();
    KernelTest::TearDown();
  }
  // Needs a sink, so it works after SetUp has installed Input. The defaults describe a finger;
  // mouse tests pass true and a button, where 1 is left.
  static void Send(eng::PointerEvent::Phase phase, int finger, glm::vec2 at, bool mouse = false, int button = 1) {
    eng::PointerEvent e;
    e.phase = phase;
    e.pointerId = finger;
    e.position = at;
    e.fromMouse = mouse;
    e.button = button;
    eng::GetInputEventSink()->OnPointer(e);
  }
  static void Down(int finger, glm::vec2 at) { Send(eng::PointerEvent::Phase::Down, finger, at); }
  static void Move(int finger, glm::vec2 at) { Send(eng::PointerEvent::Phase::Move, finger, at); }
  static void Up(int finger, glm::vec2 at) { Send(eng::PointerEvent::Phase::Up, finger, at); }
};

}  // namespace input_test
