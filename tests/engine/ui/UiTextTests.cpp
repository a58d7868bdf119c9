#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/UiText.h"
#include "engine/ui/Utf8.h"

namespace {

using eng::UiText;

class UiTextTest : public ui_test::UiTest {
 protected:
  UiText* MakeText(const std::string& text, int size = 32) {
    if (!canvas_) canvas_ = MakeCanvas("Canvas");
    eng::SceneObject* o = eng::SceneObject::Create("Label", &canvas_->Object());
    o->AddComponent<eng::UiRect>()->SetSizeDelta({400, 200});
    auto* t = o->AddComponent<UiText>();
    t->SetFontSize(size);
    t->SetText(text);
    return t;
  }
  eng::Canvas* canvas_ = nullptr;
};

TEST_F(UiTextTest, AdvancesOfLatinAndCjk) {
  // At 32 px a CJK glyph is one em wide; Latin advances follow the font's
  // widths (S 0.667 em, h/o/p 0.556 em), rounded by hinting.
  const UiText::Layout shop = MakeText("Shop")->LayOut(0);
  ASSERT_EQ(shop.lines.size(), 1u);
  const std::vector<float> want{21.3f, 17.8f, 17.8f, 17.8f};
  ASSERT_EQ(shop.lines[0].advances.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(shop.lines[0].advances[i], want[i], 1.0f) << i;
  EXPECT_EQ(shop.fallbackGlyphs, 0);

  const UiText::Layout all = MakeText("全部")->LayOut(0);
  ASSERT_EQ(all.lines[0].advances.size(), 2u);
  EXPECT_NEAR(all.lines[0].advances[0], 32.0f, 0.5f);
  EXPECT_NEAR(all.lines[0].advances[1], 32.0f, 0.5f);
  EXPECT_EQ(all.fallbackGlyphs, 2);
}

TEST_F(UiTextTest, FallbackGlyphsMissingGlyphsAndBadUtf8) {
  const UiText::Layout coins = MakeText("金币不足!")->LayOut(0);
  EXPECT_EQ(coins.fallbackGlyphs, 4);  // "!" is Liberation's
  EXPECT_EQ(coins.missingGlyphs, 0);

  // A private-use code point of plane 16 is in neither font: a box, counted.
  const UiText::Layout odd = MakeText("A\xF4\x8F\xBF\xBD")->LayOut(0);
  EXPECT_EQ(odd.missingGlyphs, 1);

  EXPECT_EQ(eng::DecodeUtf8("A\xFF" "B"), (std::vector<uint32_t>{'A', 0xFFFD, 'B'}));
  EXPECT_EQ(eng::DecodeUtf8("\xE4\xB8"), (std::vector<uint32_t>{0xFFFD, 0xFFFD}));  // cut short
  EXPECT_EQ(eng::DecodeUtf8("\xC0\xAF"), (std::vector<uint32_t>{0xFFFD, 0xFFFD}));  // overlong "/"
  EXPECT_EQ(eng::DecodeUtf8("\xED\xA0\x80"), (std::vector<uint32_t>{0xFFFD, 0xFFFD, 0xFFFD}));  // a surrogate
  EXPECT_EQ(eng::DecodeUtf8("金"), (std::vector<uint32_t>{0x91D1}));
  // Invalid text draws the replacement glyph instead of failing.
  UiText* bad = MakeText("\xFF\xFE");
  EXPECT_EQ(bad->LayOut(0).lines[0].codepoints, (std::vector<uint32_t>{0xFFFD, 0xFFFD}));
  Draw();
}

TEST_F(UiTextTest, LinesWrapAndOutlineSizes) {
  UiText* text = MakeText("Shop Shop Shop");
  const float one = text->LayOut(0).lines[0].width;
  text->SetWrap(true);
  EXPECT_EQ(text->LayOut(one * 0.4f).lines.size(), 3u);  // each word alone
  EXPECT_EQ(text->LayOut(one * 0.7f).lines.size(), 2u);  // two words, then one
  EXPECT_EQ(text->LayOut(one + 1).lines.size(), 1u);
  // Wrapping breaks CJK anywhere; "\n" always breaks.
  EXPECT_EQ(MakeText("金币不足金币不足")->LayOut(0).lines.size(), 1u);
  UiText* cjk = MakeText("金币不足金币不足");
  cjk->SetWrap(true);
  EXPECT_EQ(cjk->LayOut(32 * 3 + 1).lines.size(), 3u);
  EXPECT_EQ(MakeText("a\nb\n")->LayOut(0).lines.size(), 3u);

  // An outline of 2 px grows the preferred size by 4 px both ways and each glyph cell too.
  UiText* plain = MakeText("Shop");
  UiText* outlined = MakeText("Shop");
  outlined->SetOutline(2, {0, 0, 0, 1});
  glm::vec2 a, b;
  ASSERT_TRUE(plain->PreferredSize(0, a));
  ASSERT_TRUE(outlined->PreferredSize(0, b));
  EXPECT_NEAR(b.x - a.x, 4, 0.01f);
  EXPECT_NEAR(b.y - a.y, 4, 0.01f);
  eng::UiGeometry fill, outline;
  plain->Fill(fill, {{0, 0}, {400, 100}}, glm::vec4(1));
  outlined->Fill(outline, {{0, 0}, {400, 100}}, glm::vec4(1));
  // Outline pass first (4 glyphs), then the fill (4 glyphs).
  size_t fillQuads = 0, outlineQuads = 0;
  for (const auto& p : fill.Pieces()) fillQuads += p.indices.size() / 6;
  for (const auto& p : outline.Pieces()) outlineQuads += p.indices.size() / 6;
  EXPECT_EQ(fillQuads, 4u);
  EXPECT_EQ(outlineQuads, 8u);
  const auto& firstOutline = outline.Pieces().front().vertices;
  const auto& firstFill = fill.Pieces().front().vertices;
  EXPECT_NEAR(firstOutline[2].position.x - firstOutline[0].position.x,
              firstFill[2].position.x - firstFill[0].position.x + 4, 0.01f);
}

TEST_F(UiTextTest, UnchangedFrameRasterisesAndUploadsNothing) {
  UiText* text = MakeText("金币不足! Shop");
  Draw();
  const uint64_t glyphs = eng::FontLibrary::Get().GlyphsRasterised();
  const int uploads = Null().LastFrame().textureUploads;
  Draw();
  Draw();
  EXPECT_EQ(eng::FontLibrary::Get().GlyphsRasterised(), glyphs);
  EXPECT_EQ(Null().LastFrame().textureUploads, 0);
  (void)uploads;
  // Glyphs already in the atlas cost no rasterising when the text changes.
  text->SetText("Shop 金币");
  Draw();
  EXPECT_EQ(eng::FontLibrary::Get().GlyphsRasterised(), glyphs);
  text->SetText("Shopx");
  Draw();
  EXPECT_EQ(eng::FontLibrary::Get().GlyphsRasterised(), glyphs + 1);
}

}  // namespace
