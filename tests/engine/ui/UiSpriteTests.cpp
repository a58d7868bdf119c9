// Sprites for interface images: atlases read from bundles and built-in folders,
// ".jpg" placeholders, late-bound atlases and what a missing one draws.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetKind.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/assets/BundleFile.h"
#include "engine/assets/PngCodec.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/SpriteAtlasRequests.h"
#include "engine/base/Log.h"
#include "engine/scene/Templates.h"

namespace {

namespace fs = std::filesystem;
using eng::AssetKind;
using eng::Color32;

// PNG is lossless, so the tests can compare decoded pixels with these exactly.
const Color32 kGreen{20, 200, 40, 255}, kYellow{240, 220, 20, 255}, kRed{230, 20, 20, 255};

// 4 x 4: the top half green, the bottom half yellow, one red pixel at the
// top-left corner (row 0 of the file is the top).
std::vector<uint8_t> PagePng() {
  eng::RgbaImage img{4, 4, {}};
  for (int row = 0; row < 4; ++row) {
    for (int x = 0; x < 4; ++x) {
      Color32 c = row < 2 ? kGreen : kYellow;
      // Overrides the green of the same row, which lets the one-pixel sprite be told apart from
      // the larger one that contains it.
      if (row == 0 && x == 0) c = kRed;
      img.rgba.insert(img.rgba.end(), {c.r, c.g, c.b, c.a});
    }
  }
  std::vector<uint8_t> out;
  // An ASSERT returns without a value, so helpers that return data use EXPECT: a failure is
  // reported and the test runs on.
  EXPECT_TRUE(eng::PngCodec::Encode(img, out));
  return out;
}

// Each rect is x, y, width, height. "bottom" starts at row 2 and takes the two yellow rows, while
// "corner" lies inside "top", so rects may overlap.
const char* kAtlas = R"({"page": "Page.png", "sprites": [
  {"name": "top", "rect": [0, 0, 4, 2]},
  {"name": "bottom", "rect": [0, 2, 4, 2], "border": [1, 0, 1, 0], "pivot": [0, 1]},
  {"name": "corner", "rect": [0, 0, 1, 1]}]})";

// The colour at the middle of a sprite's rect.
Color32 MiddleOf(const eng::Sprite& s) {
  // The division is in float and the cast cuts it down: for "corner" 0 + 1 / 2 is 0.5, giving
  // column 0. For "top" 0 + 4 / 2 gives column 2, clear of the red pixel at column 0.
  return s.texture->GetPixel(static_cast<int>(s.rect.x + s.rect.width / 2),
                             static_cast<int>(s.rect.y + s.rect.height / 2));
}

// Packs the atlas text with its page in a bundle built in memory. The page's name has to match the
// one in the atlas text, and withPage = false gives an atlas whose page can't be found.
std::shared_ptr<eng::AssetBundle> AtlasBundle(const std::string& atlasText, bool withPage = true) {
  eng::BundleWriter w;
  w.Add("Icons.spriteatlas", AssetKind::SpriteAtlas, atlasText);
  if (withPage) w.Add("Page.png", AssetKind::Texture, PagePng());
  std::string error;
  auto bundle = eng::AssetBundle::LoadFromMemory(w.Build(), 8, "icons.bundle", &error);
  EXPECT_TRUE(bundle) << error;
  return bundle;
}

std::shared_ptr<eng::SpriteAtlas> AtlasIn(eng::AssetBundle& bundle) {
  std::string error;
  auto object = bundle.LoadAsset("Icons.spriteatlas", AssetKind::SpriteAtlas, &error);
  EXPECT_TRUE(object) << error;
  // Null after a failed load, so callers assert on the result before using it.
  return object ? object->As<eng::SpriteAtlas>() : nullptr;
}

