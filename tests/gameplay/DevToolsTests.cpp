// The developer converters: the animation table, the sample unlock ladder and
// the picture server's list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "core/util/Digest.h"
#include "engine/base/Log.h"
#include "engine/json/JsonBinding.h"
#include "gameplay/devtools/AnimationTableExchange.h"
#include "gameplay/devtools/ExportUnlockAssetsJson.h"
#include "gameplay/devtools/PictureCheck.h"
#include "gameplay/devtools/PictureList.h"
#include "gameplay/picture/FrameTable.h"
#include "gameplay/picture/SerializeUtil.h"

namespace fs = std::filesystem;
namespace pb = ProtobufData::pb;

namespace {

// Holds the scratch folder that the converters read from and write to. SetUp clears what an
// aborted earlier run may have left under the same name, and TearDown removes the folder again, so
// a test finds nothing but the files it wrote itself.
class DevTools : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name and the process id both go into the folder name, so two tests, or two runs
    // of one test at the same time, do not share files.
    dir_ = fs::temp_directory_path() /
           ("pixolet_devtools_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    eng::SetLogLevel(eng::LogLevel::Info);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Binary mode keeps the bytes as given, which the protobuf and MD5 tests depend on. The stream
  // is a temporary, so it is flushed and closed when the statement ends and the file is complete
  // before the converter opens it.
  static void Write(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
  }
  // A file that cannot be opened reads as an empty string, so a missing output shows up as a parse
  // failure in the caller, not here.
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  fs::path dir_;
};

// The keys are text, but the order must be that of the numbers: as text "10" would come before
// "2". "1.5" and "1.50" are the same number, so the one met first (index 1) stays and index 3
// goes; "later" is no number and is dropped. That leaves 1.5, 2 and 10 with the indexes 1, 0 and
// 2.
TEST_F(DevTools, TheAnimationTableComesOutSortedByNumberWithTheFirstOfEqualKeys) {
  pb::PTextFrameData source;
  int index = 0;
  for (const char* key : {"2", "1.5", "10", "1.50", "later"}) {
    auto* e = source.add_framedic();
    e->set_key(key);
    // The index marks an entry with its place in the source, which is how the result shows which
    // of two equal keys survived.
    e->mutable_value()->add_objframedatas()->set_index(index++);
  }
  Write(dir_ / "Ori.bytes", source.SerializeAsString());
  eng::LogCapture capture;
  std::string error;
  ASSERT_TRUE(AnimationTableExchange::Exchange((dir_ / "Ori.bytes").string(), dir_.string(), &error)) << error;
  // The figures in the two log lines match the five entries put in and the three that come out.
  EXPECT_TRUE(capture.Contains("5           11111111"));
  EXPECT_TRUE(capture.Contains("3写入动作数据完成"));
  pb::PFrameData back;
  ASSERT_TRUE(SerializeUtil::ReadData((dir_ / FrameTable::FileName).string(), back));
  std::vector<float> keys;
  std::vector<int> firsts;
  for (const auto& e : back.framedic()) {
    keys.push_back(e.key());
    firsts.push_back(e.value().objframedatas(0).index());
  }
  EXPECT_EQ(keys, (std::vector<float>{1.5f, 2.0f, 10.0f}));
  EXPECT_EQ(firsts, (std::vector<int>{1, 0, 2}));
}

// Three refusals: a source that does not exist, one that is no protobuf message, and a good source
// with an output folder that does not exist. A refusal must set the error text and leave no table
// behind.
TEST_F(DevTools, TheAnimationConverterRefusesWhatItCannotReadOrWrite) {
  // Four bytes with the continuation bit set make a number that never ends, so protobuf cannot
  // read even the first field tag.
  Write(dir_ / "junk.bytes", std::string("\xff\xff\xff\xff", 4));
  pb::PTextFrameData source;
  source.add_framedic()->set_key("1");
  Write(dir_ / "Ori.bytes", source.SerializeAsString());
  struct Case {
    fs::path source, out;
  };
  for (const Case& c : {Case{dir_ / "missing.bytes", dir_}, Case{dir_ / "junk.bytes", dir_},
                        Case{dir_ / "Ori.bytes", dir_ / "no-such-folder"}}) {
    std::string error;
    EXPECT_FALSE(AnimationTableExchange::Exchange(c.source.string(), c.out.string(), &error)) << c.source;
    EXPECT_FALSE(error.empty());
    // Both places are checked because in the last case the output folder is not dir_: the table
    // must not land in either.
    EXPECT_FALSE(fs::exists(dir_ / FrameTable::FileName)) << c.source;
    EXPECT_FALSE(fs::exists(c.out / FrameTable::FileName)) << c.source;
  }
}

// The exporter's file is read back through UnlockAssetList, so this tests that the writer and the
// reader agree on the form. Step i needs level 50 * (i + 1), that is 50, 100 and so on to 500, and
// holds one asset whose value is i.
TEST_F(DevTools, TheUnlockExporterWritesTenStepsTheLadderReaderTakes) {
  std::string error;
  ASSERT_TRUE(ExportUnlockAssetsJson::exportJson(dir_.string(), 7, &error)) << error;
  UnlockAssetList list;
  ASSERT_TRUE(eng::json::FromJson(Read(dir_ / "Resources" / "UnlockAssetInfo.json"), list, &error)) << error;
  ASSERT_EQ(list.Res.size(), 10u);
  std::set<std::string> kinds;
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(list.Res[i].needLevel, 50 * (i + 1));
    ASSERT_EQ(list.Res[i].asset.size(), 1u);
    kinds.insert(list.Res[i].asset.begin()->first);
    EXPECT_EQ(list.Res[i].asset.begin()->second, i);
  }
  // Checks that no other kind appears; it does not ask that the three kinds all turn up among the
  // ten steps.
  for (const std::string& k : kinds) EXPECT_TRUE(k == "skin" || k == "path" || k == "floor") << k;
  // The base folder has to exist beforehand: the exporter fails instead of creating it.
  EXPECT_FALSE(ExportUnlockAssetsJson::exportJson((dir_ / "nowhere").string(), 7, &error));
}

