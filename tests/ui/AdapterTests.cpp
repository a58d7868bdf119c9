// The layout adapters by screen shape, the aspect fitter, the scroll-to-item
// navigator and the hierarchy helpers.
#include <cmath>

#include "ViewFixture.h"
#include "engine/assets/JsonRecord.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "ui/adapters/AdaptorHelper.h"
#include "ui/adapters/GameUIUtils.h"
#include "ui/adapters/IOSAdaptorHelper.h"
#include "ui/adapters/PositionAdapter.h"
#include "ui/adapters/RawImageAspectFitter.h"
#include "ui/adapters/ScrollViewNevigation.h"

namespace {

using view_test::ViewTest;

// Gives each test a canvas and a settable screen size. Elements made without a parent hang from
// that canvas.
class AdapterTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    canvas_ = eng::SceneObject::Create("Canvas");
    canvas_->AddComponent<eng::Canvas>();
  }
  void Screen(int w, int h) { eng::RenderSystem::Get().SetScreenSize({w, h}); }
  eng::SceneObject* Element(const std::string& name, eng::SceneObject* parent = nullptr, glm::vec2 size = {100, 100},
                            glm::vec2 pos = {0, 0}) {
    eng::SceneObject* o = eng::SceneObject::Create(name, parent ? parent : canvas_);
    auto* r = o->AddComponent<eng::UiRect>();
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(pos);
    return o;
  }
  static eng::UiRect* RectOf(eng::SceneObject* o) { return o->GetComponent<eng::UiRect>(); }
  eng::SceneObject* canvas_ = nullptr;
};

void ExpectNear(glm::vec3 a, glm::vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}
void ExpectNear(glm::vec2 a, glm::vec2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3);
  EXPECT_NEAR(a.y, b.y, 1e-3);
}

TEST_F(AdapterTest, TheAdaptionScaleIsTheScreensWidthInDesignUnitsOverTheDesignWidth) {
  // The screen's width in design units is design height times width over height, rounded to the
  // nearest whole number: 2208 * 1080 / 2340 is 1019.08 and gives 1019, while 2436 * 1170 / 2532
  // is 1125.64 and gives 1126. A screen of the design's own shape gives exactly 1.
  struct Case {
    glm::vec2 design;
    int w, h;
    float expected;
  } cases[] = {
      {{1242, 2208}, 1080, 2340, 1019.0f / 1242.0f},
      {{1242, 2208}, 1242, 2208, 1.0f},
      {{1125, 2436}, 1170, 2532, 1126.0f / 1125.0f},
      {{2304, 3072}, 1536, 2048, 1.0f},
  };
  for (const Case& c : cases) {
    WindowManagerV2::SetDesignResolution(c.design);
    Screen(c.w, c.h);
    EXPECT_FLOAT_EQ(AdaptorHelper::GetAdaptionScale(), c.expected) << c.w << "x" << c.h;
  }
}

TEST_F(AdapterTest, AdaptorHelperDividesScaleOrSizeByTheAdaptionScale) {
  Screen(1080, 2340);  // adaption scale 1019 / 1242
  // About 1.219, so a width of 300 becomes about 365.7 and a height of 200 about 243.8. A plain
  // Scale takes the z axis along; OnlyX and OnlyY leave the other axes alone.
  const float inv = 1242.0f / 1019.0f;
  struct Case {
    AdaptorType type;
    bool onlyX, onlyY;
    glm::vec3 scale;
    glm::vec2 size;
  } cases[] = {
      {AdaptorType::Scale, false, false, {2 * inv, 2 * inv, inv}, {300, 200}},
      {AdaptorType::Scale, true, false, {2 * inv, 2, 1}, {300, 200}},
      {AdaptorType::Scale, true, true, {2, 2 * inv, 1}, {300, 200}},  // OnlyY is asked first
      {AdaptorType::Size, false, false, {2, 2, 1}, {300 * inv, 200 * inv}},
      {AdaptorType::Size, true, false, {2, 2, 1}, {300 * inv, 200}},
      {AdaptorType::Size, false, true, {2, 2, 1}, {300, 200 * inv}},
      {AdaptorType::KeepSizeScale, false, false, {2, 2, 1}, {300, 200}},
  };
  for (const Case& c : cases) {
    // One number names the row: the type in tens, plus 2 for OnlyX and 1 for OnlyY.
    SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.onlyX * 2 + c.onlyY);
    eng::SceneObject* o = Element("Bar", nullptr, {300, 200});
    // The adaptor does its work once, when its object becomes active. Added to an active object,
    // it would run with default fields before the lines below could set them.
    o->SetActive(false);
    o->GetTransform().SetLocalScale({2, 2, 1});
    auto* a = o->AddComponent<AdaptorHelper>();
    a->Type = c.type;
    a->OnlyX = c.onlyX;
    a->OnlyY = c.onlyY;
    o->SetActive(true);  // created now, with its fields set
    ExpectNear(o->GetTransform().LocalScale(), c.scale);
    ExpectNear(RectOf(o)->SizeDelta(), c.size);
    eng::DestroyImmediate(o);
  }
}

