// The game binary refuses what it cannot use on its command line with a clear
// message and its exit code: malformed numbers and dates (2), a data folder that
// cannot hold the player's data (3), a picture file it cannot read whole (2), and
// a requested trace it could not write (non-zero).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/PngCodec.h"

namespace {
namespace fs = std::filesystem;

// Runs the game through the shell with one set of arguments and checks the exit code together with
// the exact reason printed on standard error. Run builds the command, sends the two output streams
// to files in the test's own folder and returns them in a Ran. Tests prepare awkward inputs in
// that folder first, such as a pipe, a huge file or a tiny picture. The two files are overwritten
// by the next Run, so a result has to be taken from the returned Ran. Several tests end with a
// valid call, which shows that the refusal is not general.
struct Ran {
  int code = -1;
  std::string out, err;
};

// The folder's name holds the process id and the test's name, so parallel tests do not share
// output files or player data.
class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("pixolet_cli_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // A file that cannot be opened reads as an empty string, so a missing output shows up as a
  // failed text search in the test.
  static std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // args are passed through the shell as written; --data-dir is added unless given.
  Ran Run(const std::string& args, const std::string& window = "--headless") {
    const fs::path out = dir / "out.txt", err = dir / "err.txt";
    // window is either the word --headless or a setting of an environment variable placed before
    // the command. With "SDL_VIDEODRIVER=offscreen" the shell sees SDL_VIDEODRIVER=offscreen
    // '.../app/pixolet' --fake-clock and no --headless.
    std::string command = (window == "--headless" ? std::string() : window + " ") + "'" +
                          std::string(PIXOLET_BINARY_DIR) + "/app/pixolet' --fake-clock " +
                          (window == "--headless" ? "--headless " : "");
    // Two data folders on one command line would blur the test of unusable folders, so the default
    // is left out as soon as args names one.
    if (args.find("--data-dir") == std::string::npos) command += "--data-dir '" + (dir / "data").string() + "' ";
    command += args + " >'" + out.string() + "' 2>'" + err.string() + "'";
    Ran r;
    const int status = std::system(command.c_str());
    // system returns a wait status, not the exit code itself. An end by signal becomes -1, which
    // no test expects as a code.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadAll(out);
    r.err = ReadAll(err);
    return r;
  }

  // Writes the smallest picture these tests need, so that --autoplay has little to play through.
  fs::path TinyPicture() {
    eng::RgbaImage image;
    image.width = image.height = 3;
    image.rgba.assign(3 * 3 * 4, 255);
    // A pixel takes 4 bytes, so steps of 8 change the red value of every second pixel. Of the 9
    // pixels, numbers 0, 2, 4, 6 and 8 get red 20 and the other four stay white.
    for (size_t i = 0; i < image.rgba.size(); i += 8) image.rgba[i] = 20;  // two colours
    std::vector<uint8_t> png;
    EXPECT_TRUE(eng::PngCodec::Encode(image, png));
    const fs::path p = dir / "tiny.png";
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // game opens it.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    return p;
  }

  fs::path dir;
};

// The cases sit just outside the accepted ranges or bend the format: 2147483648 is one above the
// largest 32-bit signed number, a leading space or plus sign is no digit, 20260230 names no real
// day, and 2027 is no leap year.
TEST_F(CommandLine, MalformedNumbersAndDatesExitTwoSayingWhy) {
  struct Case {
    std::string args, message;
  } cases[] = {
      {"--frames 2147483648", "--frames needs a whole number of frames from 0 to 2147483647, not '2147483648'"},
      {"--frames 99999999999999999999", "not '99999999999999999999'"},
      {"--frames ' 5'", "not ' 5'"},
      {"--frames +5", "not '+5'"},
      {"--fake-date 20260230", "--fake-date needs a real day as YYYYMMDD, from 19700101 to 20991231, not '20260230'"},
      {"--fake-date 20270229", "not '20270229'"},
      {"--fake-date 99991231", "not '99991231'"},
      {"--ad-fill 1.5", "--ad-fill needs a number from 0 to 1, not '1.5'"},
      {"--ad-load-seconds -1", "--ad-load-seconds needs a number from 0 to 3600, not '-1'"},
      {"--ad-show-seconds 5s", "not '5s'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const Ran r = Run(c.args);
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // 2024 is a leap year, so 29 February passes. This shows that the date check knows leap years
  // and does not simply refuse that day.
  const Ran fine = Run("--frames 3 --fake-date 20240229");
  EXPECT_EQ(fine.code, 0) << fine.err;
}

// Headless, the advert SDK stand-in is initialised, both adverts start loading
// and every call lands in services/ads.jsonl.
TEST_F(CommandLine, TheAdvertStandInRecordsItsCalls) {
  const Ran r = Run("--frames 30 --ad-load-seconds 0.1");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string calls = ReadAll(dir / "data" / "services" / "ads.jsonl");
  // The raw strings need the delimiter j because the text "(not set)" contains a bracket followed
  // by a quote, which would end a plain raw string early.
  for (const char* line : {R"j({"call":"setSdkKey","args":["(not set)"]})j", R"j({"call":"initializeSdk","args":[]})j",
                           R"j({"call":"load","args":["interstitial","local_interstitial"]})j",
                           R"j({"call":"load","args":["rewarded","local_rewarded"]})j"}) {
    EXPECT_NE(calls.find(line), std::string::npos) << line << "\n" << calls;
  }
}

TEST_F(CommandLine, AnUnusableDataFolderExitsThreeSayingWhy) {
  const fs::path file = dir / "plain-file";
  std::ofstream(file) << "x";
  struct Case {
    // The value goes to the shell as written, so it carries its own quotes: two single quotes pass
    // an empty argument, and the path of the plain file is quoted in the table.
    std::string dir, message;
  } cases[] = {
      {"''", "--data-dir '': an empty name is no folder"},
      {"/proc", "--data-dir /proc: refusing a system folder"},
      {"/", "--data-dir /: refusing a system folder"},
      {"/dev/null", "--data-dir /dev/null: not a folder"},
      {"'" + file.string() + "'", "--data-dir " + file.string() + ": not a folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dir);
    const Ran r = Run("--frames 1 --data-dir " + c.dir);
    EXPECT_EQ(r.code, 3) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // A refusal must come before the store is opened. Otherwise the "/" case could have left a
  // settings file in the root folder.
  EXPECT_FALSE(fs::exists("/settings.db"));
}

TEST_F(CommandLine, APictureFileThatCannotBeReadWholeIsRefused) {
  const fs::path folder = dir / "folder.png";
  fs::create_directories(folder);
  const fs::path fifo = dir / "pipe.svg";
  // Opening a pipe that has no writer would block for good, so this case passes only if the game
  // looks at the kind of file before reading it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path sparse = dir / "huge.png";
  std::ofstream(sparse) << "x";
  // Enlarging the one-byte file sets its length without writing the data. 3 shifted left by 30
  // bits is 3221225472 bytes, which is the 3072 MiB in the expected message.
  fs::resize_file(sparse, 3ull << 30);
  struct Case {
    fs::path path;
    std::string reason;
  } cases[] = {
      {folder, "is a folder, not a file"},
      {fifo, "is not a regular file"},
      {sparse, "is 3072 MiB, over the limit of 64 MiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    const Ran r = Run("--play '" + c.path.string() + "'");
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.err.find("--play " + c.path.string() + " refused: " + c.path.string() + " " + c.reason),
              std::string::npos)
        << r.err;
  }
}

TEST_F(CommandLine, ABusTraceThatCannotBeWrittenExitsNonZeroSayingWhy) {
  const fs::path picture = TinyPicture();
  // /dev/full can be opened but fails on writing with "No space left on device", so this covers an
  // error that appears only once the trace is written. A folder, tested next, already fails on
  // opening.
  const Ran full = Run("--play '" + picture.string() + "' --autoplay --bus-trace /dev/full");
  EXPECT_NE(full.code, 0) << full.out << full.err;
  EXPECT_NE(full.err.find("cannot write the bus trace /dev/full: No space left on device"), std::string::npos)
      << full.err;
  const Ran folder = Run("--play '" + picture.string() + "' --autoplay --bus-trace '" + dir.string() + "'");
  EXPECT_EQ(folder.code, 2) << folder.err;
  EXPECT_NE(folder.err.find("cannot write the bus trace " + dir.string() + ": Is a directory"), std::string::npos)
      << folder.err;
  const fs::path trace = dir / "trace.jsonl";
  const Ran fine = Run("--play '" + picture.string() + "' --autoplay --bus-trace '" + trace.string() + "'");
  EXPECT_EQ(fine.code, 0) << fine.out << fine.err;
  // The trace must hold the message of the finished play, so a file that was merely created is not
  // enough.
  EXPECT_NE(ReadAll(trace).find("\"name\":\"PlayOver\""), std::string::npos);
}

TEST_F(CommandLine, APlayScreenshotThatCannotBeWrittenExitsNonZeroSayingWhy) {
  const fs::path picture = TinyPicture();
  const Ran r = Run("--play '" + picture.string() + "' --autoplay --screenshot /dev/full", "SDL_VIDEODRIVER=offscreen");
  // A machine that cannot open a window says nothing about the screenshot, so that failure skips
  // the test. Other failures go on to the checks below.
  if (r.code != 0 && r.err.find("no window") != std::string::npos) GTEST_SKIP() << "no OpenGL context: " << r.err;
  EXPECT_EQ(r.code, 5) << r.out << r.err;
  EXPECT_NE(r.err.find("the screenshot /dev/full could not be written: cannot write /dev/full: No space left on device"),
            std::string::npos)
      << r.err;
}

}  // namespace