// data.json goes into the parent of the picture folder, so the list is not itself among the files
// it names. The names lose their extension, and the MD5 is taken over the file's bytes.
TEST_F(DevTools, ThePictureListNamesEachFileWithItsMd5BesideTheFolder) {
  fs::create_directories(dir_ / "Picture");
  Write(dir_ / "Picture" / "heart.png", "heart bytes");
  Write(dir_ / "Picture" / "star.png", "star bytes");
  std::string error;
  ASSERT_TRUE(PictureList::UpdateJson((dir_ / "Picture").string(), &error)) << error;
  const auto list = eng::json::Json::parse(Read(dir_ / "data.json"));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]["name"], "heart");
  EXPECT_EQ(list[0]["md5"], Digest::Md5Hex("heart bytes"));
  EXPECT_EQ(list[1]["name"], "star");
  EXPECT_EQ(list[1]["md5"].get<std::string>().size(), 32u);
  EXPECT_FALSE(PictureList::UpdateJson((dir_ / "none").string(), &error));
}

using PictureList::PicInfo;

// Builds a string of MD5 length from one character. It passes as an MD5 when c is a lower-case hex
// digit; the parser test below passes 'A' to get one that is refused.
std::string Md5Of(char c) { return std::string(32, c); }

// NeedUpdate answers with one flag for each picture of the reply. With lists of equal length the
// flag follows the MD5, so changing entry 1 gives false, true, false. With no stored list, or one
// of another length, everything is fetched, even though the first two entries of the shorter list
// still match.
TEST_F(DevTools, ThePictureCheckDownloadsWhatChangedOnly) {
  const std::vector<PicInfo> reply = {{"a", Md5Of('1')}, {"b", Md5Of('2')}, {"c", Md5Of('3')}};
  struct Case {
    const char* what;
    std::optional<std::vector<PicInfo>> stored;
    std::vector<bool> need;
  };
  std::vector<PicInfo> oneChanged = reply;
  oneChanged[1].md5 = Md5Of('9');
  for (const Case& c : {Case{"none stored", std::nullopt, {true, true, true}},
                        Case{"one md5 changed", oneChanged, {false, true, false}},
                        Case{"another length", std::vector<PicInfo>{reply[0], reply[1]}, {true, true, true}},
                        Case{"none changed", reply, {false, false, false}}}) {
    EXPECT_EQ(PictureCheck::NeedUpdate(c.stored, reply), c.need) << c.what;
  }
}

// One bad entry is enough to refuse the list. An empty array is still a list, so callers can tell
// "no pictures" from "no valid reply". A name with a slash would lead to another folder if used as
// a file name.
TEST_F(DevTools, APictureListWithAnUnsafeNameOrMd5IsNoList) {
  const std::string md5 = Md5Of('a');
  EXPECT_TRUE(PictureCheck::ParseList("[{\"name\": \"heart_01-b\", \"md5\": \"" + md5 + "\"}]"));
  EXPECT_TRUE(PictureCheck::ParseList("[]"));
  // The plain literals are wrapped in std::string because a braced list in a range-for needs
  // elements of one type, and the joined ones are already strings.
  for (const std::string& bad :
       {"[{\"name\": \"../x\", \"md5\": \"" + md5 + "\"}]", "[{\"name\": \"a/b\", \"md5\": \"" + md5 + "\"}]",
        "[{\"name\": \"\", \"md5\": \"" + md5 + "\"}]", "[{\"name\": \"" + std::string(65, 'n') + "\", \"md5\": \"" + md5 + "\"}]",
        "[{\"name\": \"ok\", \"md5\": \"" + Md5Of('A') + "\"}]", std::string("[{\"name\": \"ok\", \"md5\": \"abc\"}]"),
        std::string("{\"name\": \"ok\"}"), std::string("not json"), std::string("[1]")}) {
    EXPECT_FALSE(PictureCheck::ParseList(bad)) << bad;
  }
}

