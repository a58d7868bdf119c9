// The game binary run as a child from the tests that drive it by its command
// line: its exit code and what it printed, headless or in a window.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace game_run {

inline std::string GameBinary() { return std::string(PIXOLET_BINARY_DIR) + "/app/pixolet"; }

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

struct GameRun {
  int code = -1;
  std::string output;
};

// `pixolet ARGUMENTS > LOG 2>&1`; the arguments are the test's own, already quoted.
inline GameRun RunGameLogged(const std::string& arguments, const std::filesystem::path& log) {
  const std::string command = "'" + GameBinary() + "' " + arguments + " > '" + log.string() + "' 2>&1";
  GameRun run;
  run.code = ExitCode(std::system(command.c_str()));
  run.output = ReadFile(log);
  return run;
}

struct GameOutput {
  int code = -1;
  std::string out, err;
};

// `PREFIX pixolet ARGUMENTS` (the prefix sets the environment or wraps the
// run), its standard output and error kept apart in files under dir.
inline GameOutput RunGame(const std::string& prefix, const std::string& arguments, const std::filesystem::path& dir) {
  const std::filesystem::path out = dir / "stdout.txt", err = dir / "stderr.txt";
  const std::string command = prefix + " '" + GameBinary() + "' " + arguments + " >'" + out.string() + "' 2>'" +
                              err.string() + "'";
  GameOutput run;
  run.code = ExitCode(std::system(command.c_str()));
  run.out = ReadFile(out);
  run.err = ReadFile(err);
  return run;
}

struct WindowedRun : GameOutput {
  bool noWindow = false;  // neither way could open a window with OpenGL here
  std::string tried;      // what each way printed, for the skip's reason
};

// In a window: SDL's off-screen driver, else a virtual X server where there is one.
inline WindowedRun RunGameWindowed(const std::string& arguments, const std::filesystem::path& dir) {
  WindowedRun run;
  static_cast<GameOutput&>(run) = RunGame("SDL_VIDEODRIVER=offscreen", arguments, dir);
  run.tried = "offscreen: " + run.err;
  if (run.code != 0 && std::system("command -v xvfb-run >/dev/null 2>&1") == 0) {
    static_cast<GameOutput&>(run) = RunGame("xvfb-run -a", arguments, dir);
    run.tried += "; xvfb-run: " + run.err;
  }
  run.noWindow = run.code != 0 && (run.err + run.out).find("no window") != std::string::npos;
  return run;
}

}  // namespace game_run
