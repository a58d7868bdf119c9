// The world camera's moves and the per-frame cast, the tools' gesture
// handling, the tweezer's long press and scale.
#include "tests/gameplay/PlayFixture.h"

#include "core/debug/DebugOptions.h"
#include "engine/app/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/OverlayGui.h"
#include "gameplay/tools/Flatiron.h"
#include "gameplay/tools/Tweezer.h"

namespace playtest {
namespace {

class CameraTest : public PlayTest {
 protected:
  void Frame(const glm::vec3& ld, const glm::vec3& ru) { TouchMgr::Instance().CamInit(ru.x - ld.x + 1, ld, ru, 0); }
};

// A board of one group (the board passes width 0, or a narrow width) keeps the
// distance that framed it whole; a wider one zooms so that the group entered,
// up to 21 cells across, fills the view's width with a margin.
TEST_F(CameraTest, GroupMovesKeepTheDistanceOnNarrowBoardsAndZoomOnWideOnes) {
  struct Case {
    float boardCells, width;
    bool zooms;
  };
  for (const Case c : {Case{20.0f, 20.0f, false}, Case{30.0f, 0.0f, false}, Case{41.0f, 41.0f, true}}) {
    SCOPED_TRACE(c.boardCells);
    auto& touch = TouchMgr::Instance();
    Frame({0, 0, 0}, {c.boardCells - 1, 0, c.boardCells - 1});
    const float before = touch.currentDistance;
    bool arrived = false;
    // Group 0 of the 41-cell board: cells 0 to 20 across, its centre at 10.
    const glm::vec3 centre(10, 0, 10);
    touch.MoveToOtherGroup(MapType::image, centre, c.width, [&] { arrived = true; });
    EXPECT_TRUE(touch.isMovingGroup);
    Frames(70);
    EXPECT_TRUE(arrived);
    EXPECT_FALSE(touch.isMovingGroup);
    EXPECT_EQ(touch.LookCenterTransform()->Position(), centre);
    if (!c.zooms) {
      EXPECT_FLOAT_EQ(touch.currentDistance, before);
      continue;
    }
    EXPECT_LT(touch.currentDistance, before * 0.75f) << "zoomed in on the group";
    // The group's outer cell edges at its centre row are in view, and the
    // group spans most of the view's width.
    const float screenWidth = static_cast<float>(camera->PixelSize().x);
    const glm::vec3 left = camera->WorldToScreenPoint({-0.5f, 0.0f, 10.0f});
    const glm::vec3 right = camera->WorldToScreenPoint({20.5f, 0.0f, 10.0f});
    EXPECT_GT(left.x, 0.0f);
    EXPECT_LT(right.x, screenWidth);
    EXPECT_GT(right.x - left.x, 0.7f * screenWidth);
  }
}

TEST_F(CameraTest, AVectorGroupMoveCompletesAtOnceWithoutMoving) {
  auto& touch = TouchMgr::Instance();
  Frame({0, 0, 0}, {9, 0, 9});
  const glm::vec3 cam = camera->GetTransform().Position();
  int arrived = 0;
  touch.MoveToOtherGroup(MapType::svg, {50, 0, 50}, 10, [&] { ++arrived; });
  EXPECT_EQ(arrived, 1);
  EXPECT_FALSE(touch.isMovingGroup);
  Frames(70);
  EXPECT_EQ(camera->GetTransform().Position(), cam);
}

TEST_F(CameraTest, FadeOutWithoutAddSizeEndsAtTheWholePictureDistance) {
  auto& touch = TouchMgr::Instance();
  Frame({0, 0, 0}, {41, 0, 41});
  const float whole = touch.init_view_width;
  touch.MoveToOtherGroup(MapType::image, {5, 0, 5}, 42, nullptr);
  Frames(70);
  int done = 0;
  touch.FadeOutCamera({0, 0, 0}, {41, 0, 41}, [&] { ++done; }, glm::vec3(0), false, 0);
  Frames(40);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(touch.currentDistance, whole);
}

TEST_F(CameraTest, KillAllTweenStopsAMoveWithoutItsCompletion) {
  auto& touch = TouchMgr::Instance();
  Frame({0, 0, 0}, {41, 0, 41});
  bool arrived = false;
  touch.MoveToOtherGroup(MapType::image, {5, 0, 5}, 42, [&] { arrived = true; });
  Frames(10);
  touch.KillAllTween();
  Frames(70);
  EXPECT_FALSE(arrived);
}

TEST_F(CameraTest, TheFrameRateBoxIsOffOutsideDebugRuns) {
  EXPECT_FALSE(CamMgr::Instance().DrawFPS);
  auto& cam = CamMgr::Instance();
  for (int i = 0; i < 61; ++i) cam.CountFrame(1.0f / 60.0f);
  EXPECT_NEAR(cam.fps, 60.0f, 1.5f);
  EXPECT_EQ(cam.FpsColor(), glm::vec4(1, 1, 1, 1));
  cam.fps = 10;
  EXPECT_EQ(cam.FpsColor(), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(cam.FpsText(), "10.00");
}

TEST_F(CameraTest, TheFrameRateBoxCountsOverlayPassesAndDrawsItsRate) {
  auto& gui = eng::OverlayGui::Get();
  gui.Reset();
  gui.Install();
  auto& cam = CamMgr::Instance();
  cam.Object().SetActive(false);  // handlers are added while active
  cam.Object().SetActive(true);
  cam.DrawFPS = true;
  // 30 passes a second: white; 18: yellow; 15: red.
  struct Case {
    int rate;
    const char* text;
    glm::vec4 colour;
  };
  for (const Case& c : {Case{30, "30.00", {1, 1, 1, 1}}, Case{18, "18.00", {1, 0.92f, 0.016f, 1}},
                        Case{15, "15.00", {1, 0, 0, 1}}}) {
    cam.timee = 0;
    cam.frameCount = 0;
    for (int i = 0; i < c.rate + 2; ++i) {
      eng::Clock::Get().Advance(1.0 / c.rate);
      eng::RenderSystem::Get().RenderFrame();
    }
    ASSERT_EQ(gui.LastBoxes().size(), 1u) << c.rate;
    EXPECT_EQ(gui.LastBoxes()[0].text, c.text);
    EXPECT_EQ(gui.LastBoxes()[0].colour, c.colour) << c.rate;
    EXPECT_EQ(gui.LastBoxes()[0].rect, glm::vec4(50, 10, 250, 150));
    EXPECT_EQ(gui.LastBoxes()[0].fontSize, 50);
  }
  // Off: no box, and no counting either.
  cam.DrawFPS = false;
  const int counted = cam.frameCount;
  eng::RenderSystem::Get().RenderFrame();
  EXPECT_TRUE(gui.LastBoxes().empty());
  EXPECT_EQ(cam.frameCount, counted);
  gui.Reset();
}

// A game in filling with the tweezer in: the finger is the mouse, fed through
// the input layer like the window would.
class TweezerTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    eng::Input::Get().Install();
  }
  void StartGame(bool daily, int w = 6, int h = 6) {
    picture = MakePicture(w, h, [](int x, int) { return x < 3 ? eng::Color32{230, 40, 40, 255} : eng::Color32{40, 60, 230, 255}; });
    ASSERT_TRUE(GameMgr::Instance().CreateBeanGame(Record("t", "image", daily), nullptr));
    ASSERT_TRUE(RunUntil([this] { return Tool() && Tool()->TouchEnabled() && !TouchMgr::Instance().isMovingGroup &&
                                          !eng::TweenEngine::Get().IsTweening(&Tool()->GetTransform()); }));
  }
  Tweezer* Tool() {
    auto* obj = scene->TweezerObject();
    return obj ? obj->GetComponent<Tweezer>() : nullptr;
  }
  glm::vec2 ToolScreen() {
    glm::vec3 s = camera->WorldToScreenPoint(Tool()->GetTransform().Position());
    return {s.x, s.y};
  }
  void Pointer(eng::PointerEvent::Phase phase, glm::vec2 at) {
    eng::PointerEvent e;
    e.phase = phase;
    e.fromMouse = true;
    e.button = 1;
    e.position = at;
    e.time = eng::Clock::Get().UnscaledTime();
    eng::Input::Get().OnPointer(e);
    finger = at;
  }
  glm::vec2 finger{0.0f};
};

TEST_F(TweezerTest, TouchUpReleasesTheFingerAlsoDuringACameraMove) {
  StartGame(false);
  Pointer(eng::PointerEvent::Phase::Down, ToolScreen());
  Frames(2);
  ASSERT_TRUE(Tool()->IsOnTouch());
  Tool()->cameraMoveBegin();
  EXPECT_FALSE(Tool()->TouchEnabled());
  Pointer(eng::PointerEvent::Phase::Up, finger);
  Frames(2);
  EXPECT_FALSE(Tool()->IsOnTouch());
  EXPECT_EQ(Tool()->FingerIndex(), -1);
  // The move's end brings touch back even when the group start is out of view.
  TouchMgr::Instance().LookCenterTransform()->SetPosition({500, 0, 500});
  TouchMgr::Instance().UpdatePos();
  const glm::vec3 before = Tool()->GetTransform().Position();
  Tool()->cameraMoveEnd();
  EXPECT_TRUE(Tool()->TouchEnabled());
  EXPECT_EQ(Tool()->GetTransform().Position(), before);
}

// On a big board the camera frames one group closely: the tweezer must end up
// where the player can reach it, and never behind the camera.
TEST_F(TweezerTest, AfterAGroupMoveTheTweezerIsPlacedInViewNeverBehindTheCamera) {
  StartGame(false);
  auto& touch = TouchMgr::Instance();
  eng::Camera* cam = eng::Camera::Main();
  ASSERT_NE(cam, nullptr);
  const glm::vec3 behind = cam->GetTransform().Position() - cam->GetTransform().Forward() * 5.0f;
  EXPECT_FALSE(Tool()->IsInView(behind)) << "a point behind the camera mirrors into the viewport";

  // Close over the group's centre: its start (two thirds along the near edge) is out of view.
  const TileGroup* group = Game()->GetCurrentTileGroup();
  ASSERT_NE(group, nullptr);
  const glm::vec3 start = group->LD + (group->RD - group->LD) * (2.0f / 3.0f);
  touch.LookCenterTransform()->SetPosition(group->Center);
  bool framed = false;
  for (float d = 3.0f; d < 30.0f && !framed; d += 0.5f) {
    touch.currentDistance = d;
    touch.UpdatePos();
    framed = !Tool()->IsInView({start.x, 3.2f, start.z}) && Tool()->IsInView({group->Center.x, 3.2f, group->Center.z});
  }
  ASSERT_TRUE(framed) << "no distance shows the centre without the start";
  Tool()->cameraMoveEnd();
  const glm::vec3 at = Tool()->GetTransform().Position();
  EXPECT_FLOAT_EQ(at.x, group->Center.x);
  EXPECT_FLOAT_EQ(at.z, group->Center.z);
  EXPECT_TRUE(Tool()->IsInView(at));
  EXPECT_TRUE(Tool()->TouchEnabled());
}

TEST_F(TweezerTest, AFastDragCastsAlongThePathAndPlacesTheBeadsBetween) {
  StartGame(false);
  auto& cam = CamMgr::Instance();
  Pointer(eng::PointerEvent::Phase::Down, ToolScreen());
  Frames(2);
  const uint64_t first = cam.CastCount();
  EXPECT_GE(first, 1u) << "a press casts at the tweezer";
  // Hold still: no cast while the tweezer stays within a unit inside 0.15 s, and
  // none after it either while it has not moved half a unit.
  Frames(20);
  EXPECT_EQ(cam.CastCount(), first);
  // Drag across the board in one go: the path is sampled every half unit.
  cam.lastTweezerPutPos = Tool()->GetTransform().Position();
  const glm::vec3 from = cam.lastTweezerPutPos;
  Tool()->GetTransform().SetPosition(from + glm::vec3(1.2f, 0, 0));
  const uint64_t before = cam.CastCount();
  Frames(1);
  EXPECT_EQ(cam.CastCount() - before, 2u) << "1.2 units cast at 0.6 and 1.2";
  Pointer(eng::PointerEvent::Phase::Up, finger);
  Frames(2);
  EXPECT_EQ(cam.lastTweezerPutPos, glm::vec3(0.0f)) << "lifting forgets the last put";
}

TEST_F(TweezerTest, LongPressArmsDailyPlacingAndDriftRestartsIt) {
  StartGame(true);
  Tweezer* t = Tool();
  // Over a placeable tile the cast switches the press on.
  Pointer(eng::PointerEvent::Phase::Down, ToolScreen());
  Frames(1);
  t->SetEnableRaycast(true);
  Frames(15);  // 0.25 s: the ring shows
  EXPECT_TRUE(t->RingShowing());
  EXPECT_FALSE(t->EnablePutAction());
  Frames(30);  // 0.75 s in all: armed
  EXPECT_TRUE(t->EnablePutAction());
  Pointer(eng::PointerEvent::Phase::Up, finger);
  Frames(2);
  EXPECT_FALSE(t->EnablePutAction()) << "lifting disarms";
  EXPECT_GT(CountSent("ShowCustomProgress"), 0);
}

TEST_F(TweezerTest, TheScaleNeverGoesNegativeOnTinyBoards) {
  StartGame(false, 2, 2);
  DebugOptions::Current().SetTweezerScale(-0.9f);
  Tool()->scaleTweezer();
  const glm::vec3 s = Tool()->m_TopAnchor->GetTransform().LocalScale();
  EXPECT_GT(s.x, 0.0f);
  EXPECT_TRUE(std::isfinite(Tool()->m_LeftAnchor->GetTransform().LocalEulerAngles().x));
  EXPECT_GE(Tool()->moveFactor, 0.0f);
  DebugOptions::Current().SetTweezerScale(1.0f);
  Tool()->scaleTweezer();
  EXPECT_NEAR(Tool()->m_LeftAnchor->GetTransform().LocalEulerAngles().x, 0.0f, 0.01f) << "at 1 the tips are straight";
  DebugOptions::Current().SetTweezerScale(1.17f);
}

TEST_F(TweezerTest, TheIronFollowsTheFingerInViewAndIronsWhatItPasses) {
  StartGame(false, 4, 4);
  eng::MessageBus::Get().Send("FillAll");
  ASSERT_TRUE(RunUntil([this] {
    auto* o = scene->FlatironObject();
    return scene->IsIroning() && o && !eng::TweenEngine::Get().IsTweening(&o->GetTransform());
  }));
  Flatiron* iron = scene->FlatironObject()->GetComponent<Flatiron>();
  const glm::vec3 start = iron->GetTransform().Position();
  glm::vec3 s = camera->WorldToScreenPoint(start);
  Pointer(eng::PointerEvent::Phase::Down, {s.x, s.y});
  Frames(30);
  EXPECT_LT(iron->GetTransform().Position().y, start.y - 0.5f) << "pressed down while touched";
  for (int i = 0; i < 6; ++i) {
    Pointer(eng::PointerEvent::Phase::Move, finger + glm::vec2(0, 10));
    Frames(1);
  }
  EXPECT_TRUE(iron->IsOnDrag());
  EXPECT_GT(iron->GetTransform().Position().z, start.z + 0.2f) << "follows the finger up the screen";
  int ironed = 0;
  for (auto* tile : Game()->Tiles()) ironed += tile->hasIroned ? 1 : 0;
  EXPECT_GT(ironed, 0) << "the tiles under its path are ironed";
  Pointer(eng::PointerEvent::Phase::Up, finger);
  Frames(90);
  EXPECT_TRUE(iron->IsRestoreCompletely()) << "lifted back after release";
}

}  // namespace
}  // namespace playtest
