// The event library's small units: its key-value store and the kinds each type
// is kept as, the list JSON helper and its trimming, the number cipher, the
// log prefix and the request digest.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/settings/LocalSetting.h"
#include "engine/base/Log.h"
#include "sdk/events/EventSettings.h"
#include "sdk/events/JsonHelper.h"
#include "sdk/events/LocalizationHelper.h"
#include "sdk/events/SimpleEncryption.h"
#include "sdk/events/ZovEventRequest.h"
#include "sdk/events/ZovEventSystemLogger.h"
#include "tests/core/CoreFixture.h"

namespace {

using ZovEventSystem::SimpleEncryption;
using ZovEventSystem::Utils::JsonHelper;
using ZovEventSystem::Utils::LocalizationHelper;
using ZovEventSystem::Utils::LocalizationPrefsStore;

// These tests exercise the library's helpers one by one, with no tracker and no collector. Store
// tests write through the shared LocalizationHelper and read back through it, from the disk copy
// or through LocalSetting, so they pin the stored kind as well as the value. The JSON, cipher and
// digest tests compare exact texts, since a changed member order or byte order would alter what is
// sent or kept. Event settings are shared by the whole process, so the cipher test sets its key
// first and resets them at the end.
class EventStore : public CoreTest {
 protected:
  static LocalizationHelper& Store() { return LocalizationHelper::Instance(); }
};

TEST_F(EventStore, EachTypeIsKeptAsItsKindAndSavedAtOnce) {
  Store().Save<int>("i", 42);
  Store().Save<bool>("yes", true);
  Store().Save<bool>("no", false);
  Store().Save<float>("f", 0.25f);
  Store().Save<std::string>("s", "金币");
  Store().Save<double>("d", 0.1);
  Store().Save<int64_t>("big", int64_t{1} << 40);
  Store().Save<std::vector<int>>("list", {1, 2});  // no kind for it: not written

  // What a process killed now finds: each Save also saved the store.
  auto disk = OnDisk();
  EXPECT_EQ(disk->GetInt("i", 0), 42);
  // A bool is kept as the int 1 or 0. The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(disk->GetInt("yes", -1), 1);
  EXPECT_EQ(disk->GetInt("no", -1), 0);
  EXPECT_EQ(disk->GetFloat("f", 0), 0.25f);
  EXPECT_EQ(disk->GetString("s", ""), "金币");
  // Doubles have no number kind in the store and go as text.
  EXPECT_EQ(disk->GetString("d", ""), "0.1");
  // 1 << 40 is 1099511627776, too large for 32 bits, so an int64 also goes as text.
  EXPECT_EQ(disk->GetString("big", ""), "1099511627776");
  EXPECT_FALSE(disk->Has("list"));
  disk.reset();

  struct Read {
    const char* what;
    bool ok;
  };
  // Each default differs from the value stored under its key, so a result shows where it came
  // from: Get<bool>("no", true) must return false. Saving and reading are not symmetric for
  // double: 0.1 was saved, yet Get<double> gives back the default, and only the text reader sees
  // it. A key of another kind counts as missing.
  const Read reads[] = {
      {"int", Store().Get<int>("i", 0) == 42},
      {"bool true only for 1", Store().Get<bool>("yes", false) && !Store().Get<bool>("no", true)},
      {"float", Store().Get<float>("f", 0) == 0.25f},
      {"text", Store().Get<std::string>("s", "") == "金币"},
      {"a double only as text", Store().Get<double>("d", -1.0) == -1.0 && Store().Get<std::string>("d", "") == "0.1"},
      {"missing int: default", Store().Get<int>("none", 7) == 7},
      {"missing bool: default", Store().Get<bool>("none", true)},
      {"missing text, null default: null", !Store().Get<std::optional<std::string>>("none", std::nullopt)},
      {"int under a text key: default", Store().Get<int>("s", 7) == 7},
      {"text under an int key: default", Store().Get<std::optional<std::string>>("i", std::nullopt) == std::nullopt},
      {"bool under a float key: default", Store().Get<bool>("f", true)},
  };
  for (const auto& r : reads) EXPECT_TRUE(r.ok) << r.what;
}

TEST_F(EventStore, CommonKeysAreUsedAsGivenAndOthersCarryTheSceneName) {
  // The scene must be loaded first, as the second form of the key is built from the current
  // scene's name.
  eng::World::Get().LoadScene("Game");
  EXPECT_EQ(LocalizationPrefsStore::GetCurrenLevelKey("init_time", true), "init_time");
  EXPECT_EQ(LocalizationPrefsStore::GetCurrenLevelKey("init_time", false), "app_init_time_Game");
  Store().Save<int>("plain", 3);
  // The helper writes into the same store as LocalSetting and under the same name, so a key used
  // on both sides is one entry.
  EXPECT_EQ(LocalSetting::GetInt("plain", 0), 3);
}

// A sample list element. Fields names each member once and serves both writing and reading, so the
// order of its calls is the member order in the JSON.
struct Row {
  std::string name;
  int count = 0;
  bool on = false;
  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("count", count);
    v("on", on);
  }
};

