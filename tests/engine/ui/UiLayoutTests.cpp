/*
 * Checks the geometry of interface rects: placement from anchors, pivot and size, canvas scaling
 * for different screens, conversion between world and screen points, and row, column and grid
 * groups. The first tests call Place() on loose rects with a given parent box; the later ones
 * build a canvas and let UiSystem::Update() lay out the tree, so positions are read only after an
 * update. The last test watches the system's counters to show that an unchanged tree costs no
 * layout and no new draw lists.
 */
#include <cmath>
#include <limits>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/FitToContent.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiLayout.h"

namespace {

using eng::RectBox;
using eng::SceneObject;
using eng::UiRect;

void ExpectNear(glm::vec2 got, glm::vec2 want, float eps = 0.01f) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
}

// Bottom-left and top-right corners of the rect in the parent's space.
std::pair<glm::vec2, glm::vec2> CornersOf(const UiRect& r) {
  // Corners 0 and 2 are opposite ones. World space serves as the parent's space because the rects
  // passed in have no parent object.
  const auto c = r.WorldCorners();
  return {glm::vec2(c[0]), glm::vec2(c[2])};
}

class UiRectTest : public ui_test::UiTest {};

TEST_F(UiRectTest, CornersFromAnchorsPivotAndOffsets) {
  // Parent rect 400 x 200 centred on its pivot at the origin.
  const RectBox parent{{-200, -100}, {400, 200}};
  struct Case {
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
    glm::vec2 lo, hi;
  };
  // In the wide case the x anchors span all 400 units and the size delta of -20 leaves 380, so x
  // runs from -190 to 190. The y anchors coincide, so 60 is the height itself, and the top pivot
  // at the parent's middle hangs it from 0 down to -60.
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25}, {50, 25}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {-190, -80}, {-90, -30}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {90, 40}, {190, 90}},
      {"pivot off centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 50}, {0, -50}, {100, 0}},
      {"stretched wide, top pivot", {0, 0.5f}, {1, 0.5f}, {0.5f, 1}, {0, 0}, {-20, 60}, {-190, -60}, {190, 0}},
      {"stretched both", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -100}, {200, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject* o = SceneObject::Create("Rect");
    auto* r = o->AddComponent<UiRect>();
    r->SetAnchors(c.anchorMin, c.anchorMax);
    r->SetPivot(c.pivot);
    r->SetAnchoredPosition(c.position);
    r->SetSizeDelta(c.size);
    r->Place(parent);
    auto [lo, hi] = CornersOf(*r);
    ExpectNear(lo, c.lo);
    ExpectNear(hi, c.hi);
  }
}

TEST_F(UiRectTest, StretchOffsetsAndBrokenNumbers) {
  const RectBox parent{{-200, -100}, {400, 200}};
  SceneObject* o = SceneObject::Create("Rect");
  auto* r = o->AddComponent<UiRect>();
  r->SetAnchors({0, 0}, {1, 1});
  // Offsets move the corners from their anchors: (-200, -100) + (10, 20) gives (-190, -80), and
  // (200, 100) + (-30, -40) gives (170, 60).
  r->SetOffsets({10, 20}, {-30, -40});
  r->Place(parent);
  auto [lo, hi] = CornersOf(*r);
  ExpectNear(lo, {-190, -80});
  ExpectNear(hi, {170, 60});
  ExpectNear(r->OffsetMin(), {10, 20});
  ExpectNear(r->OffsetMax(), {-30, -40});

  // A NaN or infinite size counts as 0 and keeps the rest of the tree sane.
  r->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  r->SetSizeDelta({std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()});
  r->Place(parent);
  ExpectNear(r->Size(), {0, 0});
  EXPECT_TRUE(std::isfinite(o->GetTransform().LocalPosition().x));
}