TEST(SpriteAtlasTest, NamedRectsOverThePageBesideIt) {
  auto bundle = AtlasBundle(kAtlas);
  auto atlas = AtlasIn(*bundle);
  ASSERT_TRUE(atlas);
  // Names come back sorted, while the atlas text lists top, bottom, corner.
  EXPECT_EQ(atlas->Names(), (std::vector<std::string>{"bottom", "corner", "top"}));
  // Rects count from the page's top row: "top" shows the green half, "corner" the red pixel.
  EXPECT_EQ(MiddleOf(*atlas->Find("top")), kGreen);
  EXPECT_EQ(MiddleOf(*atlas->Find("bottom")), kYellow);
  EXPECT_EQ(MiddleOf(*atlas->Find("corner")), kRed);
  EXPECT_EQ(atlas->FindEntry("bottom")->border, glm::vec4(1, 0, 1, 0));
  EXPECT_EQ(atlas->Find("bottom")->pivotY, 1.0f);
  EXPECT_EQ(atlas->Find("top")->name, "top");
  // Every sprite shares the one page.
  EXPECT_EQ(atlas->Find("top")->texture, atlas->Find("corner")->texture);
  EXPECT_FALSE(atlas->Find("nope"));
}

TEST(SpriteAtlasTest, MalformedAtlasesAreLoggedAndLoadEmpty) {
  // The text given to the loader, whether the page is packed with it, a piece of the expected log
  // line and the number of sprites that survive.
  struct Case {
    const char* what;
    std::string text;
    bool withPage;
    const char* log;
    size_t sprites;
  };
  // In the last case only the first "ok" survives. The second repeats its name, "out" reaches 3 +
  // 2 = 5 on a page 4 wide, "nan" has a string for its width, one has no name, "flat" is 0 wide
  // and 7 is not an object: six skipped of seven.
  const std::vector<Case> cases = {
      {"not JSON", "{\"page\": ", true, "is not a JSON object", 0},
      {"no sprite list", R"({"page": "Page.png"})", true, "needs a \"page\" name and a \"sprites\" list", 0},
      {"a page path", R"({"page": "../Page.png", "sprites": []})", true, "is not a file name beside it", 0},
      {"a missing page", kAtlas, false, "its page Page.png is missing or unreadable", 0},
      {"bad sprites", R"({"page": "Page.png", "sprites": [
          {"name": "ok", "rect": [0, 0, 2, 2]}, {"name": "ok", "rect": [2, 2, 2, 2]},
          {"name": "out", "rect": [3, 3, 2, 2]}, {"name": "nan", "rect": [0, 0, "x", 1]},
          {"rect": [0, 0, 1, 1]}, {"name": "flat", "rect": [0, 0, 0, 1]}, 7]})",
       true, "6 of 7 sprites skipped", 1},
  };
  for (const Case& c : cases) {
    // Made anew for each case and before the load, so a line logged by an earlier case can't
    // satisfy this one.
    eng::LogCapture log;
    auto bundle = AtlasBundle(c.text, c.withPage);
    auto atlas = AtlasIn(*bundle);
    // A malformed atlas still loads as an object, with few or no sprites, so callers get something
    // to query instead of null.
    ASSERT_TRUE(atlas) << c.what;
    EXPECT_EQ(atlas->Count(), c.sprites) << c.what;
    EXPECT_TRUE(log.Contains(c.log)) << c.what << ": " << log.Text();
    EXPECT_TRUE(log.Contains("Icons.spriteatlas")) << c.what;
  }
}

