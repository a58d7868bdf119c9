/*
 * Pins exact results of the utility helpers, mostly as input and expected output side by side:
 * positions and splices, paths, hashes, number and size texts, format strings, argument checks,
 * and file writing and copying. The first two tables share one rule for positions: a negative
 * start counts from the end, no length means the rest, and anything out of range is cut to fit.
 * The file tests work inside the fixture's dir_.
 */
#include <filesystem>
#include <fstream>

#include "core/util/Digest.h"
#include "core/util/Arr.h"
#include "core/util/FileUtil.h"
#include "core/util/Guard.h"
#include "core/util/NumbersUtil.h"
#include "core/util/Str.h"
#include "core/util/TextFormatter.h"
#include "core/util/UtilSet.h"
#include "CoreFixture.h"

namespace {

class UtilTest : public CoreTest {};

TEST_F(UtilTest, NormalizationPositionTable) {
  struct Case {
    int start;
    std::optional<int> length;
    int wantStart, wantLength;
  };
  // Worked for a size of 10: -3 starts at 7 with 3 left; length -2 from 2 stops two before the
  // end, giving 6; 12 is cut to 10 and -20 to 0; -5 from 8 would end before the start, so it gives
  // 0.
  const Case cases[] = {
      {-3, std::nullopt, 7, 3}, {2, -2, 2, 6}, {12, 5, 10, 0}, {0, std::nullopt, 0, 10}, {-20, 3, 0, 3},
      {4, 100, 4, 6},           {8, -5, 8, 0}, {10, std::nullopt, 10, 0},
  };
  for (const auto& c : cases) {
    int start = c.start;
    std::optional<int> length = c.length;
    UtilSet::NormalizationPosition(10, start, length);
    EXPECT_EQ(start, c.wantStart) << c.start;
    EXPECT_EQ(*length, c.wantLength) << c.start;
  }
}

TEST_F(UtilTest, SpliceTable) {
  struct Case {
    int start;
    std::optional<int> length;
    std::vector<int> replacement, removed, left;
  };
  // With five elements, start -2 means index 3 and takes {4, 5}; start 9 is cut to the end, so
  // nothing is removed and 6 is appended; length 0 inserts before index 2.
  const Case cases[] = {
      {1, 2, {}, {2, 3}, {1, 4, 5}},
      {1, 2, {8, 9, 10}, {2, 3}, {1, 8, 9, 10, 4, 5}},
      {-2, std::nullopt, {}, {4, 5}, {1, 2, 3}},
      {0, std::nullopt, {7}, {1, 2, 3, 4, 5}, {7}},
      {0, std::nullopt, {}, {1, 2, 3, 4, 5}, {}},
      {9, 3, {6}, {}, {1, 2, 3, 4, 5, 6}},
      {2, 0, {0}, {}, {1, 2, 0, 3, 4, 5}},
  };
  for (const auto& c : cases) {
    std::vector<int> array{1, 2, 3, 4, 5};
    EXPECT_EQ(Arr::Splice(array, c.start, c.length, c.replacement), c.removed) << c.start;
    EXPECT_EQ(array, c.left) << c.start;
  }
  std::vector<int> a{1};
  EXPECT_EQ(Arr::Push(a, {2, 3}), 3);
  EXPECT_THROW(Arr::Pop(*std::make_unique<std::vector<int>>()), InvalidOperationError);
  // Start -3 of four is index 1, and 2 is a length, not an end index.
  EXPECT_EQ(Arr::Slice(std::vector<int>{1, 2, 3, 4}, -3, 2), (std::vector<int>{2, 3}));
  EXPECT_EQ(Arr::IndexOf(std::vector<int>{1, 2, 3, 2, 3}, {2, 3}), 1);
  EXPECT_EQ(Arr::Chunk(std::vector<int>{1, 2, 3, 4, 5}, 2).back(), (std::vector<int>{5}));
}

TEST_F(UtilTest, PathsAndSmallHelpers) {
  EXPECT_EQ(UtilSet::FixPathEndWithSlash("a/"), "a/");
  EXPECT_EQ(UtilSet::FixPathEndWithSlash("a"), "a/");
  EXPECT_EQ(UtilSet::FixPathEndWithSlash(""), "");
  EXPECT_EQ(UtilSet::ReplacePathSlash("a\\b\\c"), "a/b/c");
  EXPECT_TRUE(UtilSet::IsValidUrl("http://x"));
  EXPECT_FALSE(UtilSet::IsValidUrl("https://x"));
  // Turns characters round, not bytes; 漢 takes three bytes in UTF-8 and would be broken by a
  // byte-wise swap.
  EXPECT_EQ(UtilSet::Reverse("ab漢"), "漢ba");
  try {
    UtilSet::Reverse("");
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "str is IsNullOrEmpty！");
  }
  EXPECT_EQ(UtilSet::MD5String("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(UtilSet::MD5String(""), "");
  EXPECT_EQ(Digest::HashedPackName("mainshell", false), "mainshell");
  EXPECT_EQ(Digest::Sha1Hex("abc", true), "A9993E364706816ABA3E25717850C26C9CD0D89D");
  // Three fill characters for two sides: the odd one goes right.
  EXPECT_EQ(Str::Pad("ab", 5, "-", Str::PadTypes::Both), "-ab--");
  EXPECT_TRUE(Str::Is("pic*.png", "pic_12.png"));
  EXPECT_EQ(Str::SubstringCount("aaaa", "aa"), 2);
  EXPECT_EQ(NumbersUtil::FormatNumber(12345), "12,345");
  EXPECT_EQ(NumbersUtil::FormatNumber(123456), "123K");
  // Thousands are cut, not rounded: 12,345.678 would round to 12,346.
  EXPECT_EQ(NumbersUtil::FormatNumber(12345678), "12,345K");
}

TEST_F(UtilTest, Md5FileOfAMissingFileNamesTheFailure) {
  try {
    UtilSet::MD5File((dir_ / "missing.bin").string());
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()).rfind("md5file() fail, error:", 0), 0u);
  }
  // The temporary stream closes at the end of this statement, so the text is in the file before it
  // is hashed.
  std::ofstream((dir_ / "f.txt").string()) << "abc";
  EXPECT_EQ(UtilSet::MD5File((dir_ / "f.txt").string()), "900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(UtilTest, ByteSizesRoundHalvesToEven) {
  // An exact half goes to the even neighbour: 2.5 KB to 2, 3.5 KB to 4, and 1.5 GB to 2.
  const std::pair<double, const char*> table[] = {
      {0, "0B"}, {1023, "1023B"}, {1024, "1KB"}, {2.5 * 1024, "2KB"}, {3.5 * 1024, "4KB"}, {1536.0 * 1024 * 1024, "2GB"},
  };
  for (const auto& [size, text] : table) EXPECT_EQ(UtilSet::FormatByteSize(size), text) << size;
}

TEST_F(UtilTest, CompositeFormats) {
  EXPECT_EQ(TextFormatter::Format("{0}", 5), "5");
  // 1.125 is exact in binary and its half goes up, unlike the byte sizes, whose rule would give
  // the even 1.12.
  EXPECT_EQ(TextFormatter::Format("{0:F}", 1.125f), "1.13");
  EXPECT_EQ(TextFormatter::Format("{0:F}", 1.005f), "1.01");  // the float's decimal, not its binary tail
  EXPECT_EQ(TextFormatter::Format("{0:F1}", -0.04), "0.0");
  EXPECT_EQ(TextFormatter::Format("{0:D2}:{1:D2}", 5, 7), "05:07");
  EXPECT_EQ(TextFormatter::Format("{0:D2}", -3), "-03");
  EXPECT_EQ(TextFormatter::Format("{0:#,0}", 1234567), "1,234,567");
  EXPECT_EQ(TextFormatter::Format("{0:N1}", 1234.56), "1,234.6");
  EXPECT_EQ(TextFormatter::Format("{0:0.0}% CPU", 12.345f), "12.3% CPU");
  EXPECT_EQ(TextFormatter::Format("{0}", 0.1f), "0.1");
  // A positive width aligns right and a negative one left, and longer text is kept whole: True has
  // four characters in a width of 3.
  EXPECT_EQ(TextFormatter::Format("{0}|{1,4}|{2,-3}|", "a", 7, true), "a|   7|True|");
  EXPECT_EQ(TextFormatter::Format("{{{0}}}", "x"), "{x}");
  // Inserted text is not scanned for placeholders again.
  EXPECT_EQ(TextFormatter::Format("{0}", "{1} is text, not a format"), "{1} is text, not a format");
  std::vector<FormatArg> args{1, 2, 3, 4};
  EXPECT_EQ(TextFormatter::Format("{3}{2}{1}{0}", &args), "4321");
}

TEST_F(UtilTest, FormatErrors) {
  // Lets other exception types through, so a wrong type fails the test instead of looking like a
  // message.
  auto message = [](auto&& f) {
    try {
      f();
    } catch (const std::invalid_argument& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message([] { TextFormatter::Format(nullptr, 1); }), "Format is invalid.");
  // The cast selects the overload taking a list pointer; with both null, the format is checked
  // first.
  EXPECT_EQ(message([] { TextFormatter::Format(nullptr, static_cast<const std::vector<FormatArg>*>(nullptr)); }),
            "Format is invalid.");
  EXPECT_EQ(message([] { TextFormatter::Format("{0}", static_cast<const std::vector<FormatArg>*>(nullptr)); }),
            "Args is invalid.");
  EXPECT_NE(message([] { TextFormatter::Format("{1}", 1); }), "no error");
  EXPECT_NE(message([] { TextFormatter::Format("{0", 1); }), "no error");
  EXPECT_NE(message([] { TextFormatter::Format("}", 1); }), "no error");
}

TEST_F(UtilTest, GuardMessages) {
  std::string empty;
  try {
    Guard::NotEmptyOrNull(empty, "gameName");
    FAIL();
  } catch (const ArgumentMissingError& e) {
    EXPECT_NE(std::string(e.what()).find("gameName"), std::string::npos);
  }
  try {
    Guard::ElementNotEmptyOrNull(std::vector<std::string>{"a", ""}, "list");
    FAIL();
  } catch (const ArgumentMissingError& e) {
    EXPECT_STREQ(e.what(), "Argument element can not be Empty or Null.");
  }
}

TEST_F(UtilTest, CoverFileReplacesWholeAndLeavesNoTemporaryFiles) {
  std::string path = (dir_ / "doc.txt").string();
  // Longer than the second text, so bytes left over from it would show.
  ASSERT_TRUE(FileUtil::CoverFile(path, "old content that is longer"));
  ASSERT_TRUE(FileUtil::CoverFile(path, "新"));
  EXPECT_EQ(*FileUtil::ReadFile(path, false), "新");
  size_t files = 0;
  // Leaves settings.db out of the count; a leftover temporary file would make it 2.
  for (auto& e : std::filesystem::directory_iterator(dir_)) files += e.path().filename() != "settings.db";
  EXPECT_EQ(files, 1u);
  // A folder that cannot be written keeps nothing half-written and says so.
  EXPECT_FALSE(FileUtil::CoverFile((dir_ / "no" / "such" / "x.txt").string(), "x"));
}

TEST_F(UtilTest, ShearOutFileCopiesFromTheBuiltInContentAddress) {
  std::filesystem::create_directories(dir_ / "content" / "mainshell");
  std::ofstream((dir_ / "content" / "mainshell" / "a.bundle").string(), std::ios::binary) << "BUNDLE";
  std::string source = Env::AppContentPath() + "mainshell/a.bundle";
  std::string dest = Env::StorePath() + "mainshell/a.bundle";
  FileUtil::CreateFolderForFile(dest);
  // ShearOutFile returns a step to be run, so a component has to start it.
  auto* host = eng::SceneObject::Create("host")->AddComponent<eng::Component>();
  host->StartStep(FileUtil::ShearOutFile(source, dest));
  // This source was not created; the copy must end without leaving a file at the destination.
  host->StartStep(FileUtil::ShearOutFile(Env::AppContentPath() + "missing", Env::StorePath() + "missing"));
  Frames(1);
  EXPECT_EQ(*FileUtil::ReadFile(dest, false), "BUNDLE");
  EXPECT_FALSE(std::filesystem::exists(Env::StorePath() + "missing"));
}

}  // namespace
