#pragma once
// The game window: SDL2 with an OpenGL 3.3 core context. Opening it installs the
// OpenGL backend; each frame it pumps SDL's events (close becomes a quit
// request; focus and background become focus and pause) and hands mouse and
// touch input to the input sink. Headless runs open no window and draw through
// the null backend.
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/input/InputEvents.h"

union SDL_Event;
struct SDL_Window;

namespace eng {

struct RuntimeConfig;

struct WindowConfig {
  std::string title = "Pixolet";
  int width = 540;
  int height = 960;
  bool hidden = false;
  bool vsync = true;
};

class Window {
 public:
  // Opens the window and installs the OpenGL backend; null with a reason when
  // SDL or the context cannot be made. One window at a time.
  static Window* Open(const WindowConfig& config, std::string* error = nullptr);
  // A hidden window without vsync on SDL's offscreen driver (unless another is
  // set), for tests and benchmarks that draw with OpenGL but show nothing.
  static Window* OpenOffscreen(int width, int height, std::string* error = nullptr);
  static Window* Current();
  // Puts the null backend back and closes the window.
  static void Close();

  glm::ivec2 DrawableSize() const;
  // Reads SDL's events now (the frame-begin hook calls it).
  void PumpEvents();
  void Present();
  void SetTitle(const std::string& title);

  // For an overlay drawn straight through SDL and OpenGL (the debug panel).
  SDL_Window* SdlWindow() const;
  void* GlContext() const;
  // Sees every SDL event first; one it returns true for does not reach the game.
  using EventTap = std::function<bool(const SDL_Event& event)>;
  static void SetEventTap(EventTap tap);
  // Runs while the context still lives, when the window closes.
  static void AddCloseListener(std::function<void()> listener);

  ~Window();

 private:
  Window() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// --screenshot OUT.png (a developer option; the game decides when to take it).
void DefineWindowOptions();
// The start of every run: headless draws through the null backend, otherwise a
// window opens. Installs the render hook either way; false with a reason when
// the window cannot be opened (the run then stays on the null backend).
bool StartVideo(const RuntimeConfig& config, std::string* error = nullptr);

}  // namespace eng
