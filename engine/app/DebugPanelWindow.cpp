/*
 * Filters SDL events ahead of the game and draws an ImGui window as an extra pass after the
 * cameras. Install sets the event tap, starts ImGui and then adds RunPass; the imgui flag in the
 * shared PanelState tells both callbacks whether ImGui is running. Each open frame stores the
 * window's rectangle in drawable pixels, and the tap tests later presses against it. Edits go
 * straight to the option containers, so no option value is kept here.
 */
#include "engine/app/DebugPanelWindow.h"

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "engine/app/LaunchOptions.h"
#include "engine/app/Runtime.h"
#include "engine/app/Window.h"
#include "engine/base/FrameHooks.h"
#include "engine/base/Log.h"
#include "engine/base/OutputFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/DebugOptionsPanel.h"
#include "engine/ui/UiLayoutDump.h"

namespace eng {
namespace {

constexpr const char* kPanelOption = "--debug-panel";

Logger& Log() {
  static Logger log = GetLogger("DebugPanelWindow");
  return log;
}

struct PanelState {
  // True from a successful OpenImGui until CloseImGui; code that touches ImGui checks it first.
  bool imgui = false;
  glm::vec4 rect{0.0f};          // last frame's window rect, top-left origin
  std::set<SDL_FingerID> fingers;  // touches that went down on the panel
  bool mouseOnPanel = false;       // a mouse button went down on the panel and is held
  // Output paths for the last frame; an empty one means that output was not asked for.
  std::string screenshot, layoutDump;
  int64_t lastFrame = -1;
};

PanelState& State() {
  static PanelState state;
  return state;
}

bool Inside(const glm::vec4& r, float x, float y) {
  // The rect is x, y, width, height. Right and bottom edges are outside: with x 10 and width 330,
  // 339 is inside and 340 is not. A zero width contains nothing, which is how a closed panel
  // matches no point.
  return r.z > 0.0f && x >= r.x && y >= r.y && x < r.x + r.z && y < r.y + r.w;
}

// A point in window units (0..1 of the window when normalised) on the panel's
// rect, which is in drawable pixels.
bool OnPanel(float x, float y, bool normalised) {
  Window* w = Window::Current();
  if (!w) return false;
  int ww = 1, wh = 1;
  SDL_GetWindowSize(w->SdlWindow(), &ww, &wh);
  const glm::ivec2 drawable = w->DrawableSize();
  // Mouse positions come in window units and touches as fractions, so each needs its own factor.
  // With a window 800 wide and a drawable 1600 wide, mouse x 100 becomes 200, while touch x 0.25
  // becomes 400. The max keeps a zero window size from dividing by zero.
  const float sx = normalised ? drawable.x : static_cast<float>(drawable.x) / std::max(ww, 1);
  const float sy = normalised ? drawable.y : static_cast<float>(drawable.y) / std::max(wh, 1);
  return Inside(State().rect, x * sx, y * sy);
}

// A press on the panel's window stays with the panel until it is let go, even
// on a frame where ImGui has not yet seen the pointer over it.
bool TakeMouse(const SDL_Event& ev, bool imguiWants) {
  PanelState& s = State();
  switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN:
      s.mouseOnPanel = OnPanel(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y), false);
      return imguiWants || s.mouseOnPanel;
    case SDL_MOUSEBUTTONUP: {
      // Read before the reset, so the release that ends a press on the panel is withheld from the
      // game as well, even if the pointer has since left the rect.
      const bool held = s.mouseOnPanel;
      s.mouseOnPanel = false;
      return imguiWants || held;
    }
    case SDL_MOUSEMOTION: return imguiWants || s.mouseOnPanel;
    default: return imguiWants;
  }
}