TEST(EventJsonHelper, ListsTravelAsTheArrayAloneAndReadBack) {
  EXPECT_EQ(JsonHelper::ListToJson(std::vector<int>{1, 2, 3}), "[1,2,3]");
  EXPECT_EQ(JsonHelper::ListToJson(std::vector<int>{}), "[]");
  // The brace and colon inside the name would mislead code that cut the text at punctuation
  // instead of parsing it.
  const std::string rows = JsonHelper::ListToJson(std::vector<Row>{{"a}b:", 2, true}, {"", 0, false}});
  EXPECT_EQ(rows, R"([{"name":"a}b:","count":2,"on":true},{"name":"","count":0,"on":false}])");
  const auto back = JsonHelper::JsonToList<Row>(rows);
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->size(), 2u);
  EXPECT_EQ((*back)[0].name, "a}b:");
  EXPECT_EQ((*back)[0].count, 2);
  // Not an array of the kind: none, never a throw.
  for (const char* bad : {"", "{", "{\"a\":1}", "[1,", "1]}, {\"x\":["}) {
    // An object is refused even though it is valid JSON, and the last text closes brackets it
    // never opened.
    EXPECT_FALSE(JsonHelper::JsonToList<int>(bad).has_value()) << bad;
  }
}

// A member goes only if its value is an empty text, its name is plain and another member follows.
// In {"a":"","b":"","c":0} both a and b go because c follows; in {"a":1,"b":""} nothing follows b,
// so it stays.
TEST(EventJsonHelper, TrimmingDropsEmptyTextsOfPlainNamesThatAnotherMemberFollows) {
  struct Case {
    const char* what;
    const char* object;
    const char* trimmed;
  };
  const Case cases[] = {
      {"empty then more: dropped", R"({"a":"","b":1})", R"({"b":1})"},
      {"the last member stays", R"({"a":1,"b":""})", R"({"a":1,"b":""})"},
      {"runs of them go", R"({"a":"","b":"","c":0})", R"({"c":0})"},
      {"names of letters, digits, _ and @", R"({"x_1@y":"","z":1})", R"({"z":1})"},
      {"other names stay", R"({"a-b":"","a b":"","z":1})", R"({"a-b":"","a b":"","z":1})"},
      {"zero, false and null stay", R"({"n":0,"f":false,"u":null,"z":1})", R"({"n":0,"f":false,"u":null,"z":1})"},
      {"nested objects too", R"({"o":{"a":"","b":2},"z":1})", R"({"o":{"b":2},"z":1})"},
      {"a text that looks like a member is kept whole", R"({"t":"\"a\":\"\",","z":1})", R"({"t":"\"a\":\"\",","z":1})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto doc = eng::json::Json::parse(c.object);
    // Trims the document in place; the dump below then also checks that the remaining members kept
    // their order.
    JsonHelper::TrimEmptyFields(doc);
    EXPECT_EQ(doc.dump(), c.trimmed);
  }
  // The name can go because count follows it, while a count of 0 and a false flag stay.
  EXPECT_EQ(JsonHelper::ListToJsonAndTrimmingEmptyFields(std::vector<Row>{{"", 3, false}, {"", 0, true}}),
            R"([{"count":3,"on":false},{"count":0,"on":true}])");
}

