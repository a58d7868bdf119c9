/*
 * Checks how command-line text becomes a RuntimeConfig, which folders are accepted for data, and
 * how output files are written. Most cases are refusals, and they check the reason given as well
 * as the result. Option values pass through the shared LaunchOptions object before
 * ConfigFromOptions turns them into a config. Each test works in its own temporary folder, which
 * is removed afterwards along with the parsed options.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/DataFolder.h"
#include "engine/app/LaunchOptions.h"
#include "engine/app/Runtime.h"
#include "engine/base/OutputFile.h"

namespace {

namespace fs = std::filesystem;

class KernelOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // TearDown clears the shared options object, so the definitions are made anew before each test
    // parses anything.
    eng::DefineEngineOptions();
    // The process id and the test name keep test runs going on at the same time out of each
    // other's folders.
    dir = fs::temp_directory_path() / ("pixolet-options-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    eng::LaunchOptions::Get().Clear();
    fs::remove_all(dir);
  }

  // Parses one option and its value the way the game's command line would.
  bool Config(const std::string& name, const std::string& value, eng::RuntimeConfig& config, std::string& error) {
    // The array borrows the characters of name and value, which outlive both calls below. The
    // first entry stands for the program name.
    const char* argv[] = {"pixolet", name.c_str(), value.c_str()};
    // Either stage may refuse the value; error then holds the message of the stage that did.
    if (!eng::LaunchOptions::Get().Parse(3, argv, error)) return false;
    return eng::ConfigFromOptions(dir.string(), config, error);
  }

  fs::path dir;
};

TEST_F(KernelOptionsTest, NumbersAndDatesAreReadStrictly) {
  // 2147483647 is the largest 32-bit int, so one more is refused. 2024 is a leap year, 2027 is
  // not, and 2100 is not because it divides by 100 but not by 400. "+2026011" has the eight
  // characters of a date, so checking the length alone would let it through. 99991231 is a real
  // calendar day and is still refused.
  struct Case {
    std::string name, value;
    bool accepted;
  } cases[] = {
      {"--frames", "0", true},
      {"--frames", "2147483647", true},
      {"--frames", "2147483648", false},
      {"--frames", "99999999999999999999", false},
      {"--frames", " 5", false},
      {"--frames", "5 ", false},
      {"--frames", "+5", false},
      {"--frames", "-1", false},
      {"--frames", "0x10", false},
      {"--frames", "", false},
      {"--fake-date", "20240229", true},
      {"--fake-date", "19700101", true},
      {"--fake-date", "20991231", true},
      {"--fake-date", "20260230", false},
      {"--fake-date", "20270229", false},
      {"--fake-date", "21000229", false},
      {"--fake-date", "99991231", false},
      {"--fake-date", "19691231", false},
      {"--fake-date", "2026-1-1", false},
      {"--fake-date", "+2026011", false},
      {"--fake-date", "20261301", false},
      {"--fake-date", "20260100", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " '" + c.value + "'");
    eng::RuntimeConfig config;
    std::string error;
    EXPECT_EQ(Config(c.name, c.value, config, error), c.accepted) << error;
    if (!c.accepted) {
      // The message has to name the option at fault, not just report a bad value.
      EXPECT_NE(error.find(c.name + " needs"), std::string::npos) << error;
    }
  }
  eng::RuntimeConfig config;
  std::string error;
  ASSERT_TRUE(Config("--fake-date", "20240229", config, error));
  EXPECT_EQ(config.fakeYear, 2024);
  EXPECT_EQ(config.fakeMonth, 2);
  EXPECT_EQ(config.fakeDay, 29);
  ASSERT_TRUE(Config("--frames", "2147483647", config, error));
  EXPECT_EQ(config.frames, 2147483647);
}

TEST_F(KernelOptionsTest, AnUnusableDataFolderIsRefusedWithItsReason) {
  const std::string file = (dir / "a-file").string();
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // used as a path.
  std::ofstream(file) << "x";
  // "/usr/" shows that a trailing slash does not hide a system folder. The last case goes through
  // a regular file, so its reason is the system's own error text.
  struct Case {
    std::string dir, reason;
  } cases[] = {
      {"", "an empty name is no folder"},
      {"/", "refusing a system folder"},
      {"/proc", "refusing a system folder"},
      {"/usr/", "refusing a system folder"},
      {"/tmp", "refusing a system folder"},
      {"/dev/null", "not a folder"},
      {file, "not a folder"},
      {file + "/inside", "Not a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("'" + c.dir + "'");
    std::string error;
    EXPECT_FALSE(eng::PrepareDataFolder(c.dir, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  // A folder of another user (only root can make one here).
  const fs::path other = dir / "theirs";
  fs::create_directories(other);
  // Where the owner cannot be changed, this part is passed over and does not fail the test.
  if (::chown(other.c_str(), 65534, 65534) == 0) {
    std::string error;
    EXPECT_FALSE(eng::PrepareDataFolder(other.string(), error));
    EXPECT_NE(error.find("belongs to another user"), std::string::npos) << error;
  }
}

TEST_F(KernelOptionsTest, AMissingDataFolderIsCreatedAndAnOwnOneAccepted) {
  // Neither "new" nor "pixolet" exists yet, so the parent has to be created too.
  const fs::path fresh = dir / "new" / "pixolet";
  std::string error;
  ASSERT_TRUE(eng::PrepareDataFolder(fresh.string(), error)) << error;
  EXPECT_TRUE(fs::is_directory(fresh));
  EXPECT_TRUE(fs::is_empty(fresh)) << "the write check leaves nothing behind";
  EXPECT_TRUE(eng::PrepareDataFolder(fresh.string(), error)) << error;
}

TEST_F(KernelOptionsTest, AnOutputFileReportsAFailedWriteAndNeverReplacesADevice) {
  const std::string bytes(100000, 'p');
  std::string error;
  // On Linux this device can be opened, but writes to it fail as if the disk were full, which
  // gives a write error without filling one.
  EXPECT_FALSE(eng::WriteOutputFile("/dev/full", bytes.data(), bytes.size(), &error));
  EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
  struct stat st {};
  // Renaming a finished temporary file over the path would put a regular file where the device
  // was.
  ASSERT_EQ(::stat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device is still a device";
  EXPECT_FALSE(fs::exists("/dev/full.part"));

  EXPECT_FALSE(eng::WriteOutputFile(dir.string(), bytes.data(), bytes.size(), &error));
  EXPECT_NE(error.find("it is a folder"), std::string::npos) << error;
  // A missing parent is an error here, whereas PrepareDataFolder creates it.
  EXPECT_FALSE(eng::WriteOutputFile((dir / "missing" / "x.png").string(), bytes.data(), bytes.size(), &error));
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;

  const fs::path shot = dir / "shot.png";
  std::ofstream(shot) << "old";
  ASSERT_TRUE(eng::WriteOutputFile(shot.string(), bytes.data(), bytes.size(), &error)) << error;
  // The old three bytes are gone: appending would give 100003 instead of 100000.
  EXPECT_EQ(fs::file_size(shot), bytes.size());
  EXPECT_FALSE(fs::exists(shot.string() + ".part"));
}

}  // namespace
