/*
 * Checks the picture records from colours up to whole files: exact colour comparison, the palettes
 * and look-up table built on it, the protobuf form of the records, and the frame table made from
 * text keys. Much of it rests on two rules, that colours differ if one bit of a channel's value
 * differs, and that the first of several equal entries wins. Test lists carry an index as a
 * marker, so the result shows which source entry it came from. The last test joins the parts by
 * writing, converting and reading one file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "gameplay/picture/ExFrameData.pb.h"
#include "gameplay/picture/FrameTable.h"
#include "gameplay/picture/PColor.h"
#include "gameplay/picture/PColorTable.h"
#include "gameplay/picture/PictureColors.h"
#include "gameplay/picture/PictureRecords.pb.h"
#include "gameplay/picture/ProtolDataExtend.h"
#include "gameplay/picture/SerializeUtil.h"

using ProtobufData::PColor;
namespace pb = ProtobufData::pb;

namespace {

// Gives a list of one object whose index tells it apart from the others. The x position is set as
// well, so the entry still has content when the index is 0, a value that may not be written at
// all.
pb::PObjFrameDataList ListWithIndex(int index) {
  pb::PObjFrameDataList list;
  auto* d = list.add_objframedatas();
  d->set_index(index);
  d->mutable_pos()->set_x(1.5f);
  return list;
}

// The process id keeps runs at the same time from writing to one file. Nothing is created here,
// and the caller removes what it writes.
std::string TempFile(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(::getpid()))).string();
}

}  // namespace

TEST(PictureRecords, ColoursCompareExactly) {
  EXPECT_TRUE(PColor(1, 0, 0, 1).Equals(PColor(1, 0, 0, 1)));
  // 0.99999994 is the nearest float below 1, so this is the smallest step that can make two
  // colours differ there.
  EXPECT_FALSE(PColor(1, 0, 0, 1).Equals(PColor(1, 0, 0, 0.99999994f)));
  EXPECT_TRUE(PColor(1, 0, 0, 1).sameColor(glm::vec4(1, 0, 0, 1)));
  EXPECT_EQ(PColor(1, 0, 0.5f, 1).ToString(), "PColor<RGBA>(1,0,0.5,1,)");
  // Two colours a bit apart are two palette entries.
  eng::SvgDocument doc;
  doc.elements.push_back({eng::SvgElement::Kind::Circle, 0, 0, {1, 0, 0, 1}, {}});
  doc.elements.push_back({eng::SvgElement::Kind::Circle, 0, 0, {1, 0, 0, 0.99999994f}, {}});
  doc.elements.push_back({eng::SvgElement::Kind::Circle, 0, 0, {1, 0, 0, 1}, {}});
  int circles = 0;
  EXPECT_EQ(PictureColors::Palette(doc, &circles).size(), 2u);
  EXPECT_EQ(circles, 3);
}

// The pixels are set in another order than the one expected, so the palette order can only come
// from the scan. It starts at y 0: red, then the faint blue, then on the next row the full blue.
// The pixel with alpha 0 is passed over, which leaves 3. The two blues differ in alpha alone and
// stay separate.
TEST(PictureRecords, BitmapPaletteIsOpaqueColoursInFirstSeenOrderFromTheBottom) {
  auto tex = eng::Texture::Create(2, 2);
  tex->SetPixel(0, 1, {0, 0, 255, 255});
  tex->SetPixel(1, 1, {0, 0, 0, 0});
  tex->SetPixel(0, 0, {255, 0, 0, 255});
  tex->SetPixel(1, 0, {0, 0, 255, 1});  // alpha 1/255 counts as opaque
  int opaque = 0;
  auto palette = PictureColors::Palette(*tex, &opaque);
  EXPECT_EQ(opaque, 3);
  ASSERT_EQ(palette.size(), 3u);
  EXPECT_EQ(palette[0], PColor(1, 0, 0, 1));
  EXPECT_EQ(palette[1], PictureColors::FromPixel({0, 0, 255, 1}));
  EXPECT_EQ(palette[2], PColor(0, 0, 1, 1));
}

// The board's colour look-up: every colour of a large palette found by its
// exact value (a last-bit difference is another colour, -0 is 0), the first
// index kept for a repeat, and an unknown colour answered -1, across growth.
TEST(PictureRecords, ColourTableFindsEachColourByExactValueAndKeepsTheFirstIndex) {
  ProtobufData::PColorTable table(4);  // grows several times below
  std::vector<PColor> colours;
  // Treats i as a number with digits of base 17 and 13, so no colour repeats: 17 * 13 = 221, and
  // 3000 / 221 keeps the last digit at 13 or below. For i = 240 the digits are 2, 1 and 1, giving
  // 2/16, 1/12 and 1/13.
  for (int i = 0; i < 3000; ++i) colours.emplace_back((i % 17) / 16.0f, (i / 17 % 13) / 12.0f, (i / 221) / 13.0f, 1.0f);
  for (size_t i = 0; i < colours.size(); ++i) EXPECT_TRUE(table.Insert(colours[i], static_cast<int>(i)));
  // The refused insert must not replace the index either: the loop below still expects 5 for this
  // colour, not 99.
  EXPECT_FALSE(table.Insert(colours[5], 99));
  EXPECT_EQ(table.Size(), colours.size());
  for (size_t i = 0; i < colours.size(); ++i) ASSERT_EQ(table.Find(colours[i]), static_cast<int>(i)) << i;
  EXPECT_EQ(table.Find(PColor(0.5f, 0.5f, 0.5f, 0.5f)), -1);
  EXPECT_EQ(table.Find(PColor(std::nextafter(1.0f, 0.0f), 0, 0, 1)), -1);
  // -0 and 0 compare equal but have different bits, so a look-up working on the raw bits would
  // miss one of them.
  EXPECT_EQ(table.Find(PColor(-0.0f, 0, 0, 1)), table.Find(PColor(0, 0, 0, 1)));
  // A table without entries must not take an unused slot for the colour made of zeros.
  EXPECT_EQ(ProtobufData::PColorTable().Find(PColor(0, 0, 0, 0)), -1);
}

TEST(PictureRecords, FreshRecordsHaveEmptyListsAndEncodeToNothing) {
  EXPECT_EQ(pb::PPicture().ByteSizeLong(), 0u);
  EXPECT_EQ(pb::PPath().ByteSizeLong(), 0u);
  EXPECT_EQ(pb::PObjFrameDataList().ByteSizeLong(), 0u);
  EXPECT_EQ(pb::PJsonData().ByteSizeLong(), 0u);
  EXPECT_EQ(pb::PFrameData().ByteSizeLong(), 0u);
  EXPECT_EQ(pb::PPicture().colortypes_size(), 0);
  pb::PColor c;
  c.set_r(0.25f);
  // Channels that were never set read as 0, alpha included, so a record with red alone is fully
  // transparent.
  EXPECT_EQ(ProtolDataExtend::GetColor(c), glm::vec4(0.25f, 0, 0, 0));
}

// An entry is a map entry on the wire: key (float) at field 1, value at field 2,
// every entry at field 1 of the table.
TEST(PictureRecords, FrameTableIsWireIdenticalToAFloatKeyedMap) {
  pb::PFrameData table;
  auto* e = table.add_framedic();
  e->set_key(0.5f);
  // Called for its effect: asking for the mutable value marks it as present, so an empty value is
  // still written to the bytes.
  e->mutable_value();
  std::string bytes;
  ASSERT_TRUE(table.SerializeToString(&bytes));
  const unsigned char want[] = {0x0A, 0x07, 0x0D, 0x00, 0x00, 0x00, 0x3F, 0x12, 0x00};
  ASSERT_EQ(bytes.size(), sizeof want);
  EXPECT_EQ(std::memcmp(bytes.data(), want, sizeof want), 0);
  // A second message type reads the same bytes, which shows that the form does not depend on the
  // class that wrote it.
  ex::PFrameData twin;
  ASSERT_TRUE(twin.ParseFromString(bytes));
  EXPECT_FLOAT_EQ(twin.framedic(0).key(), 0.5f);
}

// "0.5" and "0.50" are one time, so index 0 stays and index 1 goes. "soon" is named in the log and
// left out. Sorted by time, the table holds 0.1 with index 2 and then 0.5 with index 0.
TEST(PictureRecords, TextKeysConvertSortedAndTheFirstOfEqualTimesIsKept) {
  pb::PTextFrameData source;
  const char* keys[] = {"0.5", "0.50", "0.1", "soon"};
  for (int i = 0; i < 4; ++i) {
    auto* e = source.add_framedic();
    e->set_key(keys[i]);
    *e->mutable_value() = ListWithIndex(i);
  }
  eng::LogCapture cap;
  pb::PFrameData table = FrameTable::FromTextKeys(source);
  EXPECT_TRUE(cap.Contains("soon"));
  ASSERT_EQ(table.framedic_size(), 2);
  EXPECT_FLOAT_EQ(table.framedic(0).key(), 0.1f);
  EXPECT_EQ(table.framedic(0).value().objframedatas(0).index(), 2);
  EXPECT_FLOAT_EQ(table.framedic(1).key(), 0.5f);
  EXPECT_EQ(table.framedic(1).value().objframedatas(0).index(), 0);  // the list met first
}

// A table of 50 entries is written first and a table of one entry is then converted onto the same
// path. If the file were not cut to the new length, the old bytes behind the new table would be
// read as more entries or make it unreadable.
TEST(PictureRecords, FrameTableRoundTripAndAShorterTableLeavesNoOldBytes) {
  const std::string path = TempFile("Animation.bin.bytes");
  pb::PFrameData big;
  for (int i = 0; i < 50; ++i) {
    auto* e = big.add_framedic();
    e->set_key(static_cast<float>(i));
    *e->mutable_value() = ListWithIndex(i);
  }
  ASSERT_TRUE(SerializeUtil::WriteData(path, big));
  pb::PFrameData back;
  ASSERT_TRUE(SerializeUtil::ReadData(path, back));
  EXPECT_EQ(back.framedic_size(), 50);
  EXPECT_FLOAT_EQ(back.framedic(49).key(), 49.0f);

  pb::PTextFrameData source;
  auto* e = source.add_framedic();
  e->set_key("2.5");
  *e->mutable_value() = ListWithIndex(7);
  std::string sourceBytes;
  ASSERT_TRUE(source.SerializeToString(&sourceBytes));
  ASSERT_TRUE(FrameTable::Convert(std::vector<uint8_t>(sourceBytes.begin(), sourceBytes.end()), path));
  const std::string expected = FrameTable::FromTextKeys(source).SerializeAsString();
  EXPECT_EQ(std::filesystem::file_size(path), expected.size());
  // back still holds the 50 entries from the first read, so a count of 1 also shows that reading
  // replaces the contents instead of adding to them.
  ASSERT_TRUE(SerializeUtil::ReadData(path, back));
  ASSERT_EQ(back.framedic_size(), 1);
  EXPECT_EQ(back.framedic(0).value().objframedatas(0).index(), 7);
  std::filesystem::remove(path);

  std::string error;
  EXPECT_FALSE(SerializeUtil::ReadData(std::vector<uint8_t>{0xFF, 0xFF, 0xFF}, back, &error));
  EXPECT_FALSE(error.empty());
  // The path is made a std::string explicitly to pick the overload that opens a file, not the one
  // above that takes bytes.
  EXPECT_FALSE(SerializeUtil::ReadData(std::string("/nonexistent/x.bytes"), back, &error));
  // The parent folder does not exist, and WriteData reports that as a failure instead of creating
  // it.
  EXPECT_FALSE(SerializeUtil::WriteData("/nonexistent/dir/x.bytes", big, &error));
}
