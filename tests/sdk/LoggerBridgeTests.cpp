// The logger SDK bridge: what the native logger library receives for each
// facade call, how values are converted, the editor stub's lines and the
// console logger's verbose switch.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/services/NativeLoggerFake.h"
#include "sdk/logger/DebugLogger.h"
#include "sdk/logger/ZoLoggerSdk.h"
#include "sdk/logger/ZoLoggerSdkEditor.h"
#include "tests/sdk/SdkFixture.h"

namespace {

using ZoLogger::LoggerAdFormat;
using ZoLogger::LoggerMediationProvider;
using ZoLogger::LoggerParams;
using ZoLogger::ZoLoggerSdk;
using Value = eng::NativeLoggerValue;

// Puts a recording fake in place of the native logger library, so the tests read back the calls
// that the bridge made.
class LoggerBridgeTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    eng::NativeLogger::SetService(native);
    // The console tests below look for lines of level info, so the level is set here and not left
    // to what ran before.
    eng::SetLogLevel(eng::LogLevel::Info);
  }
  void TearDown() override {
    // Taken out before the base class tears down, so the logger no longer holds this test's fake.
    eng::NativeLogger::SetService(nullptr);
    SdkTest::TearDown();
  }
  // GoogleTest builds a new fixture for each test, so the recorded calls and counts start from
  // nothing.
  std::shared_ptr<eng::NativeLoggerFake> native = std::make_shared<eng::NativeLoggerFake>();
};

TEST_F(LoggerBridgeTest, ValuesReachTheLibraryAsBooleanStringOrTheDoubleOfTheirText) {
  const LoggerParams params = {{"count", 3},        {"share", 0.25f},           {"done", true},
                               {"tenth", 0.1f},     {"name", std::string("x")}, {"value", 0.0123},
                               {"negative", -7},    {"big", 123456789.0f}};
  ZoLoggerSdk::Instance().LogEvent("level_progress", &params);
  ASSERT_EQ(native->Events().size(), 1u);
  EXPECT_EQ(native->Events()[0].name, "level_progress");
  EXPECT_EQ(native->Events()[0].parameters, (eng::NativeLoggerMap{{"count", Value(3.0)},
                                                                  {"share", Value(0.25)},
                                                                  {"done", Value(true)},
                                                                  {"tenth", Value(0.1)},
                                                                  {"name", Value(std::string("x"))},
                                                                  {"value", Value(0.0123)},
                                                                  {"negative", Value(-7.0)},
                                                                  {"big", Value(123456800.0)}}));
  // A null parameter pointer is allowed: the event is still sent, with an empty map.
  ZoLoggerSdk::Instance().LogEvent("launch", nullptr);
  EXPECT_TRUE(native->Events()[1].parameters.empty());
}

// The settings object is asked for on each use and not kept. Base URL, debug mode and user group
// make 3 requests, and reading the group back makes the fourth; the mediation provider, the events
// and the set-up do not count.
TEST_F(LoggerBridgeTest, SetUpAndSettingsCallsAskTheLibraryAnew) {
  auto& sdk = ZoLoggerSdk::Instance();
  sdk.SetBaseUrlString("");
  sdk.SetMediationProvider(LoggerMediationProvider::max);
  sdk.SetMediationProvider(LoggerMediationProvider::gromore);
  sdk.SetMediationProvider(LoggerMediationProvider::ironsource);
  sdk.SetIsDebugMode(false);
  sdk.InitializeSdk();
  bool heard = false;
  sdk.InitializeSdk([&heard] { heard = true; });
  sdk.SetUserGroup("group_2");
  sdk.LogAdImpression(LoggerAdFormat::Interstitial, "unit", "max", "place", 0.5, "USD");
  sdk.LogAdClick(LoggerAdFormat::Rewarded, "unit", "max", "place", 0.5, "USD");
  sdk.Flush();
  // No frame is pumped in between, so the listener must have been called within InitializeSdk.
  EXPECT_TRUE(heard);
  // The whole list is compared, so an extra, missing or reordered call fails. The ad format
  // crosses as its number, 1 for Interstitial and 0 for Rewarded, which makes the enum's values
  // part of the contract with the library.
  EXPECT_EQ(native->Calls(), (std::vector<std::string>{"settings.setBaseUrlString ", "setMediationProvider max",
                                                       "setMediationProvider gromore",
                                                       "setMediationProvider ironsource",
                                                       "settings.setDebugMode false", "initializeSdk",
                                                       "initializeSdk listener", "settings.setUserGroup group_2",
                                                       "events.logAdImpression 1 unit max place 0.5 USD",
                                                       "events.logAdClick 0 unit max place 0.5 USD", "events.flush"}));
  EXPECT_EQ(native->SettingsAsked(), 3);
  EXPECT_EQ(sdk.GetUserGroup(), "group_2");
  EXPECT_EQ(native->SettingsAsked(), 4);
  EXPECT_FALSE(sdk.IsDebugMode());
  EXPECT_EQ(std::string(ZoLoggerSdk::VERSION), "1.2");
}

// The getters answer with a fixed text and the setter drops its value. Both happen before the
// native side is touched, so neither a call nor a settings request is recorded.
TEST_F(LoggerBridgeTest, IdentifiersTheDeviceDoesNotGiveOutNeverReachTheLibrary) {
  auto& sdk = ZoLoggerSdk::Instance();
  EXPECT_EQ(sdk.GetIDFA(), "not support in android platform");
  EXPECT_EQ(sdk.GetCustomUserId(), "not support in android platform");
  sdk.SetIDFA("abc");
  EXPECT_TRUE(native->Calls().empty());
  EXPECT_EQ(native->SettingsAsked(), 0);
}

