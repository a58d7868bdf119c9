/*
 * Swaps the fixture's own fakes in for four global services before a test and puts null back after
 * it, so calls made by the code under test land in objects the test can read. The base fixture is
 * set up first and torn down last, so the services come and go while its world stands. A derived
 * fixture that overrides either method must call this one too. GoogleTest builds a new fixture for
 * each test, so recorded events don't carry over.
 */
#pragma once
// The SDK test world with every outside analytics service replaced by its
// recording fake; the event logger starts with no sink.
#include <memory>
#include <string>
#include <vector>

#include "app/analytics/StatsEventLogger.h"
#include "core/analytics/EventLogger.h"
#include "engine/base/Log.h"
#include "engine/services/AttributionSdkFake.h"
#include "engine/services/NativeLoggerFake.h"
#include "engine/services/SocialSdkFake.h"
#include "engine/services/StatsSdkFake.h"
#include "tests/sdk/SdkFixture.h"

class AnalyticsTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    eng::AttributionSdk::SetService(attribution);
    eng::SocialSdk::SetService(social);
    eng::StatsSdk::SetService(stats);
    eng::NativeLogger::SetService(logger);
    StatsEventLogger::UseInternal(nullptr);
    eng::SetLogLevel(eng::LogLevel::Info);
  }
  void TearDown() override {
    StatsEventLogger::UseInternal(nullptr);
    eng::AttributionSdk::SetService(nullptr);
    eng::SocialSdk::SetService(nullptr);
    eng::StatsSdk::SetService(nullptr);
    eng::NativeLogger::SetService(nullptr);
    SdkTest::TearDown();
  }
  // Names of the attribution events so far.
  std::vector<std::string> AttributionNames() const {
    std::vector<std::string> names;
    for (const auto& e : attribution->Events()) names.push_back(e.name);
    return names;
  }

  // Held as shared pointers so that a test keeps its own handle on each fake for changing its
  // answers and reading its records.
  std::shared_ptr<eng::AttributionSdkFake> attribution = std::make_shared<eng::AttributionSdkFake>();
  std::shared_ptr<eng::SocialSdkFake> social = std::make_shared<eng::SocialSdkFake>();
  std::shared_ptr<eng::StatsSdkFake> stats = std::make_shared<eng::StatsSdkFake>();
  std::shared_ptr<eng::NativeLoggerFake> logger = std::make_shared<eng::NativeLoggerFake>();
};
