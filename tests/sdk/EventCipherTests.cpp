// The event batches' cipher against known answers, the collector's side of it,
// and the statistics group of the event device facts.
#include <gtest/gtest.h>

#include "sdk/device/ZovDeviceCommonInfoFetcher.h"
#include "sdk/events/EventSettings.h"
#include "sdk/events/SimpleEncryption.h"
#include "sdk/events/ZovEventDeviceCommonInfoFetcher.h"
#include "tools/testsupport/LoopbackBackend.h"

namespace {

using ZovEventSystem::SimpleEncryption;

// Checks the event cipher from both ends: what SimpleEncryption produces must match fixed texts
// and be readable by itself and by the backend's DecryptEvents, and bad input must be refused by
// both. It also covers which keys are usable and how the event side picks a statistics group. The
// expected ciphers belong to this key, so changing it means working them out again.
constexpr const char* kKnownKey = "0123456789abcdef";

TEST(EventCipher, KnownAnswersAndTheCollectorDecryptsEach) {
  struct Case {
    const char* plain;
    const char* cipher;
  };
  // The results are Base64 of whole padded 16-byte blocks: empty text still fills one block, 24
  // letters, and sixteen characters need a second block for the padding, 44 letters.
  const Case cases[] = {
      {"", "N3Ii4GGpJMWRzZwn6hY+1A=="},
      {"{\"a\":1}", "4Bu2yOikMUYfFkhodEsv7w=="},
      {"0123456789abcdef", "cnJ+iB7c/QEApxhoeQm1ZTdyIuBhqSTFkc2cJ+oWPtQ="},
      {"{\"event_name\":\"金币\"}", "AliXB3ruGqgyQo+YJSBSHJhjt4NylhnH6E7M+ssOQwQ="},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plain);
    EXPECT_EQ(SimpleEncryption::EncryptWithKey(c.plain, kKnownKey), c.cipher);
    // The fallback text keeps a refusal from passing for the empty plain text of the first case.
    EXPECT_EQ(SimpleEncryption::DecryptWithKey(c.cipher, kKnownKey).value_or("(none)"), c.plain);
    std::string plain = "(none)";
    EXPECT_TRUE(testsupport::LoopbackBackend::DecryptEvents(c.cipher, kKnownKey, plain));
    EXPECT_EQ(plain, c.plain);
  }
}

TEST(EventCipher, TextsThatAreNoCipherOfTheKeyAreRefusedOnBothSides) {
  const std::string good = SimpleEncryption::EncryptWithKey("{\"a\":1}", kKnownKey);
  // The rows fail at different stages. The run of twenty A's is valid Base64 but decodes to 15
  // bytes, one short of a block.
  const std::string cases[] = {
      "",                                                  // nothing
      "4Bu2yOikMUYfFkhodEsv7w=",                           // not whole Base64
      "4Bu2yOik*UYfFkhodEsv7w==",                          // a letter outside the alphabet
      "AAAAAAAAAAAAAAAAAAAA",                              // not whole blocks
      SimpleEncryption::EncryptWithKey("{\"a\":1}", "fedcba9876543210"),  // another key: bad padding
  };
  for (const auto& text : cases) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(SimpleEncryption::DecryptWithKey(text, kKnownKey).has_value());
    std::string plain;
    EXPECT_FALSE(testsupport::LoopbackBackend::DecryptEvents(text, kKnownKey, plain));
  }
  // A key of the wrong length gives an empty result, which cannot be mistaken for a cipher, since
  // even empty text encrypts to a full block.
  EXPECT_EQ(SimpleEncryption::EncryptWithKey("x", "short"), "");
  EXPECT_EQ(SimpleEncryption::DecryptWithKey(good, kKnownKey).value_or(""), "{\"a\":1}");
}

TEST(EventSettings, OnlySixteenPrintableAsciiCharactersMakeAKey) {
  EXPECT_TRUE(ZovEventSystem::EventSettings::IsUsableKey(ZovEventSystem::EventSettings::kDefaultKey));
  EXPECT_TRUE(ZovEventSystem::EventSettings::IsUsableKey(kKnownKey));
  // The last two are sixteen bytes long, so length alone does not refuse them: one contains a
  // space, the other an é, which takes two bytes in UTF-8.
  for (const char* bad : {"", "0123456789abcde", "0123456789abcdefg", "0123456789abcd f", "0123456789abcdé"}) {
    EXPECT_FALSE(ZovEventSystem::EventSettings::IsUsableKey(bad)) << bad;
  }
}

TEST(EventDeviceFacts, TheStatisticsGroupHashesTheAsciiFormOfTheDeviceId) {
  using Events = ZovEventSystem::ZovEventDeviceCommonInfoFetcher;
  EXPECT_EQ(Events::AsciiForm("ab中"), "ab?");
  // The literal is split because b is a hex digit and would otherwise be read as part of the
  // escape before it.
  EXPECT_EQ(Events::AsciiForm("a\xF0\x9F\x98\x80" "b"), "a??b");  // beyond 16 bits: two characters
  EXPECT_EQ(Events::AsciiForm("a\xE4" "b"), "a?b");               // a broken byte
  EXPECT_EQ(Events::StatsChannelOf("ab中"), "group_2");
  // The client's twin hashes the UTF-8 bytes.
  EXPECT_EQ(ZovDeviceInfo::ZovDeviceCommonInfoFetcher::StatsChannelOf("ab中"), "group_1");
}

}  // namespace