TEST_F(UiRectTest, ScalerForDesignOnOtherScreens) {
  // 1242 x 2208 design: scale and canvas size on two screens, fitting width or height.
  struct Case {
    glm::vec2 screen;
    // 0 fits the width, 1 the height.
    float match;
    float scale;
    glm::vec2 canvas;
  };
  // Width fit on 1080 x 2340: 1080 / 1242 = 0.869565, and 2340 / 0.869565 = 2691 canvas units of
  // height. Height fit: 2340 / 2208 = 1.059783, which leaves 1080 / 1.059783 = 1019.08 of width.
  const Case cases[] = {
      {{1080, 2340}, 0, 0.869565f, {1242, 2691.0f}},
      {{1080, 2340}, 1, 1.059783f, {1019.08f, 2208}},
      {{1536, 2048}, 0, 1.236715f, {1242, 1656.0f}},
      {{1536, 2048}, 1, 0.927536f, {1656.0f, 2208}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
    // Removes the canvas of the previous case, so that one canvas is laid out at a time.
    eng::World::Get().Clear();
    eng::RenderSystem::Get().SetScreenSize(glm::ivec2(c.screen));
    eng::Canvas* canvas = MakeCanvas("Canvas");
    auto* scaler = canvas->Object().AddComponent<eng::CanvasScaler>();
    scaler->SetReferenceResolution({1242, 2208});
    scaler->SetMatchWidthOrHeight(c.match);
    eng::UiSystem::Get().Update();
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f);
    ExpectNear(RectOf(canvas)->Size(), c.canvas, 0.05f);
    // The canvas covers the screen exactly.
    const auto corners = RectOf(canvas)->WorldCorners();
    ExpectNear(glm::vec2(corners[0]), {0, 0}, 0.05f);
    ExpectNear(glm::vec2(corners[2]), c.screen, 0.05f);
  }
}

TEST_F(UiRectTest, ScreenUiAndBoardCameraRoundTrips) {
  // An orthographic interface camera of size 5 at the origin looking down +Z,
  // its canvas 10 units in front; the screen is 1000 x 2000, one unit per pixel.
  SceneObject* camObject = SceneObject::Create("UICamera");
  auto* uiCamera = camObject->AddComponent<eng::Camera>();
  uiCamera->SetProjection(eng::Projection::Orthographic);
  // The size is half the view height: 10 units over 2000 pixels is 0.005 per pixel, so the button
  // at (100, 200) lands at (0.5, 1.0).
  uiCamera->SetOrthographicSize(5);
  eng::Canvas* canvas = MakeCanvas("Canvas");
  canvas->SetSpace(eng::CanvasSpace::Camera);
  canvas->SetCamera(uiCamera);
  canvas->SetPlaneDistance(10);
  eng::UiImage* image = MakeImage("Button", &canvas->Object(), {100, 200});
  eng::UiSystem::Get().Update();

  // 2000 canvas units span 10 world units: the button's centre is 0.5, 1.0 off the middle.
  const glm::vec3 world = image->GetTransform().Position();
  EXPECT_NEAR(world.x, 0.5f, 1e-4f);
  EXPECT_NEAR(world.y, 1.0f, 1e-4f);
  EXPECT_NEAR(world.z, 10.0f, 1e-4f);
  glm::vec2 screen;
  ASSERT_TRUE(canvas->WorldToScreen(world, screen));
  ExpectNear(screen, {600, 1200});
  glm::vec3 back;
  ASSERT_TRUE(canvas->ScreenToWorld(screen, back));
  ExpectNear(RectOf(image)->WorldToLocal(back), {0, 0}, 1e-3f);

  // The same screen point through a perspective board camera and back.
  SceneObject* boardObject = SceneObject::Create("BoardCamera");
  boardObject->GetTransform().SetPosition({3, 4, -20});
  auto* board = boardObject->AddComponent<eng::Camera>();
  // A screen point alone is a ray under a perspective camera; the third component, 15, picks the
  // depth on it.
  const glm::vec3 onBoard = board->ScreenToWorldPoint({screen, 15.0f});
  ExpectNear(glm::vec2(board->WorldToScreenPoint(onBoard)), screen, 0.01f);

  // Overlay canvases: world is screen pixels.
  eng::Canvas* overlay = MakeCanvas("Overlay");
  eng::UiImage* badge = MakeImage("Badge", &overlay->Object(), {-400, 900}, {50, 50});
  // The overlay came after the first update, so it needs another before positions are read. The
  // badge ends up at 500 - 400 = 100 and 1000 + 900 = 1900.
  eng::UiSystem::Get().Update();
  ASSERT_TRUE(overlay->WorldToScreen(badge->GetTransform().Position(), screen));
  ExpectNear(screen, {100, 1900});
}

