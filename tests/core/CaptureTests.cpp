// Captures through the OpenGL backend on SDL's off-screen driver (skipped when
// no GL context can be made), and what a headless run gives back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "CoreFixture.h"
#include "core/widgets/CaptureManager.h"
#include "engine/app/Window.h"
#include "engine/assets/PngCodec.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace {

namespace fs = std::filesystem;

// Starts from clean render and UI state. Tests that need pixels call OpenGl and skip when it
// fails; the headless test opens no window at all.
class CaptureTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // Tests install the hooks they need themselves, so those already present are dropped first.
    eng::Runtime::Get().ClearHooks();
    eng::RenderSystem::Get().ResetForTests();
    eng::UiSystem::Get().ResetForTests();
  }
  void TearDown() override {
    // Scene objects go before the window, so that what they hold on the GPU can be released while
    // the GL context still exists.
    eng::World::Get().Clear();
    eng::Window::Close();
    eng::Runtime::Get().ClearHooks();
    eng::UiSystem::Get().ResetForTests();
    eng::RenderSystem::Get().ResetForTests();
    CoreTest::TearDown();
  }
  // Returns false and keeps the reason, because GTEST_SKIP in a helper would return from the
  // helper and not from the test.
  bool OpenGl() {
    std::string error;
    if (eng::Window::OpenOffscreen(64, 64, &error)) return true;
    skipReason_ = "no OpenGL 3.3 context here: " + error;
    return false;
  }
  // A file that cannot be opened gives an empty buffer, and the decoder's answer to that is the
  // result.
  static bool Decode(const fs::path& path, eng::RgbaImage& image) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return eng::PngCodec::Decode(bytes.data(), bytes.size(), image);
  }
  std::string skipReason_;
};

TEST_F(CaptureTest, ARenderTargetIsSavedAsItsColourAndTheActiveTargetComesBack) {
  if (!OpenGl()) GTEST_SKIP() << skipReason_;
  auto target = eng::RenderTarget::Create(16, 8, 0, "Snapshot");
  // Of 255, 0.2, 0.4 and 0.6 are 51, 102 and 153, checked below with one step of slack for
  // rounding. The alpha of 0.5 is there to show that the saved picture still comes out opaque.
  eng::RenderSystem::Get().Backend().ClearTarget(target.get(), {0.2f, 0.4f, 0.6f, 0.5f});
  // A second target is made active because, with none active, clearing the active target would
  // look the same as restoring it.
  auto previous = eng::RenderTarget::Create(4, 4, 0, "Previous");
  eng::RenderSystem::Get().SetActiveTarget(previous);
  const fs::path out = dir_ / "snapshot.png";
  ASSERT_TRUE(CaptureManager::Instance().SaveRenderTextureToPNG(target, out.string()));
  EXPECT_EQ(eng::RenderSystem::Get().ActiveTarget(), previous);
  EXPECT_FALSE(fs::exists(out.string() + ".tmp"));
  eng::RgbaImage image;
  ASSERT_TRUE(Decode(out, image));
  ASSERT_EQ(image.width, 16);
  ASSERT_EQ(image.height, 8);
  for (size_t i = 0; i < image.rgba.size(); i += 4) {
    ASSERT_NEAR(image.rgba[i], 51, 1);
    ASSERT_NEAR(image.rgba[i + 1], 102, 1);
    ASSERT_NEAR(image.rgba[i + 2], 153, 1);
    ASSERT_EQ(image.rgba[i + 3], 255);  // an RGB picture
  }
  // A path that cannot be written fails and still restores the target.
  EXPECT_FALSE(CaptureManager::Instance().SaveRenderTextureToPNG(target, (dir_ / "no/such/dir.png").string()));
  EXPECT_EQ(eng::RenderSystem::Get().ActiveTarget(), previous);
}

TEST_F(CaptureTest, ARectangleOfTheFrameOverAButtonHasItsColour) {
  if (!OpenGl()) GTEST_SKIP() << skipReason_;
  eng::UiSystem::Get().Install();
  eng::RenderSystem::Get().InstallRenderHook();
  auto* root = eng::SceneObject::Create("Canvas");
  root->AddComponent<eng::Canvas>();
  auto* button = eng::SceneObject::Create("Button", root);
  auto* rect = button->AddComponent<eng::UiRect>();
  // Centred in the 64 x 64 frame, the button starts at (64 - 32) / 2 = 16 across and (64 - 16) / 2
  // = 24 up.
  rect->SetSizeDelta({32, 16});  // pixels 16..48 across, 24..40 up
  button->AddComponent<eng::UiImage>()->SetColor({1.0f, 0.5f, 0.0f, 1.0f});
  // The first rectangle lies within the button. The second hangs over the corner and is cut to 64
  // - 60 = 4 pixels a side. The third has no width and the fourth starts past the right edge, so
  // both give nothing.
  struct Case {
    CaptureManager::PixelRect rect;
    int w, h;  // 0: none
  } cases[] = {{{20, 26, 8, 8}, 8, 8}, {{60, 60, 10, 10}, 4, 4}, {{10, 10, 0, 5}, 0, 0}, {{70, 0, 5, 5}, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rect.x);
    std::shared_ptr<eng::Texture> got;
    // Kept apart from got, because the callback also runs with an empty texture and that must not
    // look like a missing call.
    bool called = false;
    CaptureManager::Instance().CaptureRect(c.rect, [&](std::shared_ptr<eng::Texture> t) {
      called = true;
      got = std::move(t);
    });
    Frames(1);
    ASSERT_TRUE(called);
    if (!c.w) {
      EXPECT_FALSE(got);
      continue;
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(got->Width(), c.w);
    EXPECT_EQ(got->Height(), c.h);
    // Picks out the first case. Its pixel (4, 4) is (24, 30) in the frame, well inside the button,
    // and a green of 0.5 is 127.5, hence about 128.
    if (c.rect.x == 20) {
      const eng::Color32 p = got->GetPixel(4, 4);
      EXPECT_NEAR(p.r, 255, 2);
      EXPECT_NEAR(p.g, 128, 2);
      EXPECT_NEAR(p.b, 0, 2);
      EXPECT_EQ(p.a, 255);
    }
  }
}

TEST_F(CaptureTest, HeadlessCapturesGiveNothingBack) {
  auto target = eng::RenderTarget::Create(8, 8);
  auto previous = eng::RenderTarget::Create(4, 4);
  eng::RenderSystem::Get().SetActiveTarget(previous);
  EXPECT_FALSE(CaptureManager::Instance().SaveRenderTextureToPNG(target, (dir_ / "none.png").string()));
  EXPECT_FALSE(CaptureManager::Instance().SaveRenderTextureToPNG(nullptr, (dir_ / "none.png").string()));
  EXPECT_EQ(eng::RenderSystem::Get().ActiveTarget(), previous);
  EXPECT_FALSE(fs::exists(dir_ / "none.png"));
  eng::RenderSystem::Get().InstallRenderHook();
  bool called = false;
  // Starts as a real texture, so finding it empty at the end proves that the callback handed over
  // nothing, not that it left got alone.
  std::shared_ptr<eng::Texture> got = eng::Texture::Create(1, 1);
  CaptureManager::Instance().CaptureRect({0, 0, 4, 4}, [&](std::shared_ptr<eng::Texture> t) {
    called = true;
    got = std::move(t);
  });
  Frames(1);
  EXPECT_TRUE(called);
  EXPECT_FALSE(got);
}

}  // namespace