class IOSAdaptorTest : public AdapterTest {
 protected:
  // Leaves the object inactive, so a test can still change fields and must then activate it
  // itself. Every shape gets a scale or offset of its own, so the result tells which one was
  // taken.
  IOSAdaptorHelper* Adaptor(eng::SceneObject* o) {
    o->SetActive(false);
    auto* a = o->AddComponent<IOSAdaptorHelper>();
    a->Iphone8Scale = 1.1f;
    a->Iphone8Offset = {1, 1};
    a->Android2Offset = {2, 2};
    a->IphoneXScale = 1.2f;
    a->IphoneXOffset = {3, 3};
    a->IpadScale = 0.8f;
    a->IpadOffset = {4, 4};
    return a;
  }
};

TEST_F(IOSAdaptorTest, EachScreenShapeHasItsFactorAndOffset) {
  // The shape is height over width, for example 1995 / 1500 = 1.33. The first two rows share the
  // tall phone's factor 1.2 and differ in the offset alone.
  struct Case {
    const char* shape;
    int w, h;
    float factor;
    glm::vec2 offset;
  } cases[] = {
      {"2.05: a tall phone with the short offset", 1000, 2050, 1.2f, {2, 2}},
      {"2.17: a tall phone", 1000, 2170, 1.2f, {3, 3}},
      {"1.33: a tablet", 1500, 1995, 0.8f, {4, 4}},
      {"1.78: a standard phone", 1000, 1780, 1.1f, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    Screen(c.w, c.h);
    eng::SceneObject* o = Element("Logo", nullptr, {300, 200}, {10, 20});
    IOSAdaptorHelper* a = Adaptor(o);
    o->SetActive(true);
    ExpectNear(o->GetTransform().LocalScale(), glm::vec3(c.factor));
    // The offset is added to the place the element already had: (10, 20) becomes (12, 22) in the
    // first row. The size stays, as the factor goes into the scale.
    ExpectNear(RectOf(o)->AnchoredPosition(), glm::vec2(10, 20) + c.offset);
    ExpectNear(RectOf(o)->SizeDelta(), {300, 200});
    // The short offset is also taken as the tall phones' offset.
    if (c.offset == glm::vec2(2, 2)) ExpectNear(a->IphoneXOffset, {2, 2});
    eng::DestroyImmediate(o);
  }
  // Not only for the phones it was made for: the adaption scale is undone too.
  Screen(1000, 1780);
  eng::SceneObject* o = Element("Logo", nullptr, {300, 200});
  // With the flag off, the factor is also divided by the adaption scale. A 1000 by 1780 screen is
  // 2208 * 1000 / 1780 = 1240.4 design units wide, rounded to 1240, hence 1.1 * 1242 / 1240.
  Adaptor(o)->OnlyAdaptorIOS = false;
  o->SetActive(true);
  ExpectNear(o->GetTransform().LocalScale(), glm::vec3(1.1f * 1242.0f / 1240.0f));
}

TEST_F(IOSAdaptorTest, KeepingTheFootprintCorrectsSizeOrStretchByPivot) {
  Screen(1000, 2170);  // factor 2 below
  // At scale 2 the element must be laid out at half its size to cover the same area. The sized one
  // goes from 100 by 50 to 50 by 25. A stretched one is 400 by 300 like its parent: pivoted at the
  // top it gives up 150 of its height, in the middle 100 of its width on either side.
  struct Case {
    const char* pivotCase;
    glm::vec2 pivot;
    glm::vec2 sizeDelta;
    glm::vec2 offsetMin, offsetMax, size;
  } cases[] = {
      {"sized", {0.5f, 0.5f}, {100, 50}, {-25, -12.5f}, {25, 12.5f}, {50, 25}},
      {"stretched, pivot at the top", {0.5f, 1.0f}, {0, 0}, {0, 150}, {0, 0}, {0, -150}},
      {"stretched, pivot at the left", {0.0f, 0.5f}, {0, 0}, {0, 0}, {-200, 0}, {-200, 0}},
      {"stretched, pivot in the middle", {0.5f, 0.5f}, {0, 0}, {100, 0}, {-100, 0}, {-200, 0}},
      {"stretched, pivot at the right", {1.0f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pivotCase);
    eng::SceneObject* parent = Element("Frame", nullptr, {400, 300});
    eng::SceneObject* o = Element("Fill", parent, c.sizeDelta);
    // A zero size marks the stretched rows: the anchors go to the parent's corners, so size and
    // offsets then count from the parent's edges.
    if (c.sizeDelta == glm::vec2(0.0f)) RectOf(o)->SetAnchors({0, 0}, {1, 1});
    RectOf(o)->SetPivot(c.pivot);
    // The adaptor needs the real size of a stretched element, which comes from its parent and is
    // known only after a layout.
    Frames(1);  // laid out
    IOSAdaptorHelper* a = Adaptor(o);
    a->Type = AdaptorType::KeepSizeScale;
    a->IphoneXScale = 2.0f;
    // No offset, so the edges checked below move through the size correction alone.
    a->IphoneXOffset = {0, 0};
    o->SetActive(true);
    ExpectNear(o->GetTransform().LocalScale(), glm::vec3(2.0f));
    ExpectNear(RectOf(o)->OffsetMin(), c.offsetMin);
    ExpectNear(RectOf(o)->OffsetMax(), c.offsetMax);
    ExpectNear(RectOf(o)->SizeDelta(), c.size);
    // Destroying the parent takes the element with it.
    eng::DestroyImmediate(parent);
  }
}

TEST_F(AdapterTest, PositionAdapterKeepsItsDistanceFromTheTargetsEdge) {
  struct Case {
    bool scaledBySize;
    // The target's centre at 300, less half its height (50), less the distance (50), gives 200.
    // The tip's own height plays no part. On this screen the size adaptor beside it stretches that
    // by 1242 / 1019, to about 243.8.
    float expectedY;
  } cases[] = {{false, 200.0f}, {true, 200.0f * 1242.0f / 1019.0f}};
  Screen(1080, 2340);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scaledBySize);
    eng::SceneObject* target = Element("Banner", nullptr, {500, 100}, {0, 300});
    eng::SceneObject* o = Element("Tip", nullptr, {100, 40});
    // Both elements get a layout first, so the target's edge is known when the adapter starts.
    Frames(1);  // laid out
    o->SetActive(false);
    if (c.scaledBySize) o->AddComponent<AdaptorHelper>()->Type = AdaptorType::Size;
    auto* p = o->AddComponent<PositionAdapter>();
    o->SetActive(true);
    // Setting the fields after activation is still in time, because the adapter reads them when it
    // starts in the next frame.
    p->distanceToRect = eng::Ref<eng::UiRect>(RectOf(target));
    p->distance = 50;
    Frames(1);  // started
    EXPECT_NEAR(RectOf(o)->AnchoredPosition().y, c.expectedY, 1e-2);
    eng::DestroyImmediate(target);
    eng::DestroyImmediate(o);
  }
}

