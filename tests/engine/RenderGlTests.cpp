// A tiny scene drawn with the OpenGL backend through SDL's off-screen driver
// (Mesa's software renderer in CI). Skipped when no GL context can be made.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/app/Window.h"
#include "engine/assets/PngCodec.h"
#include "engine/render/Camera.h"
#include "engine/render/FarVersions.h"
#include "engine/render/GlBackend.h"
#include "engine/render/InstanceSet.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace eng {
namespace {

class RenderGl : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Clear();
    RenderSystem::Get().ResetForTests();
    std::string error;
    if (!Window::OpenOffscreen(64, 64, &error)) GTEST_SKIP() << "no OpenGL 3.3 context here: " << error;
    SceneObject* cam = SceneObject::Create("Main");
    cam->GetTransform().SetPosition({0, 0, -5});
    camera_ = cam->AddComponent<Camera>();
    camera_->SetProjection(Projection::Orthographic);
    camera_->SetOrthographicSize(2);
    camera_->SetBackgroundColor({0, 0, 1, 1});
  }
  void TearDown() override {
    World::Get().Clear();
    Window::Close();
    RenderSystem::Get().ResetForTests();
  }
  MeshRenderer* Quad(const std::string& name, const glm::vec4& color, glm::vec3 at, float size,
                     const char* shader = shaders::kUnlit) {
    SceneObject* o = SceneObject::Create(name);
    o->GetTransform().SetPosition(at);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetMesh(MeshFactory::Quad(size, size));
    auto m = std::make_shared<Material>(shader, name);
    m->SetColor(color);
    r->SetMaterial(m);
    return r;
  }
  static Color32 At(const RgbaImage& image, int x, int yFromBottom) {
    const size_t i = (static_cast<size_t>(image.height - 1 - yFromBottom) * image.width + x) * 4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
  }
  Camera* camera_ = nullptr;

 public:
  MeshRenderer* MakeQuad(const std::string& name, const glm::vec4& color, glm::vec3 at, float size) {
    return Quad(name, color, at, size);
  }
};

// Pixels whose colour differs from the other image's by more than tolerance in a channel.
int PixelsApart(const RgbaImage& a, const RgbaImage& b, int tolerance) {
  int apart = 0;
  for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4) {
    bool near = true;
    for (int c = 0; c < 4; ++c) near = near && std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) <= tolerance;
    apart += near ? 0 : 1;
  }
  return apart;
}

