// The game binary's developer scenes: every test scene runs headless to its
// last frame and ends well, an unknown one is refused with the names; the
// picture-check tool connects at once to a picture server on 127.0.0.1 and
// brings its pictures into the data folder; bad server options are refused.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/util/Digest.h"
#include "engine/assets/PngCodec.h"
#include "tools/testsupport/LoopbackCdn.h"
#include "tests/GameRun.h"

namespace {

namespace fs = std::filesystem;

using game_run::GameRun;

// Each test works in its own temporary directory, named after the test and the process id, so runs
// side by side do not share saved data or logs.
class DevScenes : public ::testing::Test {
 protected:
  void SetUp() override {
    binary_ = game_run::GameBinary();
    // A skip leaves SetUp here, before dir_ is set; TearDown still runs and then has no directory
    // to remove.
    if (!fs::exists(binary_)) GTEST_SKIP() << "build the pixolet target first (" << binary_ << ")";
    dir_ = fs::temp_directory_path() /
           ("pixolet_devscenes_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
            "_" + std::to_string(::getpid()));
    // Process ids come round again, so a directory left by a killed run could carry the same name;
    // its saved data must not leak into this run.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The line goes through a shell: the data path is quoted here, while args is passed as written,
  // so the caller quotes its own special characters. The log lies beside the data folder and is
  // rewritten by each call, so a result holds the output of its own run.
  GameRun Run(const std::string& args) {
    return game_run::RunGameLogged("--data-dir '" + (dir_ / "data").string() + "' " + args, dir_ / "run.log");
  }

  fs::path binary_, dir_;
};

TEST_F(DevScenes, EveryTestSceneRunsHeadlessToItsEnd) {
  struct Case {
    const char* scene;
    const char* logged;  // what shows the scene did its work
  };
  // All the scenes run one after another on the same data folder, so each also has to cope with
  // what the earlier ones saved.
  for (const Case& c : {
           Case{"CollinderTest", "opening the test scene CollinderTest"},
           Case{"CommandBufferTest", "1023 colours"},
           Case{"ZovEventTest", "opening the test scene ZovEventTest"},
           Case{"ZovNetwork.Demo", "client iOS_Tamberly"},
           Case{"InitDemo", "InitDemo: "},
           Case{"GLTest", "opening the test scene GLTest"},
           Case{"LoadExamples", "opening the test scene CollinderTest"},  // its first button, pressed headless
           Case{"ProtobufSerializerCheck", "read back whole"},
           Case{"VibrateTest", "opening the test scene VibrateTest"},
           Case{"XMLTest", "3 rects placed"},
       }) {
    const GameRun run = Run(std::string("--headless --debug --fake-clock --frames 40 --test-scene ") + c.scene);
    EXPECT_EQ(run.code, 0) << c.scene << "\n" << run.output;
    // The exit code alone would also be 0 for a run that never opened the scene, so a phrase from
    // the log is required too.
    EXPECT_NE(run.output.find(c.logged), std::string::npos) << c.scene << "\n" << run.output;
  }
}

TEST_F(DevScenes, UnknownScenesAndBadServerOptionsAreRefusedBeforeTheRun) {
  struct Case {
    const char* args;
    const char* said;
  };
  // Each row breaks one rule: a name that does not exist, a host with a path, a port of 0, a port
  // with a letter after its digits, and two modes asked for at once.
  for (const Case& c : {
           Case{"--test-scene Nowhere", "CollinderTest, CommandBufferTest"},
           Case{"--picture-check --picture-server 'evil.example/x?'", "--picture-server needs"},
           Case{"--picture-check --picture-port 0", "--picture-port needs"},
           Case{"--picture-check --picture-port 8080x", "--picture-port needs"},
           Case{"--picture-check --test-scene XMLTest", "give one"},
       }) {
    const GameRun run = Run(std::string("--headless --fake-clock --frames 5 ") + c.args);
    // Code 2 is the refusal itself; a child ended by a signal gives -1 in RunGameLogged and so
    // cannot pass for one.
    EXPECT_EQ(run.code, 2) << c.args << "\n" << run.output;
    EXPECT_NE(run.output.find(c.said), std::string::npos) << c.args << "\n" << run.output;
  }
  const GameRun help = Run("--help");
  for (const char* option : {"--picture-check", "--picture-server HOST", "--picture-port PORT", "--picture-connect",
                             "--test-scene NAME", "--debug-panel"}) {
    EXPECT_NE(help.output.find(option), std::string::npos) << option;
  }
}

TEST_F(DevScenes, ThePictureCheckConnectsAtOnceAndKeepsThePictures) {
  // The server's folder is a sibling of the data folder, so a picture found under data at the end
  // must have been fetched.
  const fs::path served = dir_ / "server";
  fs::create_directories(served / "Picture");
  std::string list = "[";
  for (const char* name : {"heart", "star"}) {
    // 10 x 10 pixels of four bytes each make the 400 bytes, all set to 200.
    eng::RgbaImage image{10, 10, std::vector<uint8_t>(400, 200)};
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(eng::PngCodec::Encode(image, bytes));
    // The file and its digest are both made from this one string, so they agree; building it from
    // iterators keeps the zero bytes of a PNG.
    const std::string text(bytes.begin(), bytes.end());
    std::ofstream(served / "Picture" / (std::string(name) + ".png"), std::ios::binary) << text;
    // The list starts as "[", one character long, so the first entry gets no comma and the second
    // does: [{"name":"heart",...},{"name":"star",...}].
    list += std::string(list.size() > 1 ? "," : "") + R"({"name":")" + name + R"(","md5":")" + Digest::Md5Hex(text) +
            R"("})";
  }
  // The stream is a temporary that closes at the end of the statement, so the list is complete on
  // disk before the server starts.
  std::ofstream(served / "data.json") << list << "]";
  testsupport::LoopbackCdn server(served.string(), "/");
  ASSERT_TRUE(server.Start());
  const GameRun run = Run("--headless --fake-clock --frames 300 --picture-check --picture-connect --picture-port " +
                          std::to_string(server.Port()));
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_NE(run.output.find("picture-check: 2 pictures"), std::string::npos) << run.output;
  EXPECT_TRUE(fs::exists(dir_ / "data" / "Pictures" / "heart.png"));
  EXPECT_TRUE(fs::exists(dir_ / "data" / "Pictures" / "star.png"));
  server.Stop();
}

}  // namespace