TEST_F(AdapterTest, TheAspectFitterSizesThePictureInsideItsBox) {
  // After the start the box of 200 by 100 limits both sides: a square picture is held by the
  // height and becomes 100 by 100, while one four times as wide as high is held by the width and
  // becomes 200 by 50.
  struct Case {
    const char* title;
    glm::ivec2 atStart;  // texture when it starts (0: none)
    glm::ivec2 later;    // texture for a refit after the start (0: no refit)
    glm::vec2 size;
  } cases[] = {
      {"a square picture after the start", {0, 0}, {64, 64}, {100, 100}},
      {"a wide picture after the start", {0, 0}, {400, 100}, {200, 50}},
      {"a square picture at the start", {64, 64}, {0, 0}, {200, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    eng::SceneObject* o = Element("Preview");
    auto* image = o->AddComponent<eng::RawImage>();
    if (c.atStart.x) image->SetTexture(eng::Texture::Create(c.atStart.x, c.atStart.y));
    auto* fitter = o->AddComponent<RawImageAspectFitter>();
    // Must be set before the next frame, in which the fitter starts.
    fitter->m_baseSize = {200, 100};
    Frames(1);
    if (c.later.x) {
      image->SetTexture(eng::Texture::Create(c.later.x, c.later.y));
      // The refit is asked for by hand after the texture has been swapped.
      fitter->AdjustAspect();
    }
    ExpectNear(RectOf(o)->SizeDelta(), c.size);
    eng::DestroyImmediate(o);
  }
}

TEST_F(AdapterTest, NavigationBringsAnItemToTheViewportsCentreAndStopsAtTheEnd) {
  eng::SceneObject* area = Element("List", nullptr, {400, 300});
  eng::SceneObject* viewport = Element("Viewport", area, {0, 0});
  // Stretched over the list, so the viewport is 400 by 300. With content 1200 wide, 800 is left to
  // scroll.
  RectOf(viewport)->SetAnchors({0, 0}, {1, 1});
  eng::SceneObject* content = Element("Content", viewport, {1200, 300});
  RectOf(content)->SetAnchors({0, 0.5f}, {0, 0.5f});
  RectOf(content)->SetPivot({0, 0.5f});
  // Positions count from the content's middle at 600, so item i has its centre at 100 + 200 * i
  // from the left edge: 100 for item 0 and 900 for item 4.
  for (int i = 0; i < 6; ++i) Element("Item" + std::to_string(i), content, {200, 300}, {-500.0f + 200.0f * i, 0});
  RectOf(content)->SetAnchors({0, 0.5f}, {0, 0.5f});
  auto* nav = area->AddComponent<ScrollViewNevigation>();
  Frames(1);
  ExpectNear(nav->NormalizedPosition(), {0, 0});

  // Rows build on each other, each starting where the last one stopped. The returned x is half the
  // way scrolled, positive towards the end: 700 gives 350, the remaining 100 gives 50, and the 800
  // back to the start gives -400.
  struct Case {
    int index;
    float contentX;  // the content's left edge from the viewport's
    glm::vec2 moved;
  } cases[] = {
      {4, -700, {350, 0}},  // item 4 (centre 900) to the centre (200): 700 of the 800 to scroll
      {5, -800, {50, 0}},   // item 5 would need 900: the end is 800
      {0, 0, {-400, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    const glm::vec2 before = nav->NormalizedPosition();
    const glm::vec2 moved =
        nav->NavigateItem(content->Child(static_cast<size_t>(c.index))->GetComponent<eng::UiRect>());
    // Content and viewport are equally high, so nothing can scroll vertically, and a division by
    // that zero range would show up here.
    EXPECT_TRUE(std::isfinite(moved.x) && std::isfinite(moved.y));
    ExpectNear(moved, c.moved);
    // The content glides to its place, so its position is compared only after the move has had
    // time to end.
    RunFor(0.6);
    Frames(1);
    EXPECT_NEAR(RectOf(content)->AnchoredPosition().x, c.contentX, 0.05f);
    // Moving sideways must leave the vertical position alone.
    EXPECT_NEAR(nav->NormalizedPosition().y, before.y, 1e-6);
  }
}

TEST_F(AdapterTest, HierarchyHelpers) {
  eng::SceneObject* a = Element("A");
  eng::SceneObject* b = Element("B", a);
  Element("C", b);
  eng::SceneObject* later = Element("C", a);
  const auto byName = GameUIUtils::GetAllChildren(a);
  // Four objects give three names: A itself is included, and the two objects called C share one
  // entry, which holds the one visited last.
  EXPECT_EQ(byName.size(), 3u);
  EXPECT_EQ(byName.at("C"), later);
  EXPECT_EQ(byName.at("B"), b);

  // Builds a template in memory, without a file: a record with its JSON value, wrapped as an
  // asset.
  auto record = std::make_shared<eng::JsonRecord>();
  record->name = "Cell";
  record->kind = eng::AssetKind::Template;
  record->value = eng::json::Json::parse(R"({"name": "Cell", "transform": {"position": [5, 0, 0]}})");
  auto asset = eng::AssetObject::Make("Cell", eng::AssetKind::Template, record);
  // Index 1 puts the copy between B and the later C, and the position from its record is kept as
  // its local one.
  eng::SceneObject* second = GameUIUtils::InstantiateAt(asset, a, 1);
  ASSERT_TRUE(second);
  EXPECT_EQ(a->Child(1), second);
  EXPECT_EQ(second->GetTransform().LocalPosition().x, 5.0f);
  // Index 0 doesn't mean the front: the copy stays at the end, where a new child is added.
  eng::SceneObject* last = GameUIUtils::InstantiateAt(asset, a, 0);
  EXPECT_EQ(a->Child(a->ChildCount() - 1), last);
  // Without an asset nothing is created and the result is null.
  EXPECT_EQ(GameUIUtils::InstantiateAt(nullptr, a, 1), nullptr);
}

}  // namespace