// What the game must not see while the panel is open.
bool TakeEvent(const SDL_Event& ev) {
  DebugOptionsPanel& panel = DebugOptionsPanel::Get();
  // F1 is handled before the imgui check, so it toggles the panel's state even when ImGui is not
  // running. Key repeats are swallowed without toggling, otherwise holding the key would flicker
  // the panel.
  if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_F1) {
    if (!ev.key.repeat) panel.Toggle();
    return true;
  }
  if (ev.type == SDL_KEYUP && ev.key.keysym.sym == SDLK_F1) return true;
  PanelState& s = State();
  if (!s.imgui) return false;
  // ImGui gets the event even while the panel is closed, so its picture of buttons, keys and
  // pointer is current when the panel opens.
  ImGui_ImplSDL2_ProcessEvent(&ev);
  if (!panel.IsOpen()) return false;
  const ImGuiIO& io = ImGui::GetIO();
  switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_MOUSEMOTION: return TakeMouse(ev, io.WantCaptureMouse);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING: return io.WantCaptureKeyboard;
    case SDL_FINGERDOWN:
      // Touches are judged by where they went down, not by ImGui's wishes. The finger id is
      // remembered, so a drag that leaves the panel still belongs to it, and one that began in the
      // game stays with the game.
      if (!OnPanel(ev.tfinger.x, ev.tfinger.y, true)) return false;
      s.fingers.insert(ev.tfinger.fingerId);
      return true;
    case SDL_FINGERMOTION: return s.fingers.count(ev.tfinger.fingerId) > 0;
    // erase returns how many ids it removed, so this one call both answers the question and
    // forgets the finger.
    case SDL_FINGERUP: return s.fingers.erase(ev.tfinger.fingerId) > 0;
    default: return false;
  }
}

// Each widget edits a local copy of the shown value and reports true only on a frame where the
// user changed it, so the container is written on edits alone. The cases break rather than return
// because PushID must be paired with PopID.
void DrawEntry(DebugOptionContainer& container, const DebugPanelEntry& e) {
  ImGui::PushID(e.name.c_str());
  switch (e.kind) {
    case DebugPanelEntry::Kind::Switch: {
      // Switches travel as floats: anything but 0 shows as on, and an edit writes exactly 1 or 0.
      bool on = e.shown != 0.0f;
      if (ImGui::Checkbox(e.name.c_str(), &on)) container.Set(e.name, on ? 1.0f : 0.0f);
      break;
    }
    case DebugPanelEntry::Kind::WholeSlider: {
      int v = static_cast<int>(e.shown);
      if (ImGui::SliderInt(e.name.c_str(), &v, static_cast<int>(e.minimum), static_cast<int>(e.maximum))) {
        container.Set(e.name, static_cast<float>(v));
      }
      break;
    }
    case DebugPanelEntry::Kind::DecimalSlider: {
      float v = e.shown;
      if (ImGui::SliderFloat(e.name.c_str(), &v, e.minimum, e.maximum, "%.2f")) container.Set(e.name, v);
      break;
    }
    case DebugPanelEntry::Kind::Action:
      if (ImGui::Button(e.name.c_str())) container.Run(e.name);
      break;
  }
  ImGui::PopID();
}

