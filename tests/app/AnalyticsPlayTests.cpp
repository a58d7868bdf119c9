// A whole play of a catalogue picture by the game binary leaves its analytics
// in the stand-ins' records: the catalogue events in attribution.jsonl and
// social.jsonl, in order, white-listed ones with their A/B copy; the level
// events in logger.jsonl. A second play on the same data folder lacks the
// once-per-installation events and carries the raised level counts. A walk
// from home through the finish screen's home button adds the finished level
// and the way back home.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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
using nlohmann::ordered_json;

using game_run::GameRun;

// The game binary on a data folder with these options, its output in log.
GameRun RunGame(const std::string& options, const fs::path& dataDir, const fs::path& log) {
  return game_run::RunGameLogged(options + " --data-dir '" + dataDir.string() + "'", log);
}

// The picture played by the autoplayer.
constexpr const char* kPlayLadybug = "--headless --fake-clock --play ladybug0509 --autoplay";
// The whole loop by taps, as the walker plays it: home, the picture's cell, the
// play, the finish screen's home button.
constexpr const char* kWalkLadybug =
    "--headless --fake-clock --fake-date 20260310 --ad-show-seconds 0 --log-level warning --walk ladybug0509";

std::vector<ordered_json> Lines(const fs::path& file) {
  std::vector<ordered_json> lines;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty()) lines.push_back(ordered_json::parse(line));
  }
  return lines;
}

// The analytics events of a service record: its set-up calls and events it
// refused (before its SDK was up) left out.
std::vector<ordered_json> EventLines(const fs::path& file) {
  std::vector<ordered_json> events;
  for (auto& line : Lines(file)) {
    const bool event = line["call"] == "logEvent" || line["call"] == "logAppEvent";
    if (event && !line.contains("refused")) events.push_back(std::move(line));
  }
  return events;
}

