// The game binary against the back-end stand-in binary: the launch login of a
// fresh data folder, the stored user on the next run, and a run whose back end
// is down. Each test starts and stops its own pixolet-backend.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include "tests/GameRun.h"

namespace {
namespace fs = std::filesystem;

using game_run::GameRun;

std::string Binary(const char* relative) { return std::string(PIXOLET_BINARY_DIR) + "/" + relative; }

GameRun RunGame(const std::string& arguments, const fs::path& log) { return game_run::RunGameLogged(arguments, log); }

// pixolet-backend --port 0 as a child, its standard output on a pipe.
class BackendProcess {
 public:
  // Returns true only when the child's first line is a loopback base address. If the program
  // cannot be executed, the child exits, the pipe reaches its end, ReadLine gives an empty string
  // and the prefix test fails, so the caller's ASSERT_TRUE stops the test instead of waiting.
  bool Start() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], STDOUT_FILENO);
      // Standard output already holds a copy of the write end, so both original descriptors can
      // go. Otherwise they would stay open in the program that execl starts.
      close(fds[0]);
      close(fds[1]);
      const std::string binary = Binary("tools/backend/pixolet-backend");
      // Port 0 asks the system for a free port, so test processes running side by side do not
      // collide. The real number comes back in the first printed line.
      execl(binary.c_str(), binary.c_str(), "--port", "0", static_cast<char*>(nullptr));
      // Reached only if execl fails. _exit skips the exit handlers and buffered output copied from
      // the test process, which would otherwise run or print a second time.
      _exit(127);
    }
    // The parent must give up its write end. While it stays open the pipe never reports its end,
    // and the reading loop in Stop would hang after the child is gone.
    close(fds[1]);
    out_ = fdopen(fds[0], "r");
    // The first line is the base; it comes once the port listens.
    base_ = ReadLine();
    return base_.rfind("http://127.0.0.1:", 0) == 0;
  }
  // Stops the child and returns the request lines it printed.
  std::vector<std::string> Stop() {
    std::vector<std::string> lines;
    // Makes a second call harmless: pid_ is -1 before a start and after a stop, so the destructor
    // can follow an explicit Stop and gets an empty list.
    if (pid_ <= 0) return lines;
    kill(pid_, SIGTERM);
    // Reads what is left in the pipe until it ends, before waiting for the child. In the other
    // order, a child with much output still to write could block on a full pipe while the parent
    // waits for it. An empty string ends the loop, so the order of the printed lines is kept up to
    // that point.
    for (std::string line = ReadLine(); !line.empty(); line = ReadLine()) lines.push_back(line);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    fclose(out_);
    out_ = nullptr;
    return lines;
  }
  ~BackendProcess() { Stop(); }
  // Stays valid after Stop, which leaves base_ alone. The test with the back end down relies on
  // that.
  const std::string& Base() const { return base_; }

 private:
  std::string ReadLine() {
    char buffer[4096];
    // A stream that was never opened and one at its end both give an empty string, which Start
    // takes as failure and Stop as the end of the output.
    if (!out_ || !std::fgets(buffer, sizeof(buffer), out_)) return {};
    std::string line(buffer);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
  }
  pid_t pid_ = -1;
  FILE* out_ = nullptr;
  std::string base_;
};

// The client API's lines of the stand-in's output (the event collector's left out).
std::vector<std::string> ClientLines(const std::vector<std::string>& lines) {
  // Keeps the printed order, so a test can compare the whole sequence of user requests. Event
  // posts are dropped because their number and timing are not what those tests are about.
  std::vector<std::string> out;
  for (const auto& line : lines) {
    if (line.find("/in-app-") == std::string::npos) out.push_back(line);
  }
  return out;
}

// The event names of each deciphered batch the stand-in printed for the route, sorted.
std::vector<std::vector<std::string>> EventNames(const std::vector<std::string>& lines, const std::string& route) {
  std::vector<std::vector<std::string>> out;
  for (const auto& line : lines) {
    // The space after the route makes the match exact: "/in-app-ad" does not pick up a line of a
    // longer route that begins with the same letters.
    if (line.rfind(route + " ", 0) != 0) continue;
    // Parsing with exceptions off turns bad text into a discarded value, which is no object. Such
    // a batch still adds an empty list of names, so it shows up as a mismatch instead of
    // vanishing.
    const auto batch = nlohmann::json::parse(line.substr(route.size() + 1), nullptr, false);
    std::vector<std::string> names;
    if (batch.is_object() && batch.contains("events")) {
      for (const auto& e : batch["events"]) names.push_back(e.value("event_name", ""));
    }
    out.push_back(names);
  }
  // Posts of one frame may arrive in either order.
  std::sort(out.begin(), out.end());
  return out;
}

class BackendEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skips rather than fails when a needed target has not been built. A skip in SetUp also keeps
    // the test body from running.
    if (!fs::exists(Binary("app/pixolet")) || !fs::exists(Binary("tools/backend/pixolet-backend")) ||
        !fs::exists(Binary("app/content/GameSetupAndroidConfig.json"))) {
      GTEST_SKIP() << "build the pixolet, pixolet-backend and pixolet_content targets first";
    }
    // The process id and the test's name keep tests that run at the same time out of one another's
    // folders. What a former run with the same name left is removed before use.
    root_ = fs::temp_directory_path() / ("pixolet_backend_e2e_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  // The data folder is the same on each call within a test, so a second run finds the user stored
  // by the first. Only the base address varies.
  std::string GameArguments(const std::string& base) const {
    return "--headless --debug --fake-clock --frames 600 --data-dir '" + (root_ / "data").string() + "' --backend " +
           base;
  }
  fs::path root_;
};

TEST_F(BackendEndToEnd, AFreshFolderSignsInOnceAndTheNextRunUsesTheStoredUser) {
  BackendProcess backend;
  ASSERT_TRUE(backend.Start());
  const GameRun first = RunGame(GameArguments(backend.Base()), root_ / "first.log");
  EXPECT_EQ(first.code, 0) << first.output;
  EXPECT_NE(first.output.find("ZovClient will login"), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("did reload config"), std::string::npos) << first.output;
  // The log carries the word (signature) in place of the access key's value, and the id no_user_id
  // shows that nothing was stored yet.
  EXPECT_NE(first.output.find("url: " + backend.Base() + "/v2/user/no_user_id?accesskey=(signature)"), std::string::npos);
  EXPECT_EQ(first.output.find("!!!Caution!!!"), std::string::npos) << first.output;
  const GameRun second = RunGame(GameArguments(backend.Base()), root_ / "second.log");
  EXPECT_EQ(second.code, 0) << second.output;
  // The second run must ask for the id that the first run received and stored, not for no_user_id
  // again.
  EXPECT_NE(second.output.find("url: " + backend.Base() + "/v2/user/u000001?"), std::string::npos) << second.output;
  // Comparing the whole list proves one sign-in per run: an extra request, a missing one or a
  // changed order fails.
  EXPECT_EQ(ClientLines(backend.Stop()),
            (std::vector<std::string>{"POST /v2/user/no_user_id sign_in", "POST /v2/user/u000001 sign_in"}));
}

TEST_F(BackendEndToEnd, WithTheBackEndDownTheRunLogsTheFailureAndEndsWell) {
  BackendProcess gone;
  ASSERT_TRUE(gone.Start());
  const std::string base = gone.Base();
  gone.Stop();  // nothing listens there any more
  const GameRun run = RunGame(GameArguments(base), root_ / "down.log");
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_NE(run.output.find("!!!Caution!!! Network Fail. Req State:Error, Code:0, "), std::string::npos) << run.output;
}

// No --backend option is given here, so the address can only come from the settings file, which
// has to be in the data folder before the game starts.
TEST_F(BackendEndToEnd, TheDataFoldersSettingsFileNamesTheBackEndAndItsKey) {
  BackendProcess backend;
  ASSERT_TRUE(backend.Start());
  fs::create_directories(root_ / "data");
  // Another key than the stand-in's: every post is refused, and the key is never shown.
  std::ofstream(root_ / "data" / "sdk-settings.json")
      << "{\"backend_development\":\"" << backend.Base() << "\",\"backend_production\":\"" << backend.Base()
      << "\",\"backend_key\":\"Wq7\"}";
  const GameRun run = RunGame("--headless --debug --fake-clock --frames 120 --data-dir '" + (root_ / "data").string() + "'",
                              root_ / "settings.log");
  EXPECT_EQ(run.code, 0) << run.output;
  // The 403 proves two things at once: the request reached the address in the file, and it was
  // signed with the key from the file.
  EXPECT_NE(run.output.find("Req State:Error, Code:403, "), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("Wq7"), std::string::npos);
  EXPECT_EQ(ClientLines(backend.Stop()), (std::vector<std::string>{"POST /v2/user/no_user_id sign_in"}));
}

