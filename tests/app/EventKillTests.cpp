// The game binary killed while its launch events are held at the collector,
// then run again: every recorded event is accepted exactly once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "sdk/events/EventSettings.h"
#include "tools/testsupport/LoopbackBackend.h"

namespace {
namespace fs = std::filesystem;

std::string GameBinary() { return std::string(PIXOLET_BINARY_DIR) + "/app/pixolet"; }

// Forks and replaces the child directly, with no shell between, so the returned id is the game's
// own and a kill reaches it. Returns -1 if the fork fails; the caller must wait for the child.
pid_t StartGame(const fs::path& dataDir, const std::string& base, const char* frames, const fs::path& log) {
  const pid_t pid = fork();
  if (pid == 0) {
    const std::string logFile = log.string();
    FILE* out = std::freopen(logFile.c_str(), "w", stdout);
    // Standard error is pointed at the descriptor of the reopened stdout, so both streams share
    // one log and one file position.
    if (out) dup2(fileno(out), STDERR_FILENO);
    const std::string binary = GameBinary();
    const std::string data = dataDir.string();
    execl(binary.c_str(), binary.c_str(), "--headless", "--fake-clock", "--frames", frames, "--data-dir", data.c_str(),
          "--backend", base.c_str(), static_cast<char*>(nullptr));
    // Reached only when exec failed. _exit ends the child without running the test program's exit
    // handlers or flushing its copied buffers.
    _exit(127);
  }
  return pid;
}

TEST(EventKill, EventsHeldWhenTheGameIsKilledAreAcceptedOnceAfterTheRestart) {
  if (!fs::exists(GameBinary())) GTEST_SKIP() << "build the pixolet target first";
  const fs::path root = fs::temp_directory_path() / ("pixolet_event_kill_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  testsupport::LoopbackBackend::Options options;
  options.key = "q7W";  // the built-in signature key
  options.eventKey = ZovEventSystem::EventSettings::kDefaultKey;
  testsupport::LoopbackBackend backend(options);
  ASSERT_TRUE(backend.Start()) << backend.Error();
  // Set before the game starts, so that its very first event requests are already caught.
  backend.SetFault("/in-app-", {testsupport::LoopbackBackend::Fault::Hold, 0, ""});

  // The frame count is far more than needed, so that the game is still running when it is killed.
  const pid_t first = StartGame(root / "data", backend.BaseUrl(), "100000", root / "first.log");
  ASSERT_GT(first, 0);
  // The result is kept and checked only after the kill and the wait; failing here at once would
  // leave the game running.
  const bool held = backend.WaitForHeld(2, 60);
  kill(first, SIGKILL);
  waitpid(first, nullptr, 0);
  ASSERT_TRUE(held) << "the first run's launch events never reached the collector";
  backend.ClearFaults();
  backend.ReleaseHeld();
  // Nothing from the first run has been accepted, so whatever is counted below was delivered by
  // the second run.
  EXPECT_TRUE(backend.EventBatches().empty());

  // The same data folder is what lets this run find the events recorded by the killed one. It ends
  // by itself after 600 frames.
  const pid_t second = StartGame(root / "data", backend.BaseUrl(), "600", root / "second.log");
  ASSERT_GT(second, 0);
  int status = 0;
  waitpid(second, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Route with name, time and local id together identify one event: the two launches stay apart,
  // while an event delivered twice raises its count to 2.
  std::map<std::tuple<std::string, std::string, int>, int> accepted;
  std::map<std::string, int> names;
  // The advert SDK's launch goes to its own route; every event, on any route, arrives once.
  for (const auto& batch : backend.EventBatches()) {
    for (const auto& e : batch.batch["events"]) {
      ++accepted[{batch.route + " " + e["event_name"].get<std::string>(), e["time"].get<std::string>(),
                  e["custom_local_event_id"].get<int>()}];
      // Only this route is counted by name, as the advert SDK's own launch would otherwise add to
      // the total.
      if (batch.route == "/in-app-liquidate") ++names[e["event_name"].get<std::string>()];
    }
  }
  for (const auto& [event, count] : accepted) EXPECT_EQ(count, 1) << std::get<0>(event) << " " << std::get<1>(event);
  // Both runs' launches and the one first launch.
  EXPECT_EQ(names, (std::map<std::string, int>{{"first_launch", 1}, {"launch", 2}}));
  backend.Stop();
  fs::remove_all(root);
}

}  // namespace
