#pragma once
// The one start-up shell: reads the command line, starts the engine, installs
// its subsystems into the frame loop, registers every service once and runs the
// start-up steps in their launch order. main() only calls Run.
class StartupShell {
 public:
  // Runs the game until it quits; returns the process exit code.
  static int Run(int argc, char** argv);

  // The engine subsystems that join the frame loop after the window's hook, in
  // their order: touches and gestures, interface events, physics; and the
  // interface's layout and draw passes.
  static void InstallFrameSystems();

  // Registers the application's implementations of the lower layers' ports.
  // Each is registered once; later calls do nothing.
  static void RegisterServices();
};
