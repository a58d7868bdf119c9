// The desktop stand-ins of the device services: the device-info Java class
// answered from the host, the advertising-id query and the host's texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>

#include "engine/base/AppPaths.h"
#include "engine/base/MainThread.h"
#include "engine/services/AdvertisingIdStandIn.h"
#include "engine/services/HostFacts.h"
#include "engine/services/JavaBridgeStandIn.h"
#include "tests/engine/NetTestFrames.h"

namespace {
namespace fs = std::filesystem;

// Checks the device facts that the desktop build answers from the host: first through the Java
// bridge's two device-info classes, then straight from HostFacts, and last the advertising id. The
// HostFacts tests change the app name or LC_ALL, which the whole process shares, and put them back
// before they end. The advertising-id tests run on a temporary data folder, since the id is stored
// there and its answer comes through a frame of the runtime. The helper here counts text as valid
// when CleanText, given room for all its bytes, leaves it unchanged, so a control character such
// as a tab fails too.
bool IsValidUtf8(const std::string& text) { return eng::HostFacts::CleanText(text, text.size()) == text; }

TEST(JavaBridgeStandIn, TheClientsDeviceInfoClassAnswersEveryMethodFromTheHost) {
  eng::JavaBridgeStandIn bridge;
  auto object = bridge.NewObject(eng::JavaBridgeStandIn::kClientDeviceInfoClass);
  ASSERT_TRUE(object);
  EXPECT_EQ(object->ClassName(), eng::JavaBridgeStandIn::kClientDeviceInfoClass);
  // Empty text passes here, since a host may have no carrier or country to tell; what must hold is
  // that an answer exists and is clean UTF-8.
  for (const char* method : {"CountryCode", "DeviceId", "DeviceModel", "OSTypeVersion", "Carrier",
                             "DeviceSavedUserName", "checkForVPNConnectivity", "CurrentNetworkMCCInfo"}) {
    SCOPED_TRACE(method);
    auto text = object->CallString(method);
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(IsValidUtf8(*text));
  }
  auto hours = object->CallInt("TimeZone");
  ASSERT_TRUE(hours.has_value());
  EXPECT_GE(*hours, -12);
  EXPECT_LE(*hours, 14);
  const std::string id = *object->CallString("DeviceId");
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{16}"))) << id;
  EXPECT_EQ(*bridge.NewObject(eng::JavaBridgeStandIn::kClientDeviceInfoClass)->CallString("DeviceId"), id)
      << "stable for the machine";
  const std::string vpn = *object->CallString("checkForVPNConnectivity");
  EXPECT_TRUE(vpn == "true" || vpn == "false");
  // What the Java side would throw on answers nothing here.
  EXPECT_FALSE(object->CallString("TimeZone").has_value());
  EXPECT_FALSE(object->CallInt("CountryCode").has_value());
  EXPECT_FALSE(object->CallString("NoSuchMethod").has_value());
  EXPECT_EQ(bridge.NewObject("org.example.Missing"), nullptr);
  // The event library's own class answers the same facts of the same host.
  auto events = bridge.NewObject(eng::JavaBridgeStandIn::kEventDeviceInfoClass);
  ASSERT_TRUE(events);
  EXPECT_EQ(events->ClassName(), eng::JavaBridgeStandIn::kEventDeviceInfoClass);
  // Comparing the optional with plain text also fails when there is no answer, so no separate
  // has_value check is needed.
  EXPECT_EQ(events->CallString("DeviceId"), id);
  EXPECT_EQ(events->CallString("CountryCode"), object->CallString("CountryCode"));
}

TEST(HostFacts, TheDeviceIdDependsOnTheApp) {
  const std::string before = eng::HostFacts::DeviceId();
  const std::string app = eng::HostFacts::AppName();
  eng::HostFacts::SetAppName("another-app");
  const std::string other = eng::HostFacts::DeviceId();
  // The name goes back before the expectations, so a failing one leaves no changed name for later
  // tests, and the last line can check that the first id returns.
  eng::HostFacts::SetAppName(app);
  EXPECT_NE(before, other);
  EXPECT_EQ(eng::HostFacts::DeviceId(), before);
}

TEST(HostFacts, CountryOfTheLocale) {
  struct Case {
    const char* lcAll;
    const char* country;
  };
  // A country is two capitals after the underscore, ending at the text's end, a dot or an at sign:
  // "pt_BR.ISO-8859-1" gives "BR", while "en_us" and "en_USA" give nothing.
  const Case cases[] = {
      {"en_US.UTF-8", "US"}, {"zh_CN", "CN"}, {"de_DE@euro", "DE"}, {"C", ""},
      {"POSIX", ""},         {"en_us", ""},   {"en_USA", ""},       {"pt_BR.ISO-8859-1", "BR"},
  };
  const char* saved = std::getenv("LC_ALL");
  // Copied before the loop, because setenv may invalidate the pointer that getenv returned.
  const std::string keep = saved ? saved : "";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lcAll);
    setenv("LC_ALL", c.lcAll, 1);
    EXPECT_EQ(eng::HostFacts::CountryCode(), c.country);
  }
  if (saved) {
    setenv("LC_ALL", keep.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
}

TEST(HostFacts, CleanTextKeepsValidUtf8AndReplacesTheRest) {
  struct Case {
    std::string in;
    size_t max;
    std::string out;
  };
  const Case cases[] = {
      {"Linux 6.1", 64, "Linux 6.1"},
      {"金币", 64, "金币"},
      {"a\xff" "b", 64, "a?b"},
      {"\xe9\x87", 64, "??"},             // a cut sequence
      {"\xc0\xaf", 64, "??"},             // overlong "/"
      {"\xed\xa0\x80", 64, "???"},        // a surrogate
      {"tab\there", 64, "tab?here"},
      {"金币", 4, "金"},                  // never cut inside a character
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(eng::HostFacts::CleanText(c.in, c.max), c.out);
  }
}

class AdvertisingIdStandInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = nettest::MakeTempDir("pixolet-adid-");
    nettest::InitRuntime(root_ / "data", root_ / "content");
  }
  void TearDown() override {
    // The runtime lets go of the folders before they are removed.
    nettest::ResetRuntime();
    fs::remove_all(root_);
  }
  std::string Ask(eng::AdvertisingIdStandIn& standIn, int& frames) {
    std::string id;
    bool answered = false;
    EXPECT_TRUE(standIn.RequestAdvertisingIdAsync([&](const eng::AdvertisingIdAnswer& a) {
      id = a.advertisingId;
      answered = true;
      EXPECT_TRUE(a.trackingEnabled);
      EXPECT_TRUE(a.error.empty());
    }));
    // Counting starts after the request, so an answer given inside the call itself would leave
    // frames at 0. The limit of five ends the wait when no answer comes, and the id is then empty.
    frames = 0;
    while (!answered && frames < 5) {
      eng::Runtime::Get().RunFrame();
      ++frames;
    }
    return id;
  }
  fs::path root_;
};

