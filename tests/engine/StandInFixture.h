#pragma once
// Each stand-in test gets a fresh data folder of its own and reads the call
// records the stand-ins write under its services/ folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/AppPaths.h"

namespace standin_test {

class StandInFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() / ("pixolet_standins_" + std::string(test->test_suite_name()) + "_" +
                                                     test->name() + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    eng::AppPaths::Set(eng::AppPaths::ContentDir(), dir_.string());
  }
  void TearDown() override {
    eng::AppPaths::Set(eng::AppPaths::ContentDir(), "");
    std::filesystem::remove_all(dir_);
  }
  // The lines of services/<file> as written.
  std::vector<std::string> RawLines(const std::string& file) const {
    std::vector<std::string> lines;
    std::ifstream in(dir_ / "services" / file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The same lines parsed, members in their written order.
  std::vector<nlohmann::ordered_json> Lines(const std::string& file) const {
    std::vector<nlohmann::ordered_json> lines;
    for (const std::string& line : RawLines(file)) lines.push_back(nlohmann::ordered_json::parse(line));
    return lines;
  }
  std::filesystem::path dir_;
};

}  // namespace standin_test