void DrawPanel() {
  PanelState& s = State();
  // The position and size apply only when ImGui has no remembered ones. As no settings file is
  // used, each run starts from these, and the user's moves last for that run.
  ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(330, 470), ImGuiCond_FirstUseEver);
  bool open = true;
  if (ImGui::Begin("Debug options", &open)) {
    for (const auto& container : DebugOptionsPanel::Get().Containers()) {
      ImGui::TextUnformatted(container->Name().c_str());
      for (const std::string& category : container->Categories()) {
        if (!ImGui::CollapsingHeader(category.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
        for (const auto& e : container->Entries()) {
          if (e.category == category) DrawEntry(*container, e);
        }
      }
    }
  }
  // Position and size refer to the current window, so they are read between Begin and End. The
  // framebuffer scale turns them into pixels: x 10 at scale 2 is stored as 20.
  const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
  const ImVec2 scale = ImGui::GetIO().DisplayFramebufferScale;
  s.rect = glm::vec4(pos.x * scale.x, pos.y * scale.y, size.x * scale.x, size.y * scale.y);
  // ImGui requires End even when Begin returns false for a collapsed window, so it stands outside
  // the if.
  ImGui::End();
  if (!open) DebugOptionsPanel::Get().SetOpen(false);
}

// An ImGui frame is begun and rendered even with the panel closed, only without a window in it.
// The two backend NewFrame calls must come before ImGui::NewFrame, since they supply its display
// size and input.
void RunPass(RenderBackend& backend) {
  PanelState& s = State();
  if (!s.imgui || !Window::Current()) return;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  if (DebugOptionsPanel::Get().IsOpen()) {
    DrawPanel();
  } else {
    s.rect = glm::vec4(0.0f);
  }
  ImGui::Render();
  // Onto the frame the canvases drew, so a screenshot shows the panel too.
  const glm::ivec2 screen = RenderSystem::Get().ScreenSize();
  CameraView view;
  view.name = "Debug panel";
  view.targetSize = screen;
  view.viewport = {0, 0, screen.x, screen.y};
  view.clear = ClearFlags::Nothing;
  backend.BeginCamera(view);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  backend.EndCamera();
}

void CloseImGui() {
  PanelState& s = State();
  if (!s.imgui) return;
  // Cleared first, so a second call returns early and RunPass no longer touches ImGui. The
  // backends then go down in reverse order of their start, before the context they depend on.
  s.imgui = false;
  Window::SetEventTap(nullptr);
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

bool OpenImGui(Window& window) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // nothing written beside the game
  ImGui::StyleColorsDark();
  if (!ImGui_ImplSDL2_InitForOpenGL(window.SdlWindow(), window.GlContext()) ||
      !ImGui_ImplOpenGL3_Init("#version 330 core")) {
    Log()->error("the debug panel cannot draw: ImGui did not start");
    ImGui::DestroyContext();
    return false;
  }
  State().imgui = true;
  Window::AddCloseListener(CloseImGui);
  return true;
}

// With --screenshot and --frames, the last frame (panel included) and the
// rects it drew, the panel's among them.
void WriteLastFrame() {
  // A failed write is reported on stderr and does not stop the other output or the run.
  PanelState& s = State();
  if (!s.layoutDump.empty()) {
    json::Json dump = DumpLayout();
    const glm::vec4 r = s.rect;
    dump["elements"].push_back({{"path", DebugPanelWindow::kDumpName},
                                {"kind", "debug-panel"},
                                {"rect", {r.x, r.y, r.z, r.w}}});
    std::string why;
    const std::string text = dump.dump(1);
    if (!WriteOutputFile(s.layoutDump, text.data(), text.size(), &why)) {
      std::fprintf(stderr, "pixolet: --layout-dump: %s\n", why.c_str());
    }
  }
  if (!s.screenshot.empty()) {
    std::string why;
    if (!RequestScreenshot(s.screenshot, &why)) {
      std::fprintf(stderr, "pixolet: the screenshot %s could not be written: %s\n", s.screenshot.c_str(), why.c_str());
    }
  }
}

}  // namespace

void DebugPanelWindow::DefineOptions() {
  LaunchOptions::Get().Define(kPanelOption, "", "with --debug: open the debug-options panel at once (F1 toggles it)");
}

bool DebugPanelWindow::Install(const RuntimeConfig& config, bool debugMode) {
  DebugOptionsPanel& panel = DebugOptionsPanel::Get();
  panel.SetEnabled(debugMode);
  if (!debugMode) return false;
  const LaunchOptions& o = LaunchOptions::Get();
  panel.SetOpen(o.Has(kPanelOption));
  Window* window = Window::Current();
  // True means a debug run, not a visible panel: without a window the panel is enabled but nothing
  // is hooked. The same answer is given below when ImGui fails to start, where F1 still works
  // through the tap.
  if (config.headless || !window) return true;
  Window::SetEventTap(TakeEvent);
  if (!OpenImGui(*window)) return true;
  RenderSystem::Get().AddFramePass(RenderSystem::FramePoint::AfterCameras, RunPass);
  if (o.Has(kPanelOption) && config.frames > 0) {
    PanelState& s = State();
    s.screenshot = o.ValueOr("--screenshot", "");
    s.layoutDump = o.ValueOr("--layout-dump", "");
    s.lastFrame = config.frames;
    if (!s.screenshot.empty() || !s.layoutDump.empty()) {
      FrameHooks::Get().AddRender([] {
        // Checked on every render hook call; with --frames 120 the files are written when the
        // drawn count equals 120.
        if (static_cast<int64_t>(RenderSystem::Get().FramesDrawn()) == State().lastFrame) WriteLastFrame();
      });
    }
  }
  return true;
}

glm::vec4 DebugPanelWindow::LastRect() { return State().rect; }

}  // namespace eng
