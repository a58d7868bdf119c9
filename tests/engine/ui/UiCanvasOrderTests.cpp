#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/input/GestureRecognizer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"

namespace {

using eng::SceneObject;

class UiCanvasOrderTest : public ui_test::UiTest {
 protected:
  // Names of the hit elements at a screen point, topmost first.
  static std::vector<std::string> HitNames(glm::vec2 screen) {
    std::vector<std::string> names;
    for (const eng::UiHit& hit : eng::UiSystem::Get().RaycastAll(screen)) names.push_back(hit.object->Name());
    return names;
  }
  // Canvas names of the null backend's interface draws, in draw order, one per canvas run.
  static std::vector<std::string> DrawnCanvases() {
    std::vector<std::string> names;
    for (const eng::DrawRecord& d : Null().LastFrame().draws) {
      if (d.meshName.rfind("UI/", 0) != 0) continue;
      if (names.empty() || names.back() != d.objectName) names.push_back(d.objectName);
    }
    return names;
  }
};

TEST_F(UiCanvasOrderTest, HitsRunInReverseOfTheDrawRecord) {
  // Three overlays at 100, 5 and 4 (made out of order), one with a nested
  // override canvas at 50, and a camera-space canvas under them all.
  SceneObject* camObject = SceneObject::Create("UICamera");
  auto* camera = camObject->AddComponent<eng::Camera>();
  camera->SetProjection(eng::Projection::Orthographic);
  eng::Canvas* world = MakeCanvas("WorldCanvas");
  world->SetSpace(eng::CanvasSpace::Camera);
  world->SetCamera(camera);
  world->SetPlaneDistance(10);
  MakeImage("WorldImage", &world->Object(), {0, 0}, {400, 400});

  eng::Canvas* c5 = MakeCanvas("Canvas5", 5);
  eng::Canvas* c100 = MakeCanvas("Canvas100", 100);
  eng::Canvas* c4 = MakeCanvas("Canvas4", 4);
  eng::UiImage* top = MakeImage("Image100", &c100->Object());
  eng::UiImage* middle = MakeImage("Image5", &c5->Object());
  MakeImage("Image4", &c4->Object());
  eng::Canvas* nested = MakeCanvas("Nested50", 50, &c4->Object());
  nested->SetOverrideSorting(true);
  eng::UiImage* inner = MakeImage("ImageNested", &nested->Object());
  eng::Canvas* plainNested = MakeCanvas("PlainNested", 70, &c4->Object());  // no override: hierarchy order
  MakeImage("ImagePlain", &plainNested->Object());
  Draw();

  const glm::vec2 centre{500, 1000};
  EXPECT_EQ(HitNames(centre), (std::vector<std::string>{"Image100", "Image5", "ImageNested", "ImagePlain", "Image4",
                                                         "WorldImage"}));
  EXPECT_EQ(DrawnCanvases(), (std::vector<std::string>{"WorldCanvas", "Canvas4", "Nested50", "Canvas5", "Canvas100"}));
  EXPECT_EQ(eng::UiSystem::Get().Pick(centre), &top->Object());

  // The raycaster off: that canvas is still drawn but never hit.
  c100->Object().GetComponent<eng::PointerRaycaster>()->SetEnabled(false);
  EXPECT_EQ(HitNames(centre).front(), "Image5");
  // A group that does not block: the point passes through to what lies below.
  middle->Object().AddComponent<eng::CanvasGroup>()->SetBlocksHits(false);
  EXPECT_EQ(HitNames(centre).front(), "ImageNested");
  // A mask that leaves the point outside hides the element from hits too.
  SceneObject* maskObject = SceneObject::Create("Mask", &nested->Object());
  auto* maskRect = maskObject->AddComponent<eng::UiRect>();
  maskRect->SetAnchoredPosition({300, 0});
  maskObject->AddComponent<eng::RectMask>();
  inner->Object().GetTransform().SetParent(&maskObject->GetTransform(), false);
  Draw();
  EXPECT_EQ(HitNames(centre).front(), "ImagePlain");
  // The hit flag off.
  plainNested->Object().GetComponentInChildren<eng::UiImage>()->SetHitTarget(false);
  EXPECT_EQ(HitNames(centre).front(), "Image4");
  // A disabled canvas: laid out, neither drawn nor hit.
  c4->SetEnabled(false);
  Draw();
  EXPECT_EQ(HitNames(centre).front(), "WorldImage");
  EXPECT_EQ(DrawnCanvases(), (std::vector<std::string>{"WorldCanvas", "Canvas5", "Canvas100"}));
  (void)top;
}

TEST_F(UiCanvasOrderTest, InterfacePickerAnswersOverAButtonNotOverEmptyCanvas) {
  eng::Canvas* canvas = MakeCanvas("Canvas");
  MakeImage("Button", &canvas->Object(), {0, 0}, {200, 100});
  auto& gestures = eng::GestureRecognizer::Get();
  gestures.SetInterfacePicker([](const glm::vec2& p) { return eng::UiSystem::Get().Pick(p); });
  Draw();
  EXPECT_TRUE(gestures.IsOverInterface({500, 1000}));
  EXPECT_FALSE(gestures.IsOverInterface({500, 1200}));  // the canvas itself draws nothing
  gestures.Reset();
}

TEST_F(UiCanvasOrderTest, MaskClipsGeometryAndGroupsFade) {
  eng::Canvas* canvas = MakeCanvas("Canvas");
  SceneObject* panel = SceneObject::Create("Panel", &canvas->Object());
  panel->AddComponent<eng::UiRect>()->SetSizeDelta({100, 100});
  panel->AddComponent<eng::RectMask>();
  auto* group = panel->AddComponent<eng::CanvasGroup>();
  group->SetAlpha(0.5f);
  eng::UiImage* wide = MakeImage("Wide", panel, {50, 0}, {200, 50});
  wide->SetColor({1, 1, 1, 0.8f});
  Draw();
  const auto* layer = eng::UiSystem::Get().LayersInDrawOrder().at(0);
  ASSERT_EQ(layer->list.Batches().size(), 1u);
  const eng::Mesh& mesh = *layer->list.Batches()[0].mesh;
  float maxX = -1e9f, minX = 1e9f;
  for (const glm::vec3& v : mesh.Vertices()) {
    maxX = std::max(maxX, v.x);
    minX = std::min(minX, v.x);
  }
  EXPECT_NEAR(minX, -50, 0.01f);  // the image starts at -50, inside the mask
  EXPECT_NEAR(maxX, 50, 0.01f);   // and is cut at the mask's right edge, not at 150
  for (const glm::vec4& c : mesh.Colors()) EXPECT_NEAR(c.a, 0.4f, 1e-5f);
}

TEST_F(UiCanvasOrderTest, BatchesBreakOnTextureAndAnUnchangedFrameUploadsNothing) {
  auto texA = eng::Texture::Create(4, 4), texB = eng::Texture::Create(4, 4);
  auto spriteA = eng::Sprite::Create(texA), spriteB = eng::Sprite::Create(texB);
  eng::Canvas* canvas = MakeCanvas("Canvas");
  for (int i = 0; i < 6; ++i) MakeImage("A", &canvas->Object(), {i * 10.0f, 0})->SetSprite(spriteA);
  for (int i = 0; i < 3; ++i) MakeImage("B", &canvas->Object(), {i * 10.0f, 0})->SetSprite(spriteB);
  MakeImage("A2", &canvas->Object())->SetSprite(spriteA);
  Draw();
  // Hierarchy order is kept: A x6, B x3, A: three batches.
  EXPECT_EQ(eng::UiSystem::Get().Stats().drawCalls, 3);
  EXPECT_EQ(Null().UploadsOf(texA.get()), 1);
  Draw();
  Draw();
  EXPECT_EQ(Null().UploadsOf(texA.get()), 1);
  EXPECT_EQ(eng::UiSystem::Get().Stats().drawListBuilds, 1u);
}

}  // namespace