TEST_F(AdvertisingIdStandInTest, ARandomUuidPerInstallAnsweredAFrameLater) {
  eng::AdvertisingIdStandIn first;
  int frames = 0;
  const std::string id = Ask(first, frames);
  EXPECT_EQ(frames, 1);
  // The fixed 4 and the [89ab] are the version and variant digits of a random (version 4) UUID.
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
      << id;
  eng::AdvertisingIdStandIn again;  // a later run on the same data folder
  EXPECT_EQ(Ask(again, frames), id);
  // A second data folder stands for another install, which must get an id of its own.
  nettest::InitRuntime(root_ / "other", root_ / "content");
  eng::AdvertisingIdStandIn elsewhere;
  EXPECT_NE(Ask(elsewhere, frames), id);
}

TEST_F(AdvertisingIdStandInTest, ADamagedStoredIdIsMadeAgain) {
  eng::AdvertisingIdStandIn standIn;
  const fs::path file = fs::path(eng::AppPaths::DataDir()) / "services" / "advertising-id.txt";
  fs::create_directories(file.parent_path());
  // The unnamed stream closes at the end of this statement, so the bad text is on disk before the
  // id is asked for.
  std::ofstream(file) << "not-a-uuid\n";
  int frames = 0;
  const std::string id = Ask(standIn, frames);
  EXPECT_EQ(id.size(), 36u);
  std::ifstream in(file);
  std::string stored;
  std::getline(in, stored);
  EXPECT_EQ(stored, id);
}

}  // namespace
