#pragma once
// The debug tools of a run: in debug mode the debug-options panel (windowed,
// F1 or --debug-panel), the tester options in it, the frame-rate and CPU
// overlay. The back-end client's hidden panel is the SDK set-up's.
namespace eng {
struct RuntimeConfig;
}

namespace DebugStartup {

void DefineOptions();
// --debug, or the SDK set-up asset's debug mode.
bool InDebugMode(const eng::RuntimeConfig& config);
// After the frame systems are installed.
void Begin(const eng::RuntimeConfig& config);

}  // namespace DebugStartup
