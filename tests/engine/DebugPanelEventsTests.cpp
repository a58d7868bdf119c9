// The debug-options panel over SDL's own events, pushed through the window's
// event path: F1 opens and closes it in debug runs and never reaches the game
// (outside debug runs it is the game's like any key); while it is open, a
// press or a touch that goes down on it stays with it until let go, and one
// beside it reaches the game.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/app/DebugPanelWindow.h"
#include "engine/app/Runtime.h"
#include "engine/app/Window.h"
#include "engine/input/InputEvents.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/services/DebugOptionsPanel.h"

namespace eng {
namespace {

constexpr int kWidth = 540, kHeight = 960;

// What the game is handed.
struct GameInput : InputEventSink {
  std::vector<PointerEvent> pointers;
  std::vector<KeyEvent> keys;
  void OnPointer(const PointerEvent& e) override { pointers.push_back(e); }
  void OnKey(const KeyEvent& e) override { keys.push_back(e); }
  size_t Downs() const {
    size_t n = 0;
    for (const auto& p : pointers) n += p.phase == PointerEvent::Phase::Down ? 1 : 0;
    return n;
  }
  bool SawKey(int key) const {
    for (const auto& k : keys) {
      if (k.key == key) return true;
    }
    return false;
  }
};

class DebugPanelEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Clear();
    RenderSystem::Get().ResetForTests();
    DebugOptionsPanel::Get().Reset();
  }
  void TearDown() override {
    SetInputEventSink(nullptr);
    Window::Close();
    DebugOptionsPanel::Get().Reset();
    RenderSystem::Get().ResetForTests();
  }
  // A window and the panel installed as a windowed run does; false without a window here.
  bool Open(bool debug, std::string& error) {
    if (!Window::OpenOffscreen(kWidth, kHeight, &error)) return false;
    RuntimeConfig config;
    config.headless = false;
    DebugPanelWindow::Install(config, debug);
    SetInputEventSink(&game_);
    return true;
  }
  static void Push(SDL_Event event) {
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    Window::Current()->PumpEvents();
  }
  static void Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = SDL_GetWindowID(Window::Current()->SdlWindow());
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    Push(e);
  }
  static void Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(Window::Current()->SdlWindow());
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    Push(e);
  }
  static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = 1;
    Push(e);
  }
  GameInput game_;
};

TEST_F(DebugPanelEvents, F1TogglesThePanelInDebugRunsAndNeverReachesTheGame) {
  std::string error;
  if (!Open(true, error)) GTEST_SKIP() << "no window here: " << error;
  DebugOptionsPanel& panel = DebugOptionsPanel::Get();
  ASSERT_FALSE(panel.IsOpen());
  Key(SDL_KEYDOWN, SDLK_F1);
  EXPECT_TRUE(panel.IsOpen());
  Key(SDL_KEYDOWN, SDLK_F1, 1);  // held: the key repeats, the panel stays
  EXPECT_TRUE(panel.IsOpen());
  Key(SDL_KEYUP, SDLK_F1);
  EXPECT_TRUE(panel.IsOpen());
  Key(SDL_KEYDOWN, SDLK_F1);
  Key(SDL_KEYUP, SDLK_F1);
  EXPECT_FALSE(panel.IsOpen());
  EXPECT_FALSE(game_.SawKey(SDLK_F1));
  // Other keys are the game's while nothing in the panel takes typing.
  Key(SDL_KEYDOWN, SDLK_a);
  EXPECT_TRUE(game_.SawKey(SDLK_a));
}

TEST_F(DebugPanelEvents, OutsideDebugRunsF1IsTheGamesKey) {
  std::string error;
  if (!Open(false, error)) GTEST_SKIP() << "no window here: " << error;
  Key(SDL_KEYDOWN, SDLK_F1);
  Key(SDL_KEYUP, SDLK_F1);
  EXPECT_FALSE(DebugOptionsPanel::Get().IsOpen());
  EXPECT_TRUE(game_.SawKey(SDLK_F1));
}

TEST_F(DebugPanelEvents, APressOnTheOpenPanelStaysWithItAndOneBesideReachesTheGame) {
  std::string error;
  if (!Open(true, error)) GTEST_SKIP() << "no window here: " << error;
  RenderSystem::Get().InstallRenderHook();
  Key(SDL_KEYDOWN, SDLK_F1);
  Runtime::Get().RunFrame();  // draws the panel: its rect is known from now on
  const glm::vec4 rect = DebugPanelWindow::LastRect();
  ASSERT_GT(rect.z, 50.0f);
  ASSERT_GT(rect.w, 50.0f);
  ASSERT_LT(rect.x + rect.z + 20, kWidth) << "the test needs room beside the panel";
  const glm::ivec2 on(static_cast<int>(rect.x + rect.z / 2), static_cast<int>(rect.y + rect.w / 2));
  const glm::ivec2 beside(static_cast<int>(rect.x + rect.z + 10), static_cast<int>(rect.y + rect.w / 2));

  Mouse(SDL_MOUSEBUTTONDOWN, on.x, on.y);
  Mouse(SDL_MOUSEBUTTONUP, beside.x, beside.y);  // let go beside it: still the panel's press
  EXPECT_TRUE(game_.pointers.empty());
  Mouse(SDL_MOUSEBUTTONDOWN, beside.x, beside.y);
  Mouse(SDL_MOUSEBUTTONUP, beside.x, beside.y);
  EXPECT_EQ(game_.Downs(), 1u);
  ASSERT_EQ(game_.pointers.size(), 2u);
  EXPECT_EQ(game_.pointers.back().phase, PointerEvent::Phase::Up);

  // Touches: one down on the panel is held through its moves and its lift;
  // another down beside it is the game's.
  game_.pointers.clear();
  Finger(SDL_FINGERDOWN, 7, on.x / float(kWidth), on.y / float(kHeight));
  Finger(SDL_FINGERMOTION, 7, beside.x / float(kWidth), beside.y / float(kHeight));
  Finger(SDL_FINGERDOWN, 8, beside.x / float(kWidth), beside.y / float(kHeight));
  Finger(SDL_FINGERUP, 7, beside.x / float(kWidth), beside.y / float(kHeight));
  Finger(SDL_FINGERUP, 8, beside.x / float(kWidth), beside.y / float(kHeight));
  ASSERT_EQ(game_.pointers.size(), 2u);
  EXPECT_EQ(game_.pointers[0].phase, PointerEvent::Phase::Down);
  EXPECT_EQ(game_.pointers[1].phase, PointerEvent::Phase::Up);

  // Closed, the panel takes nothing.
  Key(SDL_KEYDOWN, SDLK_F1);
  game_.pointers.clear();
  Mouse(SDL_MOUSEBUTTONDOWN, on.x, on.y);
  EXPECT_EQ(game_.Downs(), 1u);
}

}  // namespace
}  // namespace eng
