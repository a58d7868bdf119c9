/*
 * Checks that pixels survive a trip through PNG, that textures keep the picture upright, and that
 * bad or oversized input is refused with a message. One helper encodes a patterned picture, whose
 * bytes serve as good input or as the base a test cuts, damages or patches. The pattern depends on
 * the byte index alone, so expected pixels can be recomputed without keeping the source image.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include "engine/assets/PngCodec.h"

using eng::PngCodec;

namespace {
std::vector<uint8_t> MakePng(int w, int h) {
  eng::RgbaImage img;
  img.width = w;
  img.height = h;
  img.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = static_cast<uint8_t>(i * 7);
  std::vector<uint8_t> out;
  // ASSERT_TRUE needs a function returning void, so a failed encode is only recorded and the
  // caller still gets the bytes.
  EXPECT_TRUE(PngCodec::Encode(img, out));
  return out;
}
}  // namespace

TEST(PngCodec, RawRoundTrip) {
  auto png = MakePng(5, 3);
  eng::RgbaImage back;
  std::string error;
  ASSERT_TRUE(PngCodec::Decode(png.data(), png.size(), back, &error)) << error;
  EXPECT_EQ(back.width, 5);
  EXPECT_EQ(back.height, 3);
  for (size_t i = 0; i < back.rgba.size(); ++i) ASSERT_EQ(back.rgba[i], static_cast<uint8_t>(i * 7));
}

TEST(PngCodec, TextureKeepsTopRowOfFileAtTop) {
  eng::RgbaImage img{1, 2, {255, 0, 0, 255, /* second file row */ 0, 0, 255, 255}};
  std::vector<uint8_t> png;
  ASSERT_TRUE(PngCodec::Encode(img, png));
  auto tex = PngCodec::DecodeTexture(png);
  ASSERT_TRUE(tex);
  // Texture rows count up from the bottom, so the first of the file's two rows is read at y = 1.
  EXPECT_EQ(tex->GetPixel(0, 1), (eng::Color32{255, 0, 0, 255}));  // top
  EXPECT_EQ(tex->GetPixel(0, 0), (eng::Color32{0, 0, 255, 255}));  // bottom
  std::vector<uint8_t> again;
  ASSERT_TRUE(PngCodec::EncodeTexture(*tex, again));
  eng::RgbaImage back;
  ASSERT_TRUE(PngCodec::Decode(again.data(), again.size(), back));
  EXPECT_EQ(back.rgba, img.rgba);
}

TEST(PngCodec, RefusesBadInput) {
  auto good = MakePng(4, 4);
  std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  std::vector<uint8_t> damaged = good;
  // Signature and IHDR fill bytes 0 to 32 and IEND the last 12, so the damage falls between them
  // and the header stays intact.
  for (size_t i = 40; i < damaged.size() - 12; ++i) damaged[i] ^= 0x5a;
  std::vector<uint8_t> notPng = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'};
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {{"empty", {}}, {"not png", notPng}, {"signature only", {good.begin(), good.begin() + 8}},
               {"truncated", truncated}, {"damaged", damaged}};
  for (const auto& c : cases) {
    std::string error;
    eng::RgbaImage out;
    EXPECT_FALSE(PngCodec::Decode(c.bytes.data(), c.bytes.size(), out, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    EXPECT_FALSE(PngCodec::DecodeTexture(c.bytes)) << c.name;
  }
}

TEST(PngCodec, RefusesPicturesOverTheSideLimit) {
  std::string error;
  eng::RgbaImage wide{4097, 1, std::vector<uint8_t>(4097 * 4, 1)};
  std::vector<uint8_t> out;
  EXPECT_FALSE(PngCodec::Encode(wide, out, &error));

  // A well-formed header claiming 4097 x 1 (with its CRC right) is refused before
  // any pixel memory is taken.
  auto big = MakePng(4096, 1);
  // The width is big-endian at bytes 16 to 19: 0x1001 = 4097.
  big[16] = 0, big[17] = 0, big[18] = 0x10, big[19] = 0x01;
  const uLong crc = crc32(0L, big.data() + 12, 17);  // chunk type + IHDR data
  big[29] = static_cast<uint8_t>(crc >> 24), big[30] = static_cast<uint8_t>(crc >> 16);
  big[31] = static_cast<uint8_t>(crc >> 8), big[32] = static_cast<uint8_t>(crc);
  eng::RgbaImage back;
  EXPECT_FALSE(PngCodec::Decode(big.data(), big.size(), back, &error));
  // Matching the text keeps a refusal for another reason, such as a CRC mismatch, from passing.
  EXPECT_NE(error.find("over the limit"), std::string::npos) << error;

  int w = 0, h = 0;
  // A side of exactly 4096 is still accepted.
  auto ok = MakePng(4096, 2);
  EXPECT_TRUE(PngCodec::ReadSize(ok.data(), ok.size(), w, h));
  EXPECT_EQ(w, 4096);
  EXPECT_EQ(h, 2);
}
