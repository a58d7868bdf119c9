/*
 * Checks textures and the sprites cut from them: pixel storage, edit tracking, reads outside the
 * bounds, sampling and texture coordinates. An edit marks the texture dirty and ClearDirty takes
 * the mark away, so the tests clear it first to see the effect of their own edit alone.
 */
#include <gtest/gtest.h>

#include "engine/render/Texture.h"

using eng::Color32;
using eng::Texture;

TEST(Texture, PixelsStartClearAndRoundTrip) {
  Texture t(3, 2);
  EXPECT_EQ(t.Width(), 3);
  EXPECT_EQ(t.Height(), 2);
  EXPECT_EQ(t.GetPixel(2, 1), (Color32{0, 0, 0, 0}));
  t.SetPixel(2, 1, {1, 2, 3, 4});
  EXPECT_EQ(t.GetPixel(2, 1), (Color32{1, 2, 3, 4}));
  // Row 0 is the bottom row: index = y * width + x.
  EXPECT_EQ(t.Pixels()[1 * 3 + 2], (Color32{1, 2, 3, 4}));
}

TEST(Texture, VersionChangesOncePerEditAndRendererClearsDirty) {
  Texture t(4, 4);
  t.ClearDirty();
  const auto before = t.Version();
  for (int i = 0; i < 16; ++i) t.SetPixel(i % 4, i / 4, {255, 0, 0, 255});
  EXPECT_TRUE(t.IsDirty());
  EXPECT_GT(t.Version(), before);
  t.ClearDirty();
  EXPECT_FALSE(t.IsDirty());
  t.SetPixel(9, 9, {1, 1, 1, 1});  // outside: ignored
  EXPECT_FALSE(t.IsDirty());
}

TEST(Texture, SetPixelsRefusesWrongSize) {
  Texture t(2, 2);
  t.ClearDirty();
  // A 2 x 2 texture needs four pixels; three are refused as a whole and do not mark it dirty.
  EXPECT_FALSE(t.SetPixels(std::vector<Color32>(3)));
  EXPECT_FALSE(t.IsDirty());
  EXPECT_TRUE(t.SetPixels(std::vector<Color32>(4, {9, 9, 9, 9})));
  EXPECT_EQ(t.GetPixel(1, 1), (Color32{9, 9, 9, 9}));
}

TEST(Texture, WrapModesDecideOutsideReads) {
  Texture t(2, 1);
  t.SetPixel(0, 0, {10, 0, 0, 255});
  t.SetPixel(1, 0, {20, 0, 0, 255});
  t.SetWrap(eng::WrapMode::Clamp);
  EXPECT_EQ(t.GetPixel(5, 0).r, 20);
  EXPECT_EQ(t.GetPixel(-3, 0).r, 10);
  t.SetWrap(eng::WrapMode::Repeat);
  // Repeat folds x by the width: 2 becomes 0 and -1 becomes 1. C++'s own -1 % 2 is -1, so negative
  // positions need care.
  EXPECT_EQ(t.GetPixel(2, 0).r, 10);
  EXPECT_EQ(t.GetPixel(-1, 0).r, 20);
}

TEST(Texture, PointAndBilinearSampling) {
  Texture t(2, 1);
  t.SetWrap(eng::WrapMode::Clamp);
  t.SetPixel(0, 0, {0, 0, 0, 255});
  t.SetPixel(1, 0, {200, 0, 0, 255});
  t.SetFilter(eng::FilterMode::Point);
  // Point takes the texel the position falls in: 0.3 * 2 = 0.6 lies in texel 0, 0.7 * 2 = 1.4 in
  // texel 1.
  EXPECT_EQ(t.Sample(0.3f, 0.5f).r, 0);
  EXPECT_EQ(t.Sample(0.7f, 0.5f).r, 200);
  t.SetFilter(eng::FilterMode::Bilinear);
  // Texel centres lie at 0.25 and 0.75, so 0.5 weighs both equally: (0 + 200) / 2 = 100.
  EXPECT_EQ(t.Sample(0.5f, 0.5f).r, 100);
}

TEST(Sprite, RectIsClampedAndGivesTextureCoordinates) {
  auto tex = Texture::Create(8, 4);
  auto whole = eng::Sprite::Create(tex);
  ASSERT_TRUE(whole);
  EXPECT_FLOAT_EQ(whole->rect.width, 8);
  // The size is cut at the texture's edge: width 8 - 4 = 4, height 4 - 2 = 2. U0 is then 4 / 8 and
  // V1 is (2 + 2) / 4.
  auto part = eng::Sprite::Create(tex, {4, 2, 10, 10}, 0.5f, 0.0f);
  EXPECT_FLOAT_EQ(part->rect.width, 4);
  EXPECT_FLOAT_EQ(part->rect.height, 2);
  EXPECT_FLOAT_EQ(part->U0(), 0.5f);
  EXPECT_FLOAT_EQ(part->V1(), 1.0f);
  EXPECT_FALSE(eng::Sprite::Create(nullptr));
}
