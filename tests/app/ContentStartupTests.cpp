// The game binary prepares the main content pack at start-up: the first run
// unpacks it into a fresh store, the second finds it current and writes nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include "tests/GameRun.h"

namespace {
namespace fs = std::filesystem;

using game_run::GameRun;

// Runs the game twice on one data folder and compares the content files on disk after both runs.
// RunGame gives the same arguments to both, so the state left in the folder is the only difference
// between them. The log shows whether unpacking took place, and ContentFiles shows whether files
// were replaced.
GameRun RunGame(const fs::path& dataDir, const fs::path& log) {
  return game_run::RunGameLogged("--headless --debug --frames 300 --fake-clock --data-dir '" + dataDir.string() + "'",
                                 log);
}

// Maps a path relative to the store to its inode number. A file replaced by a new one gets another
// number even if its bytes are the same, which comparing contents would miss.
std::map<std::string, ino_t> ContentFiles(const fs::path& store) {
  std::map<std::string, ino_t> files;
  for (const auto& e : fs::recursive_directory_iterator(store)) {
    // Matching the beginning of the name also leaves out companion files of the settings database,
    // which may change in a run that unpacks nothing.
    if (!e.is_regular_file() || e.path().filename().string().rfind("settings.db", 0) == 0) continue;
    // The outside services' stand-ins keep their records there; they are no content.
    if (fs::relative(e.path(), store).begin()->string() == "services") continue;
    struct stat st {};
    ::stat(e.path().c_str(), &st);
    files[fs::relative(e.path(), store).string()] = st.st_ino;
  }
  return files;
}

TEST(ContentStartup, UnpacksTheMainPackOnceAndThenLeavesItAlone) {
  fs::path binary = fs::path(PIXOLET_BINARY_DIR) / "app" / "pixolet";
  fs::path builtIn = fs::path(PIXOLET_BINARY_DIR) / "app" / "content" / "assetList.txt";
  if (!fs::exists(binary) || !fs::exists(builtIn)) GTEST_SKIP() << "build the pixolet and pixolet_content_docs targets first";
  fs::path root = fs::temp_directory_path() / ("pixolet_startup_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  fs::path data = root / "data";

  GameRun first = RunGame(data, root / "first.log");
  EXPECT_EQ(first.code, 0) << first.output;
  EXPECT_NE(first.output.find("UPDATE_COMPLETE mainshell"), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("Unpack:"), std::string::npos) << first.output;
  EXPECT_TRUE(fs::exists(data / "assetVersion.txt"));
  EXPECT_TRUE(fs::exists(data / "assetList.txt"));
  EXPECT_TRUE(fs::exists(data / "mainshell" / "manifest.bundle"));
  auto before = ContentFiles(data);
  // Guards the later comparison: an almost empty map would match too easily. The three files
  // checked above must be joined by at least one more.
  EXPECT_GT(before.size(), 3u);

  GameRun second = RunGame(data, root / "second.log");
  EXPECT_EQ(second.code, 0) << second.output;
  EXPECT_NE(second.output.find("UPDATE_COMPLETE mainshell"), std::string::npos) << second.output;
  EXPECT_EQ(second.output.find("Unpack:"), std::string::npos) << second.output;
  // Equal maps mean that no file was added, removed or replaced between the two runs.
  EXPECT_EQ(ContentFiles(data), before);
  fs::remove_all(root);
}

}  // namespace
