/*
 * Pins the digest helpers to the well-known digests of "abc" and to two edge cases: a name passed
 * with hashing off, and a path that yields no digest.
 */
#include "sdk/util/StringUtils.h"
#include "tests/sdk/SdkFixture.h"

namespace {

class StringUtilsTest : public SdkTest {};

TEST_F(StringUtilsTest, PackNamesStayWhileHashingIsOffAndDigestsAreHex) {
  EXPECT_EQ(ZovFoundation::StringUtils::Hash_SHA_1("mainshell", false), "mainshell");
  EXPECT_EQ(ZovFoundation::StringUtils::Sha1Hex("abc", true), "A9993E364706816ABA3E25717850C26C9CD0D89D");
  EXPECT_EQ(ZovFoundation::StringUtils::Md5Sum("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(ZovFoundation::StringUtils::ComputeSHA1((dir_ / "none").string()), "");
}

}  // namespace
