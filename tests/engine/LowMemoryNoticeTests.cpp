// The platform's low-memory notice: SDL's event reaches every listener once,
// in order, whatever one of them does.
#include <gtest/gtest.h>

#include <SDL.h>

#include <stdexcept>
#include <vector>

#include "engine/app/Window.h"
#include "engine/base/Log.h"
#include "engine/base/LowMemoryNotice.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"

namespace eng {
namespace {

// The three listeners cover leaving, throwing and plain listening. The first Raise must reach 1, 2
// and 3 even though 1 removes 3 and 2 throws.
TEST(LowMemoryNotice, EveryListenerHearsItInOrderAndCanLeave) {
  std::vector<int> heard;
  // Declared ahead of the first listener, which captures it by reference. The real token is stored
  // after the third Add, before a Raise can run the lambda.
  LowMemoryNotice::Token second = 0;
  auto first = LowMemoryNotice::Add([&] {
    heard.push_back(1);
    LowMemoryNotice::Remove(second);  // leaves for the next notice; this one still reaches it
  });
  auto thrower = LowMemoryNotice::Add([&] {
    heard.push_back(2);
    throw std::runtime_error("cache busy");
  });
  second = LowMemoryNotice::Add([&] { heard.push_back(3); });
  // Capturing starts before Raise so the text of the exception thrown by listener 2 can be looked
  // up afterwards.
  LogCapture cap;
  LowMemoryNotice::Raise();
  EXPECT_EQ(heard, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(cap.Contains("cache busy"));
  heard.clear();
  // Listener 1 now removes a token that is already gone, which must do no harm, and the thrower is
  // still registered after its exception.
  LowMemoryNotice::Raise();
  EXPECT_EQ(heard, (std::vector<int>{1, 2}));
  LowMemoryNotice::Remove(first);
  LowMemoryNotice::Remove(thrower);
  LowMemoryNotice::Remove(0);
  EXPECT_EQ(LowMemoryNotice::ListenerCount(), 0u);
}

TEST(LowMemoryNotice, TheWindowTurnsSdlsEventIntoTheNotice) {
  World::Get().Clear();
  RenderSystem::Get().ResetForTests();
  std::string error;
  if (!Window::OpenOffscreen(32, 32, &error)) GTEST_SKIP() << "no window here: " << error;
  int heard = 0;
  auto token = LowMemoryNotice::Add([&] { ++heard; });
  SDL_Event event{};
  event.type = SDL_APP_LOWMEMORY;
  // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
  // number on error.
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  Window::Current()->PumpEvents();
  EXPECT_EQ(heard, 1);
  Window::Current()->PumpEvents();  // once per event
  EXPECT_EQ(heard, 1);
  LowMemoryNotice::Remove(token);
  Window::Close();
  RenderSystem::Get().ResetForTests();
}

}  // namespace
}  // namespace eng