TEST_F(RenderGl, ScreenshotShowsTheSceneColours) {
  Quad("Red", {1, 0, 0, 1}, {0, 0, 0}, 2.0f);  // the middle half of the view
  RenderSystem::Get().RenderFrame();
  const std::string path = testing::TempDir() + "/render_gl_shot.png";
  std::remove(path.c_str());
  ASSERT_TRUE(RequestScreenshot(path));
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  RgbaImage image;
  ASSERT_TRUE(PngCodec::Decode(bytes.data(), bytes.size(), image));
  ASSERT_EQ(image.width, 64);
  EXPECT_EQ(At(image, 32, 32), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(At(image, 2, 2), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(At(image, 61, 61), (Color32{0, 0, 255, 255}));
}

TEST_F(RenderGl, CaptureIsTransparentAroundTheSceneAndRestoresTheTarget) {
  Quad("Green", {0, 1, 0, 1}, {0, 0, 0}, 2.0f);
  auto previous = RenderTarget::Create(8, 8, 0, "Previous");
  RenderSystem::Get().SetActiveTarget(previous);
  RgbaImage image;
  ASSERT_TRUE(RenderSystem::Get().Capture(*camera_, 32, 32, image));
  EXPECT_EQ(RenderSystem::Get().ActiveTarget(), previous);
  EXPECT_EQ(camera_->Target(), nullptr);
  EXPECT_EQ(camera_->GetClearFlags(), ClearFlags::SolidColor);
  ASSERT_EQ(image.width, 32);
  EXPECT_EQ(At(image, 16, 16), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(At(image, 1, 1).a, 0);
}

TEST_F(RenderGl, TexturesKeepRowZeroAtTheBottom) {
  auto texture = Texture::Create(2, 2);
  texture->SetFilter(FilterMode::Point);
  texture->SetWrap(WrapMode::Clamp);
  texture->SetPixel(0, 0, {255, 0, 0, 255});
  texture->SetPixel(1, 0, {0, 255, 0, 255});
  texture->SetPixel(0, 1, {0, 0, 255, 255});
  texture->SetPixel(1, 1, {255, 255, 255, 255});
  MeshRenderer* r = Quad("Picture", {1, 1, 1, 1}, {0, 0, 0}, 4.0f);  // fills the view
  r->GetMaterial()->SetTexture("_MainTex", texture);
  RenderSystem::Get().RenderFrame();
  RgbaImage image;
  ASSERT_TRUE(RenderSystem::Get().ReadLastFrame(image));
  EXPECT_EQ(At(image, 8, 8), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(At(image, 56, 8), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(At(image, 8, 56), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(At(image, 56, 56), (Color32{255, 255, 255, 255}));
}

TEST_F(RenderGl, InstancedDrawsTakeTheirPerInstanceColours) {
  InstanceSet set;
  set.Add({glm::translate(glm::mat4(1), {-1, 0, 0}), true, {{"_Color", glm::vec4(1, 0, 0, 1)}}, {}});
  set.Add({glm::translate(glm::mat4(1), {1, 0, 0}), true, {{"_Color", glm::vec4(0, 1, 0, 1)}}, {}});
  auto material = std::make_shared<Material>(shaders::kUnlit, "Instanced");
  auto quad = std::shared_ptr<const Mesh>(MeshFactory::Quad(1.0f, 1.0f));
  auto buffer = std::make_shared<CommandBuffer>("0");
  for (const auto& b : set.BuildBatches()) {
    buffer->DrawMeshInstanced(quad, 0, material, 0, b.matrices.data(), int(b.matrices.size()), &b.block);
  }
  camera_->AddCommandBuffer(CameraEvent::AfterOpaque, buffer);
  RenderSystem::Get().RenderFrame();
  RgbaImage image;
  ASSERT_TRUE(RenderSystem::Get().ReadLastFrame(image));
  EXPECT_EQ(At(image, 16, 32), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(At(image, 48, 32), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(At(image, 32, 60), (Color32{0, 0, 255, 255}));
}

TEST_F(RenderGl, LitBeadsAreShadedAndFaceTheCamera) {
  // A white lit quad facing the camera: brighter than ambient alone, never black.
  RenderSystem::Get().Lighting().lightDirection = glm::vec3(0, 0, 1);  // shining along the view
  Quad("Lit", {1, 1, 1, 1}, {0, 0, 0}, 2.0f, shaders::kLit);
  SceneObject* bead = SceneObject::Create("Bead");
  bead->GetTransform().SetPosition({1.5f, 1.5f, 0});
  bead->GetTransform().SetLocalScale(glm::vec3(MeshFactory::kBeadDrawScale));  // one unit across
  auto* r = bead->AddComponent<MeshRenderer>();
  r->SetMesh(MeshFactory::SharedBead(BeadModel::Loose, 0));
  r->SetMaterial(std::make_shared<Material>(shaders::kLit, "Bead"));
  PropertyBlock block;
  block.SetColor("_Color", {1, 0, 0, 1});
  r->SetPropertyBlock(block);
  RenderSystem::Get().RenderFrame();
  RgbaImage image;
  ASSERT_TRUE(RenderSystem::Get().ReadLastFrame(image));
  Color32 lit = At(image, 32, 32);
  EXPECT_GT(lit.r, 200);
  EXPECT_EQ(lit.r, lit.g);
  Color32 beadPixel = At(image, 61, 56);  // on the bead's ring, right of its hole
  EXPECT_GT(beadPixel.r, 100);
  EXPECT_LT(beadPixel.g, 60);
}

// A side x side board of peg tiles with beads of many colours and glossiness
// (loose on the left half, fused on the right, some cells without one), at
// the board's heights, one unit a cell.
void BuildBeadBoard(int side) {
  auto tileMaterial = std::make_shared<Material>(shaders::kLit, "Tile");
  tileMaterial->SetColor({0.8f, 0.82f, 0.9f, 1});
  auto beadMaterial = std::make_shared<Material>(shaders::kLit, "Bead");
  const glm::vec3 upright(-90, 0, 0);
  PropertyBlock block;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      SceneObject* tile = SceneObject::Create("Tile");
      tile->GetTransform().SetPosition({float(x), 0.62f, float(y)});
      tile->GetTransform().SetEulerAngles(upright);
      auto* tr = tile->AddComponent<MeshRenderer>();
      tr->SetMesh(MeshFactory::SharedPegTile());
      tr->SetMaterial(tileMaterial);
      if ((x * 7 + y * 3) % 11 == 0) continue;  // some cells without a bead
      SceneObject* bead = SceneObject::Create("Bead");
      bead->GetTransform().SetPosition({float(x), 0.89f, float(y)});
      bead->GetTransform().SetEulerAngles(upright);
      bead->GetTransform().SetLocalScale(glm::vec3(MeshFactory::kBeadDrawScale));
      auto* br = bead->AddComponent<MeshRenderer>();
      br->SetMesh(MeshFactory::SharedBead(x < side / 2 ? BeadModel::Loose : BeadModel::Fused, 1));
      br->SetMaterial(beadMaterial);
      block.SetColor("_Color", {(x * 37 % 255) / 255.0f, (y * 53 % 255) / 255.0f, ((x + y) * 11 % 255) / 255.0f, 1});
      block.SetFloat("_Glossiness", (x % 4) / 3.0f);
      br->SetPropertyBlock(block);
    }
  }
}

// A board seen at a slant, part of it out of view: tiles and beads of many
// colours and glossiness, a mirrored bead, overlapping glass; drawn with view
// culling and batching on and off, into one image each. The images must match
// pixel for pixel: culling only drops what lies outside, and a run drawn
// instanced shows what its renderers show drawn one by one.
// A board of many colours seen at a slant from far, its beads and tiles a few
// to a dozen pixels across: drawn with the lighter far versions of their
// meshes and with the full meshes, the two images agree within a tolerance
// (silhouettes move by a pixel, round outlines turn polygonal, shading
// changes slightly, and the farthest rows' beads of about five pixels are
// drawn without their holes): pixels differ on average by less than 22 of
// 255 per channel, and the mean colour of every 16 x 16 block (about two
// cells) by less than 66. Missing, misplaced or wrongly shaded geometry
// differs far more.
TEST_F(RenderGl, FarVersionsDrawNearlyTheImageOfTheFullMeshes) {
  constexpr int kSide = 32;
  BuildBeadBoard(kSide);
  camera_->SetProjection(Projection::Perspective);
  camera_->GetTransform().SetPosition({kSide / 2.0f, 40, -2});
  camera_->GetTransform().SetEulerAngles({70, 0, 0});
  camera_->SetClipPlanes(0.3f, 100.0f);
  auto draw = [&](bool far) {
    FarVersions::SetEnabled(far);
    RgbaImage image;
    EXPECT_TRUE(RenderSystem::Get().Capture(*camera_, 256, 256, image));
    return image;
  };
  const RgbaImage full = draw(false);
  const RgbaImage light = draw(true);
  ASSERT_EQ(full.rgba.size(), light.rgba.size());
  ASSERT_EQ(full.rgba.size(), size_t{256} * 256 * 4);
  double sum = 0;
  int covered = 0;
  for (size_t i = 0; i < full.rgba.size(); i += 4) {
    covered += full.rgba[i + 3] != 0 ? 1 : 0;
    for (int c = 0; c < 3; ++c) sum += std::abs(int(full.rgba[i + c]) - int(light.rgba[i + c]));
  }
  EXPECT_GT(covered, 256 * 256 / 3) << "the board fills much of the image";
  EXPECT_LT(sum / (256.0 * 256 * 3), 22.0);
  double worstBlock = 0;
  for (int by = 0; by < 256; by += 16) {
    for (int bx = 0; bx < 256; bx += 16) {
      for (int c = 0; c < 3; ++c) {
        double a = 0, b = 0;
        for (int y = by; y < by + 16; ++y) {
          for (int x = bx; x < bx + 16; ++x) {
            const size_t i = (static_cast<size_t>(y) * 256 + x) * 4 + c;
            a += full.rgba[i];
            b += light.rgba[i];
          }
        }
        worstBlock = std::max(worstBlock, std::abs(a - b) / 256.0);
      }
    }
  }
  EXPECT_LT(worstBlock, 66.0);
}

// Whole boards as the finish shows them, filling the image seen from high
// above at the play camera's 80 degree tilt over a grey board, their cells
// about ten and about five pixels across: with the far versions a frame
// draws under a fifth of the full meshes' triangles, and the board keeps its
// look as the eye takes it in from afar (llvmpipe, 320 x 320, per channel of
// 255): the board's mean colour moves by less than 12 (10 and 3 measured),
// the mean colours of blocks of 8 x 8 pixels (a cell or two) by less than 16
// on average (10 and 14), and fewer than half the pixels are off by more
// than 64 (11% and 38%: at five pixels a cell the beads are drawn without
// their holes of a pixel or two). A bead or tile left out, or a bead of the
// wrong size, moves the mean colour by tens.
TEST_F(RenderGl, WholeBoardsKeepTheirLookInFarVersionsWithAShareOfTheTriangles) {
  constexpr int kImage = 320;
  for (const int side : {32, 64}) {
    SCOPED_TRACE(side);
    World::Get().Clear();
    BuildBeadBoard(side);
    Camera* camera = SceneObject::Create("Finish")->AddComponent<Camera>();
    camera->SetProjection(Projection::Perspective);
    camera->SetFieldOfView(30.0f);
    camera->GetTransform().SetEulerAngles({80, 0, 0});
    const float distance = (side * 0.5f + 1.0f) / std::tan(glm::radians(15.0f));  // a cell of margin
    const glm::vec3 centre((side - 1) * 0.5f, 0.9f, (side - 1) * 0.5f);
    camera->GetTransform().SetPosition(centre - camera->GetTransform().Forward() * distance);
    camera->SetClipPlanes(1.0f, distance * 2.0f);
    camera->SetBackgroundColor({0.5f, 0.5f, 0.55f, 1});  // the board under the tiles
    auto target = RenderTarget::Create(kImage, kImage, 24, "WholeBoard");
    camera->SetTarget(target);
    auto draw = [&](bool far, uint64_t& triangles) {
      FarVersions::SetEnabled(far);
      RenderSystem::Get().RenderFrame();
      triangles = RenderSystem::Get().LastFrameTriangles();
      RgbaImage image;
      EXPECT_TRUE(RenderSystem::Get().Backend().ReadPixels(target.get(), image.width, image.height, image.rgba));
      return image;
    };
    uint64_t fullTriangles = 0, farTriangles = 0;
    const RgbaImage full = draw(false, fullTriangles);
    const RgbaImage light = draw(true, farTriangles);
    ASSERT_EQ(full.rgba.size(), size_t{kImage} * kImage * 4);
    ASSERT_EQ(light.rgba.size(), full.rgba.size());
    EXPECT_LT(farTriangles * 5, fullTriangles);
    // Per channel: the board's mean colour, and the mean colours of blocks
    // of 8 x 8 pixels (a cell or two), as the eye takes them in from afar.
    constexpr int kBlock = 8;
    double fullMean[3] = {}, lightMean[3] = {}, blockApart = 0;
    for (int by = 0; by < kImage; by += kBlock) {
      for (int bx = 0; bx < kImage; bx += kBlock) {
        for (int ch = 0; ch < 3; ++ch) {
          double a = 0, b = 0;
          for (int y = by; y < by + kBlock; ++y) {
            for (int x = bx; x < bx + kBlock; ++x) {
              const size_t i = (static_cast<size_t>(y) * kImage + x) * 4;
              a += full.rgba[i + ch];
              b += light.rgba[i + ch];
            }
          }
          fullMean[ch] += a;
          lightMean[ch] += b;
          blockApart += std::abs(a - b) / (kBlock * kBlock);
        }
      }
    }
    const double pixels = double(kImage) * kImage, blocks = pixels / (kBlock * kBlock);
    for (int ch = 0; ch < 3; ++ch) {
      EXPECT_LT(std::abs(fullMean[ch] - lightMean[ch]) / pixels, 12.0) << "channel " << ch;
    }
    EXPECT_LT(blockApart / (blocks * 3), 16.0);
    int pixelsOff = 0;
    for (size_t i = 0; i < full.rgba.size(); i += 4) {
      bool off = false;
      for (int ch = 0; ch < 3; ++ch) off = off || std::abs(int(full.rgba[i + ch]) - int(light.rgba[i + ch])) > 64;
      pixelsOff += off ? 1 : 0;
    }
    EXPECT_LT(pixelsOff, pixels / 2);
    FarVersions::SetEnabled(true);
  }
}

// A 24 x 24 board of tiles and beads of many colours and glossiness (one bead
// mirrored) under four panes of glass, seen at a slant with part of it out of
// view. Returns the beads.
std::vector<MeshRenderer*> BuildSlantedBoard(RenderGl& test, Camera& camera) {
  auto tileMaterial = std::make_shared<Material>(shaders::kLit, "Tile");
  tileMaterial->SetColor({0.8f, 0.82f, 0.9f, 1});
  auto beadMaterial = std::make_shared<Material>(shaders::kLit, "Bead");
  auto glass = std::make_shared<Material>(shaders::kUnlit, "Glass");
  glass->MakeTransparent();
  const glm::vec3 upright(-90, 0, 0);
  PropertyBlock block;
  std::vector<MeshRenderer*> beads;
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) {
      SceneObject* tile = SceneObject::Create("Tile");
      tile->GetTransform().SetPosition({float(x), 0.62f, float(y)});
      tile->GetTransform().SetEulerAngles(upright);
      auto* tr = tile->AddComponent<MeshRenderer>();
      tr->SetMesh(MeshFactory::SharedPegTile());
      tr->SetMaterial(tileMaterial);
      if ((x + y) % 3 == 0) continue;  // some cells without a bead
      SceneObject* bead = SceneObject::Create("Bead");
      bead->GetTransform().SetPosition({float(x), 0.89f, float(y)});
      bead->GetTransform().SetEulerAngles(upright);
      glm::vec3 scale(MeshFactory::kBeadDrawScale);
      if (x == 3 && y == 4) scale.x = -scale.x;  // mirrored: its own run
      bead->GetTransform().SetLocalScale(scale);
      auto* br = bead->AddComponent<MeshRenderer>();
      beads.push_back(br);
      br->SetMesh(MeshFactory::SharedBead(BeadModel::Loose, 1));
      br->SetMaterial(beadMaterial);
      block.SetColor("_Color", {(x * 37 % 255) / 255.0f, (y * 53 % 255) / 255.0f, ((x + y) * 11 % 255) / 255.0f, 1});
      block.SetFloat("_Glossiness", (x % 4) / 3.0f);
      br->SetPropertyBlock(block);
    }
  }
  for (int i = 0; i < 4; ++i) {
    MeshRenderer* pane = test.MakeQuad("Glass", {0.2f * i, 0.5f, 1 - 0.2f * i, 0.4f}, {4.0f + i, 2.0f, 6.0f + i}, 3.0f);
    pane->SetMaterial(glass);
    PropertyBlock tint;
    tint.SetColor("_Color", {0.2f * i, 0.5f, 1 - 0.2f * i, 0.4f});
    pane->SetPropertyBlock(tint);
  }
  camera.SetProjection(Projection::Perspective);
  camera.GetTransform().SetPosition({6, 9, -3});
  camera.GetTransform().SetEulerAngles({50, 15, 0});
  camera.SetClipPlanes(0.3f, 60.0f);
  return beads;
}

TEST_F(RenderGl, CullingAndBatchingOnOrOffDrawTheSameImage) {
  BuildSlantedBoard(*this, *camera_);

  auto draw = [&](bool on) {
    RenderSystem::Get().SetCulling(on);
    RenderSystem::Get().SetBatching(on);
    RgbaImage image;
    EXPECT_TRUE(RenderSystem::Get().Capture(*camera_, 160, 160, image));
    return image;
  };
  const RgbaImage plain = draw(false);
  const int plainDraws = RenderSystem::Get().LastCameraVisible();
  const RgbaImage lean = draw(true);
  EXPECT_LT(RenderSystem::Get().LastCameraVisible(), static_cast<size_t>(plainDraws)) << "part of the board is culled";
  ASSERT_EQ(lean.rgba.size(), plain.rgba.size());
  int differing = 0, covered = 0;
  for (size_t i = 0; i < plain.rgba.size(); i += 4) {
    covered += plain.rgba[i + 3] != 0 ? 1 : 0;
    bool same = true;
    for (int c = 0; c < 4; ++c) same = same && plain.rgba[i + c] == lean.rgba[i + c];
    differing += same ? 0 : 1;
  }
  EXPECT_GT(covered, 160 * 160 / 2) << "the board fills most of the image";
  EXPECT_EQ(differing, 0);
}

// A run drawn alike frame after frame is drawn from one buffer of its
// instances set in place: the same image as its instanced draw, but for edge
// pixels that the rounding of positions moves (at most one in a thousand
// pixels off by more than a few levels); a bead given another colour is
// drawn in it at once, and in the merged buffer made again once it is still.
TEST_F(RenderGl, StillRunsDrawnMergedShowTheirInstancedImage) {
  auto* gl = dynamic_cast<GlBackend*>(&RenderSystem::Get().Backend());
  ASSERT_NE(gl, nullptr);
  std::vector<MeshRenderer*> beads = BuildSlantedBoard(*this, *camera_);
  auto draw = [&] {
    RgbaImage image;
    EXPECT_TRUE(RenderSystem::Get().Capture(*camera_, 160, 160, image));
    return image;
  };
  constexpr int kTolerance = 3;
  constexpr int kFewPixels = 160 * 160 / 1000;
  const RgbaImage instanced = draw();
  draw();
  const RgbaImage merged = draw();
  ASSERT_EQ(merged.rgba.size(), instanced.rgba.size());
  EXPECT_LE(PixelsApart(instanced, merged, kTolerance), kFewPixels);

  PropertyBlock recoloured;
  recoloured.SetColor("_Color", {1, 1, 0, 1});
  for (size_t i = 0; i < beads.size(); i += 7) beads[i]->SetPropertyBlock(recoloured);
  const RgbaImage changed = draw();
  EXPECT_GT(PixelsApart(merged, changed, kTolerance), 20 * kFewPixels) << "the new colours show at once";
  draw();
  const RgbaImage changedMerged = draw();
  gl->SetMergingStillRuns(false);
  const RgbaImage changedInstanced = draw();
  EXPECT_LE(PixelsApart(changedInstanced, changed, kTolerance), kFewPixels);
  EXPECT_LE(PixelsApart(changedInstanced, changedMerged, kTolerance), kFewPixels);
}

}  // namespace
}  // namespace eng