// A width of 50 is cut into 4 by 4 groups. 50 / 4 is not whole, so the columns start at 0, 13, 25
// and 37 and the last ends at 50, steps of 13, 12, 12 and 13 that leave no pixel over. The groups
// run row by row: index 4 opens the second row at y 13. A width of 30 gives 2 by 2 groups of 15,
// 10 gives one, and 20 gives none.
TEST_F(DevTools, PicturesAreCutIntoGroupsByTheirWidth) {
  const auto cuts = PictureCheck::CutGroups(50);
  ASSERT_EQ(cuts.size(), 16u);
  std::vector<int> edges;
  for (int i = 0; i < 4; ++i) edges.push_back(cuts[i].x);
  edges.push_back(cuts[3].x + cuts[3].width);
  EXPECT_EQ(edges, (std::vector<int>{0, 13, 25, 37, 50}));
  EXPECT_EQ(cuts[4].y, 13);
  EXPECT_EQ(PictureCheck::CutGroups(30).size(), 4u);
  EXPECT_EQ(PictureCheck::CutGroups(30)[3], (PictureCheck::Rect{15, 15, 15, 15}));
  EXPECT_EQ(PictureCheck::CutGroups(10).size(), 1u);
  EXPECT_TRUE(PictureCheck::CutGroups(20).empty());
  EXPECT_TRUE(cuts[0].Holds(12, 0));
  EXPECT_FALSE(cuts[0].Holds(13, 0));  // the next group's first column
}

TEST_F(DevTools, SmallSameColourRegionsOfTheShownGroupAreRed) {
  // 10 x 10, one group, white, with a diagonal run of 4 black pixels (one
  // region through the corners), 5 blue in a row, and a lone red pixel.
  eng::RgbaImage image;
  image.width = image.height = 10;
  image.rgba.assign(400, 255);
  // Pixels are stored row by row with four bytes each. Alpha is left at the 255 set above, so
  // painted pixels stay opaque.
  auto paint = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    const size_t i = (static_cast<size_t>(y) * 10 + x) * 4;
    image.rgba[i] = r, image.rgba[i + 1] = g, image.rgba[i + 2] = b;
  };
  for (int k = 0; k < 4; ++k) paint(k, k, 0, 0, 0);
  for (int k = 0; k < 5; ++k) paint(k + 2, 8, 0, 0, 255);
  // The red value is 200, not 255, so a 255 found here in the overlay was painted by the check and
  // not copied from the picture.
  paint(9, 0, 200, 0, 0);
  const auto groups = PictureCheck::BuildGroups(image);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].Nodes.size(), 100u);
  int regions = 0;
  const eng::RgbaImage overlay = PictureCheck::SmallRegionOverlay(image, groups[0], &regions);
  EXPECT_EQ(regions, 4);  // white, black, blue, the lone pixel
  // Looks at the red and alpha bytes alone, which a copied white pixel would satisfy too. That is
  // why the white pixel at (5, 5) is tested as well and must fail.
  auto red = [&](int x, int y) {
    const size_t i = (static_cast<size_t>(y) * 10 + x) * 4;
    return overlay.rgba[i] == 255 && overlay.rgba[i + 3] == 255;
  };
  EXPECT_TRUE(red(0, 0) && red(3, 3) && red(9, 0));
  EXPECT_FALSE(red(2, 8)) << "five pixels are not small";
  EXPECT_FALSE(red(5, 5));
  // A 30-wide picture: another group's pixels stay clear.
  eng::RgbaImage wide;
  wide.width = wide.height = 30;
  wide.rgba.assign(30 * 30 * 4, 255);
  // Clearing the red byte is enough to make this pixel a colour of its own. At (16, 16) it lies in
  // the group that starts at (15, 15), index 3 of the four.
  wide.rgba[(16 * 30 + 16) * 4] = 0;  // a lone pixel in the last group
  const auto four = PictureCheck::BuildGroups(wide);
  ASSERT_EQ(four.size(), 4u);
  const eng::RgbaImage first = PictureCheck::SmallRegionOverlay(wide, four[0]);
  EXPECT_EQ(first.rgba[(16 * 30 + 16) * 4 + 3], 0);
  const eng::RgbaImage last = PictureCheck::SmallRegionOverlay(wide, four[3]);
  EXPECT_EQ(last.rgba[(16 * 30 + 16) * 4 + 3], 255);
}

}  // namespace