TEST_F(BackendEndToEnd, AFirstRunDeliversFirstLaunchAndLaunchAndTheNextRunLaunchOnly) {
  using NameLists = std::vector<std::vector<std::string>>;
  BackendProcess backend;
  ASSERT_TRUE(backend.Start());
  const std::string arguments = "--headless --fake-clock --frames 600 --data-dir '" + (root_ / "data").string() +
                                "' --backend " + backend.Base();
  const GameRun first = RunGame(arguments, root_ / "first.log");
  EXPECT_EQ(first.code, 0) << first.output;
  // Two batches with one event each are expected. EventNames sorts them, so first_launch comes
  // before launch whatever the order of arrival.
  EXPECT_EQ(EventNames(backend.Stop(), "/in-app-liquidate"), (NameLists{{"first_launch"}, {"launch"}}));
  BackendProcess again;
  ASSERT_TRUE(again.Start());
  const GameRun second = RunGame("--headless --fake-clock --frames 600 --data-dir '" + (root_ / "data").string() +
                                     "' --backend " + again.Base(),
                                 root_ / "second.log");
  EXPECT_EQ(second.code, 0) << second.output;
  EXPECT_EQ(EventNames(again.Stop(), "/in-app-liquidate"), (NameLists{{"launch"}}));
  // The key is never shown.
  EXPECT_EQ(first.output.find("Px7eVt2q9LmB4sZr"), std::string::npos);
}

TEST_F(BackendEndToEnd, TheEventTestScenesButtonsReachTheCollectorAndTheDemoGetsTheTime) {
  BackendProcess backend;
  ASSERT_TRUE(backend.Start());
  // The advert queue goes out at the scheduler's minute, so the run lasts just past it.
  const GameRun run = RunGame("--headless --debug --fake-clock --frames 3800 --data-dir '" + (root_ / "data").string() +
                                  "' --backend " + backend.Base() + " --test-scene ZovEventTest",
                              root_ / "events.log");
  EXPECT_EQ(run.code, 0) << run.output;
  const std::vector<std::string> lines = backend.Stop();
  // Joins the batches of a route into one sorted list, because how the events are divided among
  // posts does not matter here, only how often a name occurs.
  auto all = [&lines](const std::string& route) {
    std::vector<std::string> names;
    for (const auto& batch : EventNames(lines, route)) names.insert(names.end(), batch.begin(), batch.end());
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> money = all("/in-app-liquidate");
  for (const char* kind : {"ad_imp", "ad_click", "video_imp", "interstitial_imp"}) {
    EXPECT_EQ(std::count(money.begin(), money.end(), kind), 1) << kind << "\n" << run.output;
  }
  const std::vector<std::string> adSdk = all("/in-app-ad");
  for (const char* kind : {"request", "fill", "fill_failed", "impression", "click", "mediation_request", "mediation_fill"}) {
    EXPECT_EQ(std::count(adSdk.begin(), adSdk.end(), kind), 1) << kind << "\n" << run.output;
  }
  // Launch events are checked with a lower bound, unlike the button events above, which must occur
  // exactly once.
  EXPECT_GE(std::count(adSdk.begin(), adSdk.end(), "launch"), 1);
  const std::vector<std::string> behaviour = all("/in-app-behavior");
  EXPECT_EQ(std::count(behaviour.begin(), behaviour.end(), "app_launch"), 2) << run.output;

  BackendProcess demo;
  ASSERT_TRUE(demo.Start());
  const GameRun time = RunGame(GameArguments(demo.Base()) + " --test-scene ZovNetwork.Demo", root_ / "demo.log");
  EXPECT_EQ(time.code, 0) << time.output;
  EXPECT_NE(time.output.find("returned utc time: "), std::string::npos) << time.output;
  demo.Stop();
}

TEST_F(BackendEndToEnd, BadBackEndOptionsAreRefusedBeforeTheRun) {
  struct Case {
    const char* arguments;
    const char* message;
  };
  const Case cases[] = {
      {"--headless --frames 1 --backend http://backend.example.com", "--backend needs"},
      {"--headless --frames 1 --backend ftp://127.0.0.1", "--backend needs"},
      {"--headless --frames 1 --backend https://127.0.0.1:1/?x", "--backend needs"},
      {"--headless --frames 1 --backend-ca /no/such/ca.pem", "--backend-ca needs"},
      {"--headless --frames 1 --events http://collector.example.com", "--events needs"},
      {"--headless --frames 1 --attribution organic", "--attribution needs"},
      {"--headless --frames 1 --attribution-delay -1", "--attribution-delay needs"},
      {"--headless --frames 1 --attribution-delay 0,3", "--attribution-delay needs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const GameRun run = RunGame(std::string(c.arguments) + " --data-dir '" + (root_ / "data").string() + "'",
                                root_ / "refused.log");
    // Exit code 2 marks a command line that cannot be used. The message is matched only up to
    // "needs", so the rest of its wording may change freely.
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
  const GameRun help = RunGame("--help", root_ / "help.log");
  EXPECT_NE(help.output.find("--backend URL"), std::string::npos);
  EXPECT_NE(help.output.find("--backend-ca FILE"), std::string::npos);
  EXPECT_NE(help.output.find("--events URL"), std::string::npos);
  EXPECT_NE(help.output.find("--attribution KIND"), std::string::npos);
  EXPECT_NE(help.output.find("--attribution-delay S"), std::string::npos);
}

}  // namespace