TEST(SpriteAtlasTest, BuiltinAtlasReadsItsPageFromTheSameFolder) {
  // The process id keeps test runs going at the same time out of each other's folder.
  const fs::path root = fs::temp_directory_path() / ("pixolet-atlas-" + std::to_string(::getpid()));
  fs::create_directories(root / "Kit");
  const std::vector<uint8_t> png = PagePng();
  // The stream is a temporary, so the file is flushed and closed at the end of the statement,
  // before the atlas is loaded.
  std::ofstream(root / "Kit" / "Page.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  std::ofstream(root / "Kit" / "Icons.spriteatlas") << kAtlas;
  eng::BuiltinResources::SetRoot(root.string());
  auto atlas = eng::BuiltinResources::Load<eng::SpriteAtlas>("Kit/Icons.spriteatlas");
  // The root is reset and the folder removed ahead of the ASSERT, which would leave the test early
  // and skip the clean-up. The pixel check below therefore runs with the files already gone.
  eng::BuiltinResources::SetRoot("");
  fs::remove_all(root);
  ASSERT_TRUE(atlas);
  EXPECT_EQ(MiddleOf(*atlas->Find("top")), kGreen);
}

TEST(SpriteAtlasTest, JpgFilesArePngDataAndRealJpegIsRefused) {
  // The kind follows from the extension in either case; what the bytes really are is settled when
  // they are decoded.
  EXPECT_EQ(eng::AssetKindForFile("Main/Texture/UI/ShopView/theme_wood.jpg"), AssetKind::Texture);
  EXPECT_EQ(eng::AssetKindForFile("A.JPEG"), AssetKind::Texture);
  EXPECT_EQ(eng::AssetKindForFile("BoxsAtlas.spriteatlas"), AssetKind::SpriteAtlas);

  const std::vector<uint8_t> png = PagePng();
  std::string error;
  // PNG bytes under a ".jpg" name decode normally, so the name doesn't choose the decoder.
  auto placeholder = eng::AssetObject::Decode("theme_wood.jpg", AssetKind::Texture, png.data(), png.size(), &error);
  ASSERT_TRUE(placeholder) << error;
  EXPECT_EQ(placeholder->As<eng::Texture>()->Width(), 4);

  // The start of a real JPEG file (SOI, then a JFIF APP0 segment).
  const std::vector<uint8_t> jpeg{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00};
  // Cleared so that the text checked below can only come from the next call.
  error.clear();
  EXPECT_FALSE(eng::AssetObject::Decode("photo.jpg", AssetKind::Texture, jpeg.data(), jpeg.size(), &error));
  EXPECT_NE(error.find("photo.jpg' is JPEG data; only PNG data is decoded"), std::string::npos) << error;
}

// Answers atlas requests only when told to, as a loader that has to wait would.
class LateAnswerer : public eng::SpriteAtlasRequests::Answerer {
 public:
  void OnAtlasRequested(const std::string& tag, const eng::SpriteAtlasRequests::Answer& answer) override {
    asked.push_back(tag);
    pending.push_back(answer);
  }
  void AnswerAll(const std::shared_ptr<eng::AssetObject>& atlas) {
    // The answers are moved out first, so an answer that asks for another atlas appends to pending
    // without disturbing this loop. The clear is needed because a moved-from vector has no
    // guaranteed content.
    auto answers = std::move(pending);
    pending.clear();
    for (auto& a : answers) a(atlas);
  }
  std::vector<std::string> asked;
  std::vector<eng::SpriteAtlasRequests::Answer> pending;
};

class UiSpriteTest : public ui_test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Registered by address, so TearDown has to remove it before the fixture and this member are
    // destroyed.
    eng::SpriteAtlasRequests::Add(&answerer_);
  }
  void TearDown() override {
    eng::SpriteAtlasRequests::Remove(&answerer_);
    eng::Templates::Reset();
    UiTest::TearDown();
  }
  std::shared_ptr<eng::AssetObject> AtlasObject() {
    auto bundle = AtlasBundle(kAtlas);
    // The local bundle pointer is released on return, and the tests go on using the atlas without
    // it.
    return bundle->LoadAsset("Icons.spriteatlas", AssetKind::SpriteAtlas);
  }
  LateAnswerer answerer_;
};

