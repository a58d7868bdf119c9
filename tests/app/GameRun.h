// The game binary run as a child from the tests that drive it by its command
// line: its exit code, and its standard output and error as written to a log.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace game_run {

struct GameRun {
  int code = -1;
  std::string output;
};

inline std::string GameBinary() { return std::string(PIXOLET_BINARY_DIR) + "/app/pixolet"; }

// `pixolet ARGUMENTS > LOG 2>&1`; the arguments are the test's own, already quoted.
inline GameRun RunGameLogged(const std::string& arguments, const std::filesystem::path& log) {
  const std::string command = "'" + GameBinary() + "' " + arguments + " > '" + log.string() + "' 2>&1";
  GameRun run;
  const int status = std::system(command.c_str());
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  run.output = text.str();
  return run;
}

}  // namespace game_run