// The advert funnel a play now carries between its events; the advert tests check it.
bool IsAdvertEvent(const std::string& name) {
  for (const char* prefix : {"AdVideoNotPlay", "IntVideoNotReady", "StartIntVideo", "FinishIntVideo", "StartWatchVideo",
                             "FinishWatchVideo", "InterstitialDidFailed"}) {
    if (name.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

// The event names in order, colour events folded into one "Level1SetColor…",
// adverts left out.
std::vector<std::string> EventNames(const std::vector<ordered_json>& lines) {
  std::vector<std::string> names;
  for (const auto& line : lines) {
    std::string name = line["args"][0];
    // The frame-rate record comes once 7 s of play have passed, wherever that falls; checked on its own.
    if (IsAdvertEvent(name) || name == "RecordFPS") continue;
    if (name.rfind("Level1SetColor", 0) == 0) {
      if (!names.empty() && names.back() == "Level1SetColor…") continue;
      name = "Level1SetColor…";
    }
    names.push_back(name);
  }
  return names;
}

std::vector<std::string> Keys(const ordered_json& object) {
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

const ordered_json* FindEvent(const std::vector<ordered_json>& lines, const std::string& name) {
  for (const auto& line : lines) {
    if (line["args"][0] == name) return &line;
  }
  return nullptr;
}

// The level events of the logger, each a name and its start and clear counts.
std::vector<std::string> LoggerEvents(const std::vector<ordered_json>& lines) {
  std::vector<std::string> out;
  for (const auto& line : lines) {
    if (line["call"] != "events.logEvent") continue;
    const std::string name = line["args"][0];
    if (name != "start_level" && name != "level_progress" && name != "clear_level") continue;
    const auto& params = line["args"][1];
    out.push_back(line["args"][0].get<std::string>() + " " +
                  std::to_string(params["start_level_time_total"].get<double>()).substr(0, 3) + " " +
                  std::to_string(params["clear_level_time_total"].get<double>()).substr(0, 3));
  }
  return out;
}

TEST(AnalyticsPlayTest, APlayLeavesItsEventsInTheServiceRecordsAndASecondLacksTheFirstTimeOnes) {
  const fs::path binary = fs::path(PIXOLET_BINARY_DIR) / "app" / "pixolet";
  if (!fs::exists(binary)) GTEST_SKIP() << "build the pixolet target first";
  const fs::path root = fs::temp_directory_path() / ("pixolet_analytics_play_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  const fs::path data = root / "data";
  const fs::path services = data / "services";

  // The social SDK is set up only with an app id.
  fs::create_directories(data);
  std::ofstream(data / "sdk-settings.json") << R"({"SocialAppId":"1234567890"})";
  const GameRun first = RunGame(kPlayLadybug, data, root / "first.log");
  ASSERT_EQ(first.code, 0) << first.output.substr(first.output.size() > 3000 ? first.output.size() - 3000 : 0);
  const auto attribution = EventLines(services / "attribution.jsonl");
  const auto social = EventLines(services / "social.jsonl");
  const auto logger = Lines(services / "logger.jsonl");

  // The A/B group is drawn at first launch: the copies carry its suffix.
  const ordered_json* copy = FindEvent(attribution, "FinishGame_A");
  const std::string suffix = copy ? "_A" : "_B";
  // The play starts from home, as a player's does: "StartGame" first.
  const std::vector<std::string> expected = {"StartGame",        "StartGame" + suffix, "BeginPainting",
                                             "Level1SetColor…",  "Level1FinishBead",   "Level1FinishIron",
                                             "FinishPainting",   "FinishGame",         "FinishGame" + suffix};
  EXPECT_EQ(EventNames(attribution), expected);
  EXPECT_EQ(EventNames(social), expected);

  auto frameRates = [](const std::vector<ordered_json>& lines) {
    std::vector<std::string> out;
    for (const auto& line : lines) {
      if (line["args"][0] == "RecordFPS") out.push_back(Keys(line["args"][1]).at(0));
    }
    return out;
  };
  // The first play on this installation records its frame rate, once.
  EXPECT_EQ(frameRates(attribution), std::vector<std::string>{"FPS"});

  const ordered_json* begin = FindEvent(attribution, "BeginPainting");
  ASSERT_NE(begin, nullptr);
  EXPECT_EQ(Keys(begin->at("args")[1]), (std::vector<std::string>{"metaID", "mapSize", "size", "categoryID"}));
  EXPECT_EQ(begin->at("args")[1]["metaID"], "ladybug0509");
  EXPECT_EQ(begin->at("args")[1]["size"], "large");
  const ordered_json* socialBegin = FindEvent(social, "BeginPainting");
  ASSERT_NE(socialBegin, nullptr);
  EXPECT_EQ(Keys(socialBegin->at("args")[2]), (std::vector<std::string>{"appVersion", "deviceModel", "systemVersion",
                                                                        "metaID", "mapSize", "size", "categoryID"}));
  const ordered_json* colour = FindEvent(attribution, "Level1SetColor1");
  ASSERT_NE(colour, nullptr);
  EXPECT_EQ(Keys(colour->at("args")[1]), (std::vector<std::string>{"totalTime"}));

  // The logger: set up in order, then the level's events with their counts.
  ASSERT_GE(logger.size(), 4u);
  EXPECT_EQ(logger[0], ordered_json::parse(R"j({"call":"settings.setBaseUrlString","args":[""]})j"));
  EXPECT_EQ(logger[1], ordered_json::parse(R"j({"call":"setMediationProvider","args":["max"]})j"));
  EXPECT_EQ(logger[2], ordered_json::parse(R"j({"call":"settings.setDebugMode","args":[false]})j"));
  EXPECT_EQ(logger[3], ordered_json::parse(R"j({"call":"initializeSdk","args":[]})j"));
  EXPECT_EQ(LoggerEvents(logger), (std::vector<std::string>{"start_level 1.0 0.0", "level_progress 1.0 0.0",
                                                            "level_progress 1.0 0.0", "level_progress 1.0 0.0",
                                                            "clear_level 1.0 1.0"}));
  std::vector<double> progress;
  for (const auto& line : logger) {
    if (line["call"] == "events.logEvent" && line["args"][0] == "level_progress") {
      EXPECT_EQ(Keys(line["args"][1])[0], "progress");
      EXPECT_TRUE(line["args"][1]["progress"].is_number_float());
      progress.push_back(line["args"][1]["progress"].get<double>());
    }
  }
  EXPECT_EQ(progress, (std::vector<double>{0.25, 0.5, 0.75}));

  const GameRun second = RunGame(kPlayLadybug, data, root / "second.log");
  ASSERT_EQ(second.code, 0) << second.output.substr(second.output.size() > 3000 ? second.output.size() - 3000 : 0);
  const auto again = EventLines(services / "attribution.jsonl");
  const std::vector<ordered_json> secondPlay(again.begin() + static_cast<long>(attribution.size()), again.end());
  EXPECT_EQ(EventNames(secondPlay),
            (std::vector<std::string>{"StartGame", "StartGame" + suffix, "BeginPainting", "Level1SetColor…",
                                      "FinishPainting", "FinishGame", "FinishGame" + suffix}));
  EXPECT_TRUE(frameRates(secondPlay).empty()) << "the frame rate is recorded once per installation";
  const auto loggerAgain = Lines(services / "logger.jsonl");
  const std::vector<ordered_json> secondLogger(loggerAgain.begin() + static_cast<long>(logger.size()),
                                               loggerAgain.end());
  EXPECT_EQ(LoggerEvents(secondLogger), (std::vector<std::string>{"start_level 2.0 1.0", "level_progress 2.0 1.0",
                                                                  "level_progress 2.0 1.0", "level_progress 2.0 1.0",
                                                                  "clear_level 2.0 2.0"}));
  fs::remove_all(root);
}

TEST(AnalyticsPlayTest, AWalkHomeLeavesTheFinishedLevelAfterBackHomeInTheServiceRecords) {
  const fs::path binary = fs::path(PIXOLET_BINARY_DIR) / "app" / "pixolet";
  if (!fs::exists(binary)) GTEST_SKIP() << "build the pixolet target first";
  const fs::path root = fs::temp_directory_path() / ("pixolet_analytics_walk_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  const fs::path services = root / "data" / "services";

  fs::create_directories(root / "data");
  std::ofstream(root / "data" / "sdk-settings.json") << R"({"SocialAppId":"1234567890"})";
  const GameRun walk = RunGame(kWalkLadybug, root / "data", root / "walk.log");
  ASSERT_EQ(walk.code, 0) << walk.output.substr(walk.output.size() > 3000 ? walk.output.size() - 3000 : 0);
  const auto attribution = EventLines(services / "attribution.jsonl");
  const auto social = EventLines(services / "social.jsonl");
  const std::string suffix = FindEvent(attribution, "FinishGame_A") ? "_A" : "_B";
  // The home button logs "BackHome" first; the reward it then pays records
  // the picture as finished, which sends the level.
  const std::vector<std::string> expected = {
      "StartGame",      "StartGame" + suffix, "BeginPainting", "Level1SetColor…",       "Level1FinishBead",
      "Level1FinishIron", "FinishPainting",   "FinishGame",    "FinishGame" + suffix,   "BackHome",
      "FinishLevel1",   "FinishLevel1" + suffix};
  EXPECT_EQ(EventNames(attribution), expected);
  EXPECT_EQ(EventNames(social), expected);
  const ordered_json* home = FindEvent(attribution, "BackHome");
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->at("args")[1], ordered_json::parse(R"({"metaID":"ladybug0509"})"));
  const ordered_json* level = FindEvent(attribution, "FinishLevel1");
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE(level->at("args")[1].empty());

  std::vector<std::string> loggerLevels;
  for (const auto& line : Lines(services / "logger.jsonl")) {
    if (line["call"] != "events.logEvent") continue;
    const std::string name = line["args"][0];
    if (name == "start_level" || name == "level_progress" || name == "clear_level") loggerLevels.push_back(name);
  }
  EXPECT_EQ(loggerLevels, (std::vector<std::string>{"start_level", "level_progress", "level_progress",
                                                    "level_progress", "clear_level"}));
  fs::remove_all(root);
}

}  // namespace
