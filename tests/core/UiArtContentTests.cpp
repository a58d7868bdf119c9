// The packed interface art, read the way screens read it: through the resource
// layer's sprite loader, from the bundles the build packed.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BundleFixture.h"
#include "core/resources/AtlasLoader.h"
#include "core/resources/ResourcesManager.h"
#include "core/resources/SpriteLoader.h"
#include "engine/assets/PngCodec.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/ui/UiAnimator.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiParticles.h"
#include "engine/base/Log.h"
#include "engine/scene/Templates.h"
#include "engine/ui/UiKit.h"
#include "engine/ui/UiSprites.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a store filled with the real packed content, so that sprites, atlases and
// templates are read from bundle files through the source manager and the loaders. Order in SetUp
// matters: the files are copied before InitSourceManager runs, and the sprite loader is installed
// after the sprite state is cleared.
class UiArtContent : public BundleStoreTest {
 protected:
  void SetUp() override {
    BundleStoreTest::SetUp();
    const fs::path packed = fs::path(PIXOLET_BINARY_DIR) / "app" / "content";
    const fs::path list = fs::path(PIXOLET_BINARY_DIR) / "content" / "mainshell-files.txt";
    // Leaves SetUp here and the test body is not run, but TearDown still is, so it must cope with
    // the steps below not having run.
    if (!fs::exists(list)) GTEST_SKIP() << "build the pixolet_packed_content target first";
    std::ifstream in(list);
    for (std::string rel; std::getline(in, rel);) {
      if (rel.empty()) continue;
      // copy_file does not create folders, and without the overwrite option it fails when the
      // target already exists.
      fs::create_directories((Store() / rel).parent_path());
      fs::copy_file(packed / rel, Store() / rel, fs::copy_options::overwrite_existing);
    }
    SourceManager::Instance().InitSourceManager();
    eng::UiSprites::Reset();
    SpriteLoader::Install();
  }
  void TearDown() override {
    eng::UiSprites::Reset();
    BundleStoreTest::TearDown();
  }
  // Positions are taken relative to each rect, so a sprite inside an atlas page can equal one with
  // a texture of its own: with rects starting at (0, 0) and (64, 0), offset (3, 2) compares pixel
  // (3, 2) with (67, 2). Both textures must be present.
  static bool SamePixels(const eng::Sprite& a, const eng::Sprite& b) {
    // Equal sizes also keep the loops inside b's rect, which they do not check themselves.
    if (a.rect.width != b.rect.width || a.rect.height != b.rect.height) return false;
    for (int y = 0; y < static_cast<int>(a.rect.height); ++y) {
      for (int x = 0; x < static_cast<int>(a.rect.width); ++x) {
        if (!(a.texture->GetPixel(static_cast<int>(a.rect.x) + x, static_cast<int>(a.rect.y) + y) ==
              b.texture->GetPixel(static_cast<int>(b.rect.x) + x, static_cast<int>(b.rect.y) + y))) {
          return false;
        }
      }
    }
    return true;
  }
};

TEST_F(UiArtContent, EveryPropAtlasNamesItsSpritesByIdAndBoxesComeFromOneSource) {
  const char* atlases[] = {"Main/Texture/UI/PropIcon/Tweezers/TweezersAtlas.spriteatlas",
                           "Main/Texture/UI/PropIcon/Flatirons/FlatironsAtlas.spriteatlas",
                           "Main/Texture/UI/PropIcon/Themes/ThemesAtlas.spriteatlas",
                           "Main/Texture/UI/PropIcon/Boxs/BoxsAtlas.spriteatlas"};
  // Each atlas is asked for every id from 0 to 12, the whole span of the default lists, not just
  // its own: the themes atlas must have 12 as well, though its list ends at 3.
  for (const char* path : atlases) {
    auto atlas = ResourcesManager::Load<eng::SpriteAtlas>(path);
    ASSERT_TRUE(atlas) << path;
    // The default prop lists: tweezers 7-12, irons 0-4, themes 0-3, boxes 1-7.
    for (int id = 0; id <= 12; ++id) EXPECT_TRUE(atlas->Find(std::to_string(id))) << path << " " << id;
  }
  auto boxes = ResourcesManager::Load<eng::SpriteAtlas>(atlases[3]);
  ASSERT_TRUE(boxes);
  for (int id : {1, 4, 7}) {
    auto single = SpriteLoader::Load("Main/Texture/UI/PropIcon/Boxs/" + std::to_string(id) + ".png");
    ASSERT_TRUE(single) << id;
    EXPECT_TRUE(SamePixels(*single, *boxes->Find(std::to_string(id)))) << id;
  }
  // Without a pair that differs, the checks above would also pass if all boxes held one picture.
  EXPECT_FALSE(SamePixels(*boxes->Find("1"), *boxes->Find("2")));
  // The atlas sprite through a path, as templates name it.
  auto viaPath = eng::UiSprites::Find("Main/Texture/UI/PropIcon/Boxs/BoxsAtlas.spriteatlas#5", "test");
  EXPECT_TRUE(SamePixels(*viaPath, *boxes->Find("5")));
}

