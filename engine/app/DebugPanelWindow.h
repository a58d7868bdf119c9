#pragma once
// Draws the debug-options panel with Dear ImGui over everything else (after
// the canvases and the overlay), a section per category: switches as boxes,
// numbers as sliders in range, actions as buttons. F1 opens and closes it.
// Pointer, touch and key events the panel wants never reach the game. Windowed
// debug runs only: headless runs and release runs install nothing.
#include <string>

#include <glm/glm.hpp>

namespace eng {

struct RuntimeConfig;

class DebugPanelWindow {
 public:
  // The panel's name in a layout dump.
  static constexpr const char* kDumpName = "DebugOptionsPanel";

  // --debug-panel (a developer option).
  static void DefineOptions();
  // Enables the panel in debug runs (open at once with --debug-panel) and, with
  // a window, hooks ImGui to it. False, doing nothing, outside debug runs.
  static bool Install(const RuntimeConfig& config, bool debugMode);

  // The panel's screen rect of the last frame (x, y from the top left, width,
  // height in pixels); zero while closed.
  static glm::vec4 LastRect();
};

}  // namespace eng