TEST(EventNumberCipher, NumbersGoAsTheCipherOfTheirFourBytesAndComeBack) {
  // The key has to be set before the first call, as the expected ciphers below hold only under it.
  ZovEventSystem::EventSettings::Current().key = "0123456789abcdef";
  // Known answers: the cipher of "AQAAAA==", "/////w==" and "AADAPw==" under that key.
  EXPECT_EQ(SimpleEncryption::EncryptInt(1), "Ocr1voRLCVyopE13Sc+YJw==");
  // The number's bytes are taken low byte first, then written as Base64 and encrypted: 1 is 01 00
  // 00 00, or "AQAAAA==", and -1 is four FF bytes, or "/////w==".
  EXPECT_EQ(SimpleEncryption::EncryptInt(-1), "F3LWGF1igthAfA/MQbr4VQ==");
  EXPECT_EQ(SimpleEncryption::EncryptFloat(1.5f), "oxYjPmI6ckEtEFwiiizsdg==");
  for (int32_t v : {0, 1, -1, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}) {
    EXPECT_EQ(SimpleEncryption::DecryptInt(SimpleEncryption::EncryptInt(v)), v);
  }
  for (float v : {0.0f, -0.0f, 1.5f, -3.25e-7f, std::numeric_limits<float>::max()}) {
    const auto back = SimpleEncryption::DecryptFloat(SimpleEncryption::EncryptFloat(v));
    ASSERT_TRUE(back.has_value());
    // -0.0f == 0.0f is true, so the equality below would not notice a lost sign.
    EXPECT_EQ(std::signbit(*back), std::signbit(v));
    EXPECT_EQ(*back, v);
  }
  // NaN equals nothing, itself included, so it needs its own check; the fallback of 0 makes a
  // missing result fail too.
  EXPECT_TRUE(std::isnan(SimpleEncryption::DecryptFloat(SimpleEncryption::EncryptFloat(NAN)).value_or(0.0f)));
  // Not a cipher, a cipher of a text that is no Base64 number, a number of another size: none.
  for (const std::string& bad : {std::string("not base64"), SimpleEncryption::EncryptString("{\"a\":1}"),
                                 SimpleEncryption::EncryptString("AQAAAAAA")}) {
    // "AQAAAAAA" is good Base64 but decodes to six bytes, not four, so the size check has to
    // refuse it.
    EXPECT_FALSE(SimpleEncryption::DecryptInt(bad).has_value()) << bad;
    EXPECT_FALSE(SimpleEncryption::DecryptFloat(bad).has_value()) << bad;
  }
  ZovEventSystem::EventSettings::Reset();
}

TEST(EventSystemLogger, EachLevelCarriesThePrefix) {
  // The capture must exist before the calls, as it holds what is logged during its life.
  eng::LogCapture cap;
  ZovEventSystem::ZovEventSystemLogger::LogInfo("one");
  ZovEventSystem::ZovEventSystemLogger::LogWarning("two");
  ZovEventSystem::ZovEventSystemLogger::LogError("three");
  EXPECT_TRUE(cap.Contains("[info] ZovEventSystemLogger: one"));
  EXPECT_TRUE(cap.Contains("[warning] ZovEventSystemLogger: two"));
  EXPECT_TRUE(cap.Contains("[error] ZovEventSystemLogger: three"));
}

TEST(EventRequest, Md5SumIsLowerCaseHexOfTheUtf8Bytes) {
  using Request = ZovEventSystem::ZovEventRequest<ZovEventSystem::ZovMonetizationEventOperation,
                                                  ZovEventSystem::ZovMonetizationEventInput,
                                                  ZovEventSystem::ZovMonetizationEventOutput>;
  EXPECT_EQ(Request::Md5Sum(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Request::Md5Sum("abc"), "900150983cd24fb0d6963f7d28e17f72");
  // The two characters are six bytes in UTF-8, and the digest runs over those bytes, not over
  // characters.
  EXPECT_EQ(Request::Md5Sum("金币"), "7402599bc6350c095fb3ca545d950480");
}

}  // namespace
