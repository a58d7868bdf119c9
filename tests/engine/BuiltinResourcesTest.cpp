/*
 * Loads built-in resources by name from a root folder and checks what comes back for good, missing
 * and unusable ones. SetUp writes a few small files and points the static root at them; Load and
 * Exists then look names up there, mostly without an extension. A failed load returns nothing and
 * leaves a log line, which LogCapture picks up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/BuiltinResources.h"
#include "engine/assets/JsonRecord.h"
#include "engine/assets/PngCodec.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace {
struct BuiltinFolder : ::testing::Test {
  fs::path root = fs::temp_directory_path() / ("pixolet-builtin-" + std::to_string(::getpid()));
  void SetUp() override {
    fs::create_directories(root / "i18n");
    Write("GameAssets1_V4.json", "{\"pictures\":[]}");
    Write("i18n/zh-CN-strings.json", "{\"ok\":\"好\"}");
    Write("Splash.prefab", "{\"name\":\"Splash\"}");
    eng::RgbaImage img{1, 1, {1, 2, 3, 4}};
    std::vector<uint8_t> png;
    eng::PngCodec::Encode(img, png);
    // Built from iterators, so zero bytes inside the PNG are kept.
    Write("placeholder.png", std::string(png.begin(), png.end()));
    eng::BuiltinResources::SetRoot(root.string());
  }
  void TearDown() override {
    // The root is shared by the whole process, so it is taken off this folder before the folder is
    // deleted.
    eng::BuiltinResources::SetRoot("");
    fs::remove_all(root);
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(root / name, std::ios::binary) << text;
  }
};
}  // namespace

TEST_F(BuiltinFolder, LoadsTheNamedResources) {
  auto placeholder = eng::BuiltinResources::Load<eng::Texture>("placeholder");
  ASSERT_TRUE(placeholder);
  EXPECT_EQ(placeholder->GetPixel(0, 0), (eng::Color32{1, 2, 3, 4}));
  auto splash = eng::BuiltinResources::Load("Splash", eng::AssetKind::Template);
  ASSERT_TRUE(splash && splash->As<eng::JsonRecord>());
  auto strings = eng::BuiltinResources::Load<eng::TextAsset>("i18n/zh-CN-strings");
  ASSERT_TRUE(strings);
  EXPECT_NE(strings->text.find("好"), std::string::npos);
  EXPECT_TRUE(eng::BuiltinResources::Exists("GameAssets1_V4"));
}

TEST_F(BuiltinFolder, MissingWrongKindAndEscapingNamesGiveNone) {
  // Has to exist before the loads whose log lines it is asked about.
  eng::LogCapture cap;
  EXPECT_FALSE(eng::BuiltinResources::Load("UnlockAssetInfo_V1"));
  EXPECT_TRUE(cap.Contains("built-in resource not found: UnlockAssetInfo_V1"));
  // The name exists, but only as a picture, so asking for text finds nothing.
  EXPECT_FALSE(eng::BuiltinResources::Load("placeholder", eng::AssetKind::Text));
  EXPECT_FALSE(eng::BuiltinResources::Exists("../etc/passwd"));
  EXPECT_FALSE(eng::BuiltinResources::Exists("/etc/passwd"));
  Write("broken.png", "not a png at all");
  // Found but not decodable, which is logged in other words than a missing name.
  EXPECT_FALSE(eng::BuiltinResources::Load("broken.png"));
  EXPECT_TRUE(cap.Contains("unusable"));
}