// The texts are matched exactly: another case, a trailing space or an empty text gives unknown and
// not the nearest format.
TEST_F(LoggerBridgeTest, ImpressionAdUnitTextsAsFormats) {
  const std::vector<std::pair<std::string, LoggerAdFormat>> cases = {
      {"Rewarded Video", LoggerAdFormat::Rewarded}, {"Interstitial", LoggerAdFormat::Interstitial},
      {"Banner", LoggerAdFormat::Banner},           {"rewarded video", LoggerAdFormat::unknown},
      {"", LoggerAdFormat::unknown},                {"Banner ", LoggerAdFormat::unknown}};
  for (const auto& [text, format] : cases) {
    // The quotes in the failure text make an empty text or a trailing space visible.
    EXPECT_EQ(ZoLoggerSdk::ZoReformIronsourceAdFormat(text), format) << "'" << text << "'";
  }
}

// The switch covers errors as well as debug lines: E is silent too until verbose logging is turned
// on.
TEST_F(LoggerBridgeTest, DebugLoggerWritesOnlyWhileVerbose) {
  eng::LogCapture capture;
  ZoLogger::DebugLogger::D("Tag", "quiet");
  ZoLogger::DebugLogger::E("Tag", "quiet");
  EXPECT_FALSE(capture.Contains("quiet"));
  ZoLoggerSdk::Instance().SetVerboseLogging(true);
  ZoLogger::DebugLogger::D("Tag", "one");
  ZoLogger::DebugLogger::UserDebug("Tag", "two");
  // W takes the message first and the tag second, the other way round from D and E, yet the line
  // still reads "Tag three".
  ZoLogger::DebugLogger::W("three", "Tag");
  ZoLogger::DebugLogger::E("Tag", "four");
  // With an exception the line is laid out differently: a line break follows the tag, and the
  // exception's text is joined to the message with nothing between, hence "fiveboom".
  ZoLogger::DebugLogger::E("Tag", "five", std::runtime_error("boom"));
  // Switched off before the checks, since the setting belongs to the shared instance and would
  // carry over into later tests.
  ZoLoggerSdk::Instance().SetVerboseLogging(false);
  EXPECT_TRUE(capture.Contains("[info] [ZoLogger] Tag one\n")) << capture.Text();
  EXPECT_TRUE(capture.Contains("[info] [ZoLogger] Tag two\n"));
  EXPECT_TRUE(capture.Contains("[warning] [ZoLogger] Tag three\n"));
  EXPECT_TRUE(capture.Contains("[error] [ZoLogger] Tag four\n"));
  EXPECT_TRUE(capture.Contains("[error] [ZoLogger] Tag \n fiveboom\n"));
}

// The stub has no native side: settings are kept in the object and events become log lines, which
// the test reads with verbose logging on.
TEST_F(LoggerBridgeTest, EditorStubKeepsSettingsAndWritesEventsAsLines) {
  ZoLogger::ZoLoggerSdkEditor editor;
  bool heard = false;
  editor.InitializedSdk([&heard] { heard = true; });
  EXPECT_TRUE(heard) << "at once";
  editor.SetUserId("u1");
  editor.SetBaseUrlString("host");
  EXPECT_EQ(editor.GetUserId(), "u1");
  EXPECT_EQ(editor.GetBaseUrlString(), "host");
  // The stub gives an empty text here, where the Android bridge gives its "not support" text.
  EXPECT_EQ(editor.GetIDFA(), "");
  EXPECT_EQ(editor.GetCustomUserId(), "");

  ZoLoggerSdk::Instance().SetVerboseLogging(true);
  eng::LogCapture capture;
  // One value of each kind the line must render: the float without its binary tail, the text in
  // quotes, the number and the boolean bare, and the members in the order given.
  const LoggerParams params = {{"progress", 0.1f}, {"level_id", std::string("cat01")}, {"n", 2}, {"ok", false}};
  editor.LogEvent("level_progress", &params);
  editor.LogAdImpression(LoggerAdFormat::Banner, "unit", "max", "place", 0.25, "USD");
  // A whole revenue is written as 1, without decimals. The format appears by name here, while the
  // native call carries its number.
  editor.LogAdClick(LoggerAdFormat::Rewarded, "unit", "max", "place", 1, "USD");
  editor.Flush();
  ZoLoggerSdk::Instance().SetVerboseLogging(false);
  EXPECT_TRUE(capture.Contains(
      R"([ZoLogger] EventService log 'level_progress' with the parameters {"progress":0.1,"level_id":"cat01","n":2,"ok":false})"))
      << capture.Text();
  EXPECT_TRUE(capture.Contains("[ZoLogger] EventService log ad impression with the parameters : {adFormat -> Banner, "
                               "adUnitId -> unit, platform -> max, placementId -> place, revenue -> 0.25, "
                               "currencyCode -> USD}"))
      << capture.Text();
  EXPECT_TRUE(capture.Contains("[ZoLogger] EventService log ad click with the parameters : {adFormat -> Rewarded, "
                               "adUnitId -> unit, platform -> max, placementId -> place, revenue -> 1, "
                               "currencyCode -> USD}"));
  EXPECT_TRUE(capture.Contains("[ZoLogger] EventService flush the cached events."));
}

}  // namespace