TEST_F(UiRectTest, RowColumnGridAndFitToContent) {
  eng::Canvas* canvas = MakeCanvas("Canvas");
  auto makePanel = [&](eng::LayoutKind kind) {
    SceneObject* panel = SceneObject::Create("Panel", &canvas->Object());
    panel->AddComponent<UiRect>()->SetSizeDelta({400, 200});
    auto* group = panel->AddComponent<eng::LayoutGroup>();
    group->SetKind(kind);
    // 10 pads the left side and 5 the top, so the first child's top left corner is at (-200 + 10,
    // 100 - 5) = (-190, 95).
    group->SetPadding({10, 0, 5, 0});
    group->SetSpacing({4, 6});
    return group;
  };
  auto child = [](SceneObject* parent, glm::vec2 size) {
    SceneObject* o = SceneObject::Create("Item", parent);
    auto* r = o->AddComponent<UiRect>();
    r->SetSizeDelta(size);
    return r;
  };
  // Panel corners in its own space: (-200, -100) to (200, 100).
  auto local = [](UiRect* r) {
    // Rect() is relative to the rect's own pivot; adding the local position moves it into the
    // panel's space.
    const RectBox box = r->Rect();
    const glm::vec2 at(r->GetTransform().LocalPosition());
    return std::pair{box.min + at, box.Max() + at};
  };

  auto* row = makePanel(eng::LayoutKind::Row);
  UiRect* r1 = child(&row->Object(), {50, 20});
  UiRect* r2 = child(&row->Object(), {60, 30});
  SceneObject* hidden = SceneObject::Create("Hidden", &row->Object());
  hidden->AddComponent<UiRect>();
  hidden->SetActive(false);
  UiRect* r3 = child(&row->Object(), {10, 10});

  auto* column = makePanel(eng::LayoutKind::Column);
  UiRect* c1 = child(&column->Object(), {50, 20});
  UiRect* c2 = child(&column->Object(), {60, 30});

  auto* grid = makePanel(eng::LayoutKind::Grid);
  grid->SetPadding({});
  grid->SetSpacing({10, 10});
  grid->SetCellSize({100, 50});
  std::vector<UiRect*> cells;
  // The children's own 1 x 1 size gives way to the 100 x 50 cell.
  for (int i = 0; i < 5; ++i) cells.push_back(child(&grid->Object(), {1, 1}));

  eng::UiSystem::Get().Update();
  ExpectNear(local(r1).first, {-190, 75});
  ExpectNear(local(r1).second, {-140, 95});
  // The spacing's x applies in a row: -140 + 4 = -136. Children share the top edge at 95, so a
  // height of 30 ends at 65.
  ExpectNear(local(r2).first, {-136, 65});
  ExpectNear(local(r2).second, {-76, 95});
  ExpectNear(local(r3).first, {-72, 85});  // the inactive child takes no room

  ExpectNear(local(c1).first, {-190, 75});
  // In a column the spacing's y applies: the first child ends at 75, so the second starts at 69
  // and its 30 units reach 39.
  ExpectNear(local(c2).first, {-190, 39});
  ExpectNear(local(c2).second, {-130, 69});

  // (400 + 10) / 110: three columns; the fourth cell starts the second row.
  ExpectNear(local(cells[2]).first, {20, 50});
  ExpectNear(local(cells[3]).first, {-200, -10});
  ExpectNear(local(cells[3]).second, {-100, 40});
  ExpectNear(local(cells[4]).first, {-90, -10});

  // Fit to content: padding 5 on top, three heights and two spacings.
  column->Object().AddComponent<eng::FitToContent>()->SetFit(false, true);
  // Added after the first update, so the second must lay the column out again. The height shrinks
  // from 200 to 107 and the width stays, as only the vertical fit is on.
  child(&column->Object(), {40, 40});
  eng::UiSystem::Get().Update();
  EXPECT_NEAR(RectOf(column)->Size().y, 5 + 20 + 30 + 40 + 2 * 6, 0.01f);
  EXPECT_NEAR(RectOf(column)->Size().x, 400, 0.01f);
}

TEST_F(UiRectTest, UnchangedFrameDoesNoLayoutOrRebuild) {
  eng::Canvas* canvas = MakeCanvas("Canvas");
  eng::UiImage* image = MakeImage("Image", &canvas->Object());
  auto& ui = eng::UiSystem::Get();
  ui.Update();
  // The counters run on, so later checks compare with this snapshot.
  const auto first = ui.Stats();
  EXPECT_EQ(first.layouts, 1u);
  for (int i = 0; i < 5; ++i) ui.Update();
  EXPECT_EQ(ui.Stats().layouts, first.layouts);
  EXPECT_EQ(ui.Stats().drawListBuilds, first.drawListBuilds);

  // Any change counts, even one made straight on the transform or the hierarchy.
  image->SetColor({1, 0, 0, 1});
  ui.Update();
  EXPECT_EQ(ui.Stats().drawListBuilds, first.drawListBuilds + 1);
  image->GetTransform().SetLocalScale({2, 2, 1});
  ui.Update();
  EXPECT_EQ(ui.Stats().drawListBuilds, first.drawListBuilds + 2);
  image->Object().SetActive(false);
  ui.Update();
  EXPECT_EQ(ui.Stats().drawListBuilds, first.drawListBuilds + 3);
  ui.Update();
  EXPECT_EQ(ui.Stats().drawListBuilds, first.drawListBuilds + 3);
}

}  // namespace
