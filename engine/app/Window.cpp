/*
 * Owns the single SDL window and its OpenGL context, and turns SDL events into calls on the
 * runtime, the render system and the input sink. StartVideo registers the frame hooks, then opens
 * the window unless the run is headless. From then on the frame-begin hook pumps events, the
 * backend calls Present through a callback, and the quit hook closes the window. The current
 * window, the event tap and the close listeners are plain globals without a lock.
 */
#include "engine/app/Window.h"

#include <SDL.h>

#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "engine/app/LaunchOptions.h"
#include "engine/app/Runtime.h"
#include "engine/app/StartupTimeline.h"
#include "engine/base/FrameHooks.h"
#include "engine/base/LowMemoryNotice.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/render/GlBackend.h"
#include "engine/render/RenderSystem.h"

namespace eng {
namespace {

Logger& Log() {
  static Logger log = GetLogger("Window");
  return log;
}

// Owns the open window: Open sets it after the backend is made, Close deletes it. Null means no
// window is open.
Window* current = nullptr;
bool hooksInstalled = false;
Window::EventTap eventTap;
std::vector<std::function<void()>> closeListeners;

void* LoadProc(const char* name) { return SDL_GL_GetProcAddress(name); }

}  // namespace


struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  // Maps SDL's finger ids to small pointer ids; an entry lives from finger down to finger up.
  std::unordered_map<SDL_FingerID, int> fingers;
  int nextFinger = 1;
  bool mouseDown = false;
};

Window* Window::Current() { return current; }

Window* Window::Open(const WindowConfig& config, std::string* error) {
  auto fail = [error](std::string why) -> Window* {
    Log()->error("no window: {}", why);
    if (error) *error = std::move(why);
    return nullptr;
  };
  // A second Open returns the existing window and ignores the new config.
  if (current) return current;
  // Touches arrive as touches only, not also as a synthesised mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // SDL counts subsystem starts, so each successful start here needs one matching quit.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(std::string("SDL video: ") + SDL_GetError());
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
  auto impl = std::make_unique<Impl>();
  impl->window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                  config.height, flags);
  if (!impl->window) {
    // The reason is copied before the clean-up, because later SDL calls can replace the text
    // SDL_GetError returns.
    std::string why = std::string("SDL window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return fail(why);
  }
  // The window brings up the GL driver: on a software renderer this is most of a start.
  StartupTimeline::Mark("window");
  // The screen never sleeps while the game is up.
  SDL_DisableScreenSaver();
  impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->context) {
    std::string why = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
    SDL_DestroyWindow(impl->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return fail(why);
  }
  StartupTimeline::Mark("GL context");
  // Acts on the current context, which SDL_GL_CreateContext has just made this one. Before that
  // call there would be no context to set the interval on.
  SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
  auto* window = new Window();
  window->impl_ = std::move(impl);
  std::string why;
  // The present callback holds a raw window pointer, so the backend must go before the window
  // does; Close keeps that order.
  auto backend = GlBackend::Create(&LoadProc, [window] { window->Present(); }, &why);
  if (!backend) {
    SDL_GL_DeleteContext(window->impl_->context);
    SDL_DestroyWindow(window->impl_->window);
    delete window;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return fail(why);
  }
  StartupTimeline::Mark("renderer");
  current = window;
  RenderSystem::Get().SetScreenSize(window->DrawableSize());
  RenderSystem::Get().SetBackend(std::move(backend));
  Log()->info("window open ({}, {}x{})", SDL_GetCurrentVideoDriver(), window->DrawableSize().x,
              window->DrawableSize().y);
  return window;
}

void Window::Close() {
  if (!current) return;
  Window* w = current;
  // The list is moved to a local first, so a listener that adds another does not change the vector
  // being walked. The listeners run while Current still returns this window.
  auto listeners = std::move(closeListeners);
  closeListeners.clear();
  for (auto& listener : listeners) listener();
  current = nullptr;
  RenderSystem::Get().SetBackend(nullptr);  // GL objects go while the context lives
  delete w;
}