TEST_F(UiSpriteTest, LateBoundAtlasSpritesArriveWithTheAnswer) {
  eng::Canvas* canvas = MakeCanvas("Canvas");
  eng::UiImage* a = MakeImage("A", &canvas->Object());
  eng::UiImage* b = MakeImage("B", &canvas->Object());
  eng::UiImage* gone = MakeImage("Gone", &canvas->Object());
  // The last argument names who asked; it turns up in the log when the atlas or sprite is missing.
  a->SetSpriteFromAtlas("Icons", "top", "Test:A");
  b->SetSpriteFromAtlas("Icons", "corner", "Test:B");
  gone->SetSpriteFromAtlas("Icons", "top", "Test:Gone");
  // One request for the tag however many wait; a placeholder shows meanwhile.
  EXPECT_EQ(answerer_.asked, (std::vector<std::string>{"Icons"}));
  EXPECT_EQ(a->GetSprite(), eng::UiSprites::Placeholder());
  Draw();
  // Destroyed while its request is still pending: the answer below must pass over this image and
  // still reach the other two.
  eng::DestroyImmediate(&gone->Object());

  auto atlas = AtlasObject();
  answerer_.AnswerAll(atlas);
  ASSERT_TRUE(a->GetSprite());
  // One answer serves both waiters, each with the sprite it named.
  EXPECT_EQ(MiddleOf(*a->GetSprite()), kGreen);
  EXPECT_EQ(MiddleOf(*b->GetSprite()), kRed);
  // Known now: later askers get the sprite at once, without a request.
  eng::UiImage* c = MakeImage("C", &canvas->Object());
  c->SetSpriteFromAtlas("Icons", "bottom", "Test:C");
  EXPECT_EQ(MiddleOf(*c->GetSprite()), kYellow);
  EXPECT_EQ(answerer_.asked.size(), 1u);
  Draw();
  EXPECT_TRUE(Null().LastFrame().Drew(&canvas->Object()));
}

TEST_F(UiSpriteTest, MissingSpritesAndAtlasesAreLoggedWithWhoAskedAndDrawThePlaceholder) {
  eng::Canvas* canvas = MakeCanvas("Canvas");
  eng::LogCapture log;
  eng::UiImage* noAtlas = MakeImage("NoAtlas", &canvas->Object());
  noAtlas->SetSpriteFromAtlas("Nope", "x", "ShopView:Tabs/Icon");
  // A null answer means the atlas doesn't exist: the image keeps the placeholder and the asker is
  // logged.
  answerer_.AnswerAll(nullptr);
  EXPECT_EQ(noAtlas->GetSprite(), eng::UiSprites::Placeholder());
  EXPECT_TRUE(log.Contains("missing sprite atlas Nope (asked by ShopView:Tabs/Icon)")) << log.Text();

  // Registering the atlas directly makes it known without a request, so what fails next is the
  // sprite lookup and not the atlas.
  eng::UiSprites::RegisterAtlas("Icons", AtlasObject()->As<eng::SpriteAtlas>());
  eng::UiImage* noSprite = MakeImage("NoSprite", &canvas->Object());
  noSprite->SetSpriteFromAtlas("Icons", "missing", "ShopView:Cell");
  EXPECT_EQ(noSprite->GetSprite(), eng::UiSprites::Placeholder());
  EXPECT_TRUE(log.Contains("missing sprite missing in atlas Icons (asked by ShopView:Cell)")) << log.Text();

  // A template's image naming a path nobody can load: logged with the template
  // and node, and the placeholder is what is drawn.
  eng::SceneObject* view = eng::Templates::InstantiateFromText(R"({"name": "Dialog", "children": [
      {"name": "Body", "components": [{"type": "UI.Rect"},
        {"type": "UI.Image", "fields": {"sprite": "Main/Texture/UI/Nope.png"}}]}]})",
                                                               &canvas->Object(), "Main/Prefab/View/Dialog");
  ASSERT_TRUE(view);
  auto* body = view->GetTransform().Find("Body")->Object().GetComponent<eng::UiImage>();
  ASSERT_TRUE(body);
  EXPECT_EQ(body->GetSprite(), eng::UiSprites::Placeholder());
  EXPECT_TRUE(log.Contains("missing sprite Main/Texture/UI/Nope.png (asked by Main/Prefab/View/Dialog:Body)"))
      << log.Text();
  Draw();
  bool drewPlaceholder = false;
  for (const auto& d : Null().LastFrame().draws) {
    // Compares texture addresses, so another texture that merely looks the same would not count.
    if (d.material && d.material->Properties().GetTexture("_MainTex").get() ==
                          eng::UiSprites::Placeholder()->texture.get()) {
      drewPlaceholder = true;
    }
  }
  EXPECT_TRUE(drewPlaceholder);
}

}  // namespace