TEST_F(UiArtContent, ThemesBottomsSwitchesFingersAndKitShapesAllLoad) {
  std::vector<std::string> paths;
  for (const char* t : {"default", "wood", "ocean", "pink"}) {
    paths.push_back(std::string("Main/Texture/UI/ShopView/theme_") + t + ".jpg");
  }
  // The third bottom is beach where the third theme is ocean, so the two name lists cannot be
  // merged.
  for (const char* b : {"default", "wood", "beach", "pink"}) {
    paths.push_back(std::string("Main/Texture/UI/Common/GameView/bg_options_") + b + ".jpg");
  }
  for (const char* n : {"001", "002", "003", "004"}) {
    paths.push_back(std::string("Main/Texture/UI/Common/GameView/switchOn_") + n + ".png");
    paths.push_back(std::string("Main/Texture/UI/Common/GameView/switchOff_") + n + ".png");
  }
  paths.push_back("Main/Texture/UI/Common/GameView/finger_default.png");
  paths.push_back("Main/Texture/UI/Common/GameView/finger_click.png");
  // Opened before the first lookup so that a missing-sprite message from any of the 18 paths is
  // caught.
  eng::LogCapture log;
  for (const std::string& p : paths) {
    auto sprite = eng::UiSprites::Find(p, "test");
    ASSERT_TRUE(sprite) << p;
    // A failed lookup can still give a non-null sprite, the shared placeholder, so that one is
    // ruled out by identity.
    EXPECT_NE(sprite, eng::UiSprites::Placeholder()) << p;
    EXPECT_GT(sprite->rect.width, 32) << p;
  }
  EXPECT_FALSE(log.Contains("missing sprite")) << log.Text();
  // The packed kit shapes are the pixels the kit draws at run time.
  for (eng::kit::Slice s : eng::kit::kAllSlices) {
    auto packed = SpriteLoader::Load(eng::kit::SlicePath(s));
    ASSERT_TRUE(packed) << eng::kit::SlicePath(s);
    // Fails when the kit's drawing changes and the content is not packed again.
    EXPECT_TRUE(SamePixels(*packed, *eng::kit::SliceSprite(s))) << eng::kit::SlicePath(s);
  }
}

TEST_F(UiArtContent, TheCoinFlightTemplateCarriesItsTriggersAndParticles) {
  auto asset = ResourcesManager::Load("Main/Prefab/Particle/RewardCoins/RewardCoins.prefab");
  ASSERT_TRUE(asset);
  // Starts after the load, so the log checked below holds what building the objects reported.
  eng::LogCapture log;
  eng::SceneObject* flight = ResourcesManager::Instantiate(asset);
  ASSERT_TRUE(flight);
  eng::SceneObject* coins = flight->FindChild("coins");
  ASSERT_TRUE(coins);
  auto* animator = coins->GetComponent<eng::UiAnimator>();
  ASSERT_TRUE(animator);
  EXPECT_TRUE(animator->HasClip("Out"));
  EXPECT_TRUE(animator->HasClip("In"));
  auto* particles = coins->GetComponent<eng::UiParticles>();
  ASSERT_TRUE(particles);
  EXPECT_EQ(particles->SortingLayer(), "Effect");
  EXPECT_EQ(particles->Settings().burst, 14);
  EXPECT_FALSE(log.Contains("missing sprite")) << log.Text();
  EXPECT_FALSE(log.Contains("unreadable")) << log.Text();
}

// A template image whose atlas is bound late: the core's loader answers the
// request from the bundles, and the image shows the sprite.
class LateAtlasFromBundles : public BundleStoreTest {};

TEST_F(LateAtlasFromBundles, TheAtlasLoaderAnswersAndTheImageGetsItsSprite) {
  WritePlatformManifest({});
  // An unindented line names a bundle, and the tabbed lines under it list its assets by full path,
  // while the bundle itself stores them by bare file name.
  WriteAssetMap(
      "mainshell/main/spriteatlas.bundle:\n"
      "\tAssets/OutResources/Main/SpriteAtlas/Icons.spriteatlas\n"
      "\tAssets/OutResources/Main/SpriteAtlas/Icons.png\n");
  // Two pixels, four bytes each: red at x 0, blue at x 1.
  eng::RgbaImage page{2, 1, {250, 10, 10, 255, 10, 10, 250, 255}};
  std::vector<uint8_t> png;
  ASSERT_TRUE(eng::PngCodec::Encode(page, png));
  eng::BundleWriter w;
  w.Add("Icons.spriteatlas", eng::AssetKind::SpriteAtlas,
        std::string(R"({"page": "Icons.png", "sprites": [{"name": "red", "rect": [0, 0, 1, 1]},
                                                       {"name": "blue", "rect": [1, 0, 1, 1]}]})"));
  w.Add("Icons.png", eng::AssetKind::Texture, png);
  ASSERT_TRUE(w.WriteFile((Store() / "mainshell/main/spriteatlas.bundle").string()));
  SourceManager::Instance().InitSourceManager();
  eng::UiSprites::Reset();
  // Must exist before the template is built, because it answers the image's request for its atlas;
  // no frame runs between building the view and reading its sprite.
  eng::SceneObject::Create("AtlasLoader")->AddComponent<AtlasLoader>();

  eng::SceneObject* view = eng::Templates::InstantiateFromText(R"({"name": "Cell", "components": [
      {"type": "UI.Rect"}, {"type": "UI.Image", "fields": {"atlas": "Icons", "spriteName": "blue"}}]})",
                                                               nullptr, "Main/Prefab/View/Cell");
  ASSERT_TRUE(view);
  auto sprite = view->GetComponent<eng::UiImage>()->GetSprite();
  ASSERT_TRUE(sprite);
  ASSERT_NE(sprite, eng::UiSprites::Placeholder());
  // The blue rect starts at x 1, so this reads the second pixel; a sprite cut at 0 would give 250,
  // 10, 10.
  EXPECT_EQ(sprite->texture->GetPixel(static_cast<int>(sprite->rect.x), 0), (eng::Color32{10, 10, 250, 255}));
  eng::UiSprites::Reset();
}

}  // namespace