Window::~Window() {
  if (!impl_) return;
  if (impl_->context) SDL_GL_DeleteContext(impl_->context);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Window* Window::OpenOffscreen(int width, int height, std::string* error) {
  // The final 0 keeps a driver already set in the environment. This must come before Open, since
  // SDL picks its driver when video starts.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  WindowConfig config;
  config.width = width;
  config.height = height;
  config.hidden = true;
  config.vsync = false;
  return Open(config, error);
}

glm::ivec2 Window::DrawableSize() const {
  int w = 1, h = 1;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  // A side reported as 0 becomes 1, so callers never get an empty size.
  return {std::max(w, 1), std::max(h, 1)};
}

void Window::Present() { SDL_GL_SwapWindow(impl_->window); }

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(impl_->window, title.c_str()); }

SDL_Window* Window::SdlWindow() const { return impl_->window; }
void* Window::GlContext() const { return impl_->context; }
void Window::SetEventTap(EventTap tap) { eventTap = std::move(tap); }
void Window::AddCloseListener(std::function<void()> listener) { closeListeners.push_back(std::move(listener)); }

void Window::PumpEvents() {
  // The drawable size is in pixels and the window size in screen units; on a high-DPI display they
  // differ. Both are read once and serve every pointer event of this call.
  const glm::ivec2 drawable = DrawableSize();
  int ww = 1, wh = 1;
  SDL_GetWindowSize(impl_->window, &ww, &wh);
  const glm::vec2 scale(static_cast<float>(drawable.x) / std::max(ww, 1), static_cast<float>(drawable.y) / std::max(wh, 1));
  const double now = Clock::Get().UnscaledTime();
  auto send = [](const PointerEvent& e) {
    if (InputEventSink* sink = GetInputEventSink()) sink->OnPointer(e);
  };
  auto mousePoint = [&](int x, int y) {
    // SDL counts y from the top, the engine from the bottom. With a 540x960 window and a 1080x1920
    // drawable the scale is 2, so a mouse at (100, 200) becomes (200, 1920 - 400) = (200, 1520).
    return glm::vec2(x * scale.x, static_cast<float>(drawable.y) - y * scale.y);
  };
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    // An event the tap takes skips the whole switch, quit and focus events included.
    if (eventTap && eventTap(ev)) continue;
    switch (ev.type) {
      case SDL_QUIT: Runtime::Get().RequestQuit(0); break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_CLOSE) Runtime::Get().RequestQuit(0);
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Runtime::Get().SetFocused(true);
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Runtime::Get().SetFocused(false);
        // The size is asked for again in pixels, because the event carries it in screen units.
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) RenderSystem::Get().SetScreenSize(DrawableSize());
        // A minimised window is the desktop's background: the game pauses until it comes back.
        if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) Runtime::Get().SetPaused(true);
        if (ev.window.event == SDL_WINDOWEVENT_RESTORED && Runtime::Get().IsPaused()) Runtime::Get().SetPaused(false);
        break;
      case SDL_APP_WILLENTERBACKGROUND: Runtime::Get().SetPaused(true); break;
      case SDL_APP_DIDENTERFOREGROUND: Runtime::Get().SetPaused(false); break;
      case SDL_APP_LOWMEMORY: LowMemoryNotice::Raise(); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // Drops mouse events SDL made from touches; the finger cases already report those, and a
        // tap would otherwise count twice.
        if (ev.button.which == SDL_TOUCH_MOUSEID) break;
        PointerEvent e;
        e.phase = ev.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Phase::Down : PointerEvent::Phase::Up;
        // The mouse is pointer 0 and fingers start at 1, so the two never share an id.
        e.pointerId = 0;
        e.fromMouse = true;
        e.button = ev.button.button;
        e.position = mousePoint(ev.button.x, ev.button.y);
        e.time = now;
        impl_->mouseDown = e.phase == PointerEvent::Phase::Down;
        send(e);
        break;
      }
      case SDL_MOUSEMOTION: {
        if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
        PointerEvent e;
        e.phase = PointerEvent::Phase::Move;
        e.pointerId = 0;
        e.fromMouse = true;
        // Motion carries 1 after a press of any button and 0 after a release, not the number of
        // the button held.
        e.button = impl_->mouseDown ? 1 : 0;
        e.position = mousePoint(ev.motion.x, ev.motion.y);
        e.time = now;
        send(e);
        break;
      }
      case SDL_MOUSEWHEEL: {
        if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
        WheelEvent e;
        // With flipped scrolling SDL reports the opposite sign; the factor undoes it, so -1.5
        // becomes 1.5.
        const float flip = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        e.delta = glm::vec2(ev.wheel.preciseX, ev.wheel.preciseY) * flip;
        e.position = mousePoint(ev.wheel.mouseX, ev.wheel.mouseY);
        if (InputEventSink* sink = GetInputEventSink()) sink->OnWheel(e);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        PointerEvent e;
        e.phase = ev.type == SDL_FINGERDOWN     ? PointerEvent::Phase::Down
                  : ev.type == SDL_FINGERMOTION ? PointerEvent::Phase::Move
                                                : PointerEvent::Phase::Up;
        auto it = impl_->fingers.find(ev.tfinger.fingerId);
        if (it == impl_->fingers.end()) {
          // A move or lift from a finger whose press was not seen, for example because the tap
          // took it, is dropped.
          if (e.phase != PointerEvent::Phase::Down) break;
          it = impl_->fingers.emplace(ev.tfinger.fingerId, impl_->nextFinger++).first;
        }
        e.pointerId = it->second;
        // SDL gives finger positions as fractions of the window from the top left. On a 1080x1920
        // drawable, (0.5, 0.25) becomes (540, 1440).
        e.position = glm::vec2(ev.tfinger.x * drawable.x, (1.0f - ev.tfinger.y) * drawable.y);
        e.time = now;
        if (e.phase == PointerEvent::Phase::Up) {
          impl_->fingers.erase(it);
          // Ids restart only when no finger is left. If finger 1 lifts while 2 stays, the next one
          // gets 3, so an id in use is never given out again.
          if (impl_->fingers.empty()) impl_->nextFinger = 1;
        }
        send(e);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        KeyEvent k;
        k.key = ev.key.keysym.sym;
        k.down = ev.type == SDL_KEYDOWN;
        // Auto-repeats are passed on with this flag set, so the sink must tell them from a first
        // press.
        k.repeat = ev.key.repeat != 0;
        if (InputEventSink* sink = GetInputEventSink()) sink->OnKey(k);
        break;
      }
      case SDL_TEXTINPUT:
        if (InputEventSink* sink = GetInputEventSink()) sink->OnText(ev.text.text);
        break;
      default: break;
    }
  }
}

void DefineWindowOptions() {
  LaunchOptions::Get().Define("--screenshot", "OUT.png", "write the frame the game chooses to a PNG file");
}

bool StartVideo(const RuntimeConfig& config, std::string* error) {
  RenderSystem& render = RenderSystem::Get();
  // The hooks are added once per process, as a second StartVideo would otherwise pump and close
  // twice. They look up the current window on each run, so they do nothing when none is open.
  if (!hooksInstalled) {
    hooksInstalled = true;
    FrameHooks::Get().AddFrameBegin([] {
      if (Window* w = Window::Current()) w->PumpEvents();
    });
    render.InstallRenderHook();
    FrameHooks::Get().AddQuit([] { Window::Close(); });
  }
  if (config.headless) {
    render.SetBackend(nullptr);
    return true;
  }
  return Window::Open(WindowConfig{}, error) != nullptr;
}

}  // namespace eng
