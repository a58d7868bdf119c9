// Every number text the analytics send is the same whatever the process's
// locale: a comma-decimal C++ locale (and the C one, where one is installed)
// changes none of the catalogue's texts, the social number rule, the logger's
// Doubles or the stand-ins' lines.
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>

#include "app/analytics/AttributionEventLogger.h"
#include "app/analytics/DotEvent.h"
#include "app/analytics/MZoLogger.h"
#include "app/analytics/SocialEventLogger.h"
#include "core/settings/LocalSetting.h"
#include "engine/base/AppPaths.h"
#include "engine/services/NativeLoggerStandIn.h"
#include "engine/services/SocialSdkStandIn.h"
#include "tests/app/AnalyticsFixture.h"

namespace {

// German-style numbers: "1.234,5".
class CommaDecimal : public std::numpunct<char> {
 protected:
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The character with value 3 means groups of three digits, so 1234 is written "1.234".
  std::string do_grouping() const override { return "\3"; }
};

class AnalyticsLocaleTest : public AnalyticsTest {
 protected:
  void SetUp() override {
    AnalyticsTest::SetUp();
    LocalSetting::SetInt("ABMODE", 0);
    EventLogger::Instance().AddEventLogger<AttributionEventLogger>();
    // The new locale owns the facet, so nothing here deletes it. A locale built from a facet has
    // no name, and making it global leaves the C locale alone, which is why that one is switched
    // separately below.
    saved_ = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    // A null name only asks for the current setting. The answer is copied because later setlocale
    // calls may overwrite the returned buffer.
    savedC_ = std::setlocale(LC_ALL, nullptr);
    cLocale_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  }
  void TearDown() override {
    std::setlocale(LC_ALL, savedC_.c_str());
    std::locale::global(saved_);
    eng::AppPaths::Set(eng::AppPaths::ContentDir(), "");
    AnalyticsTest::TearDown();
  }
  // Looks only at the newest attribution event, so it must be called right after the call under
  // test and needs at least one recorded event. A missing key gives "(none)", which makes the
  // comparison fail with a readable text.
  std::string Value(const std::string& key) const {
    for (const auto& [k, v] : attribution->Events().back().values) {
      if (k == key) return v;
    }
    return "(none)";
  }
  std::locale saved_;
  std::string savedC_;
  bool cLocale_ = false;
};

TEST_F(AnalyticsLocaleTest, TextsNumbersAndLinesDoNotFollowTheLocale) {
  // Without de_DE.UTF-8 installed the C locale stays "C"; the C++ one still has commas.
  {
    std::ostringstream probe;  // the custom locale is in force for streams
    probe.imbue(std::locale());
    probe << 1234.5;
    EXPECT_EQ(probe.str(), "1.234,5");
  }

  // 125.7 is sent as "12": whole tens with the rest dropped, where rounding would give 13.
  DotEvent::FinishGame("cat01", 125.7f);
  EXPECT_EQ(Value("totalTime"), "12");
  DotEvent::DailyModFinish("d1", 1, 0.5f);
  EXPECT_EQ(Value("complete"), "0.50");
  DotEvent::ReceiveAppConfig(1.5f, DotEvent::Result::success, "");
  EXPECT_EQ(Value("time"), "1.5");
  // A stream that followed the global locale would write this as "12.345".
  DotEvent::RecordFPS(12345);
  EXPECT_EQ(Value("FPS"), "12345");
  DotEvent::FinishChooseTrigger(1234, 0.25f);
  EXPECT_EQ(Value("triggerID"), "1234");
  EXPECT_EQ(Value("angle"), "0.25");

  // The rule takes a point and refuses a comma, the reverse of what a parser following the German
  // C locale would do.
  auto number = SocialEventLogger::IsFloat("12.50");
  ASSERT_TRUE(number.has_value());
  EXPECT_EQ(*number, 12.5f);
  EXPECT_FALSE(SocialEventLogger::IsFloat("12,50").has_value());

  MZoLogger events;
  events.Init();
  // Two additions show that the total accumulates: 0.0123 + 0.0123 = 0.0246, read below from the
  // last parameter.
  events.AddValueTotal(0.0123);
  events.AddValueTotal(0.0123);
  events.LevelProgress("cat01", "huge", "24X24", "gallery", 0.25f);
  const auto& params = logger->Events().back().parameters;
  // std::get throws if the parameter holds another type, so this also checks that progress is sent
  // as a double and not as text.
  EXPECT_EQ(std::get<double>(params[0].second), 0.25);
  EXPECT_EQ(std::get<double>(params.back().second), 0.0246);

  // The stand-ins' lines.
  const auto dir = std::filesystem::temp_directory_path() / ("pixolet_locale_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  eng::AppPaths::Set(eng::AppPaths::ContentDir(), dir.string());
  eng::SocialSdkStandIn social;
  social.LogAppEvent("price", std::nullopt, {{"value", 12.5f}});
  eng::NativeLoggerStandIn native;
  native.GetEventService().LogEvent("level_progress", {{"progress", 0.25}, {"start_level_time_total", 1234.0}});
  // Reads the first line only. A file that can't be opened gives an empty string, so the
  // comparison fails without an exception.
  auto read = [&dir](const char* file) {
    std::ifstream in(dir / "services" / file);
    std::string line;
    std::getline(in, line);
    return line;
  };
  EXPECT_EQ(read("social.jsonl"), R"j({"call":"logAppEvent","args":["price",null,{"value":12.5}]})j");
  EXPECT_EQ(read("logger.jsonl"),
            R"j({"call":"events.logEvent","args":["level_progress",{"progress":0.25,"start_level_time_total":1234.0}]})j");
  std::filesystem::remove_all(dir);
}

}  // namespace
