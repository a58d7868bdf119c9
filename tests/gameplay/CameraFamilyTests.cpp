// The small scene parts beside the world camera: the draggable placeholder, the
// legacy path parent, the ball trigger and the interface-compatibility switch.
#include "BoardFixture.h"

#include "engine/base/Log.h"
#include "engine/input/GestureRecognizer.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Templates.h"
#include "gameplay/camera/Ball.h"
#include "gameplay/camera/BallTrigger.h"
#include "gameplay/camera/PathProxy.h"
#include "gameplay/camera/PlaceHolderProxy.h"
#include "gameplay/camera/UICompatibility.h"
#include "gameplay/scene/ColorUtil.h"

using namespace boardtest;
using DedodiZavo::TileProxy;

namespace {

constexpr eng::Color32 kRed{255, 0, 0, 255};
constexpr eng::Color32 kBlue{0, 0, 255, 255};

// Checks each axis on its own: with the default eps a gap of 0.002 in y fails even when x and z
// match.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
  return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(eps)));
}

// Adds a synthetic finger to the board fixture. Touch projects a world point through camera_ and
// feeds the recogniser; Grab, DragTo and Release build on it. A test must first store the result
// of TopCamera in camera_ and run a frame, so that the marker has started and the recogniser has
// its camera.
class CameraFamilyTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    // The recogniser and the templates are shared by the whole process, so what another test left
    // behind is cleared.
    eng::GestureRecognizer::Get().Reset();
    eng::Templates::Reset();
  }
  void TearDown() override {
    // Done before the base ends the world, so the recogniser lets go of cameras and subscribers
    // while their objects still exist.
    eng::GestureRecognizer::Get().Reset();
    BoardTest::TearDown();
  }

  // A camera straight above the board, looking down.
  eng::Camera* TopCamera() {
    auto* obj = eng::SceneObject::Create("Main Camera");
    obj->GetTransform().SetPosition({0.5f, 20.0f, 0.5f});
    obj->GetTransform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    auto* cam = obj->AddComponent<eng::Camera>();
    cam->SetAsMain();
    return cam;
  }
  // A marker with a collider a finger can pick, a renderer and the proxy.
  PlaceHolderProxy* Marker(const glm::vec3& at) {
    auto* obj = eng::SceneObject::Create("PlaceHolder");
    obj->GetTransform().SetPosition(at);
    obj->AddComponent<eng::BoxCollider>();
    auto* r = obj->AddComponent<eng::MeshRenderer>();
    r->SetMesh(eng::MeshFactory::Quad());
    r->SetMaterial(std::make_shared<eng::Material>(eng::shaders::kUnlit, "Marker"));
    // Added last: tests read its meshRenderer straight after this call, with no frame between, so
    // the renderer has to be there already.
    return obj->AddComponent<PlaceHolderProxy>();
  }

  // One finger fed straight to the recogniser, over world points.
  void Touch(eng::TouchPhase phase, const glm::vec3& world, int fingers = 1) {
    const glm::vec3 s = camera_->WorldToScreenPoint(world);
    const glm::vec2 at(s.x, s.y);
    std::vector<eng::Touch> touches(1);
    eng::Touch& t = touches[0];
    t.fingerId = 1;
    t.phase = phase;
    t.position = at;
    // Measured from the previous call's point, not from the start, which is why finger_ may change
    // only after the touch is filled in.
    t.deltaPosition = phase == eng::TouchPhase::Began ? glm::vec2(0.0f) : at - finger_;
    t.startPosition = phase == eng::TouchPhase::Began ? at : start_;
    t.time = t.startTime = eng::Clock::Get().UnscaledTime();
    // Extra fingers rest at fixed screen points, the second at (5, 5) and the third at (10, 10),
    // so they raise the touch count without adding movement.
    for (int i = 1; i < fingers; ++i) {
      eng::Touch other;
      other.fingerId = 1 + i;
      other.phase = eng::TouchPhase::Stationary;
      other.position = other.startPosition = glm::vec2(5.0f * i);
      touches.push_back(other);
    }
    if (phase == eng::TouchPhase::Began) start_ = at;
    finger_ = at;
    finger3_ = world;
    // Sends all fingers in one update. The tests check the marker right after it, without running
    // a frame.
    eng::GestureRecognizer::Get().Update(touches);
  }

  // Presses over the marker at from and moves past the drag threshold: the drag
  // starts there, so the marker keeps the finger's offset from then on.
  void Grab(const glm::vec3& from, int fingers = 1) {
    Touch(eng::TouchPhase::Began, from);
    // The marker is still at from while the finger is a nudge further, and DragTo adds the same
    // nudge to make up for it. Grab at (-3, 3, 0) leaves the finger at (-2.5, 3, 0); DragTo (0, 3,
    // 0) then moves it to (0.5, 3, 0) and the marker to (0, 3, 0).
    Touch(eng::TouchPhase::Moved, from + kNudge, fingers);
  }
  // Moves the finger so that the grabbed marker lands on to.
  void DragTo(const glm::vec3& to, int fingers = 1) { Touch(eng::TouchPhase::Moved, to + kNudge, fingers); }
  // Lifts the finger at its last point, so the final touch has no delta and does not shift the
  // marker.
  void Release() { Touch(eng::TouchPhase::Ended, finger3_); }

  // The 2 by 2 board (blue at (1, 1)) with the red beads ready to be put.
  void RedBoard() {
    ASSERT_TRUE(Build(Picture({"rb", "rr"}, {{'r', kRed}, {'b', kBlue}})));
    // The blue tile gets a ready bead and a collider as well, so when it stays empty later the
    // reason is its colour.
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
      TileProxy* t = board->TileAtCell(x, y);
      t->DominoNodeProxy = t->DominoNodeProxyData->buildReadyNodeProxy();
      t->EnableCollider();
    }
    // game.board is null here, so these plain values are what the fake reports. The tests count on
    // colour 0 of this picture being red.
    game.group = 0;
    game.color = 0;
  }
  glm::vec3 Above(int x, int y, const glm::vec3& offset = glm::vec3(0.0f)) {
    glm::vec3 p = board->TileAtCell(x, y)->GetTransform().Position() + offset;
    // Set after the offset is added, so the y of an offset has no effect.
    p.y = kMarkerHeight;
    return p;
  }

  // A drag keeps the marker's y, so with this height Above gives the very point where a dragged
  // marker should end up.
  static constexpr float kMarkerHeight = 3.0f;
  static constexpr glm::vec3 kNudge{0.5f, 0.0f, 0.0f};  // about 30 pixels: past the drag threshold
  // Must be set before the first Touch, which uses it without a check.
  eng::Camera* camera_ = nullptr;
  // Screen points: where the finger went down, and where the last call left it.
  glm::vec2 start_{0.0f}, finger_{0.0f};
  glm::vec3 finger3_{0.0f};
};

TEST_F(CameraFamilyTest, ADraggedMarkerPicksTheTilesBelowAndGlidesBackOntoTheLast) {
  RedBoard();
  camera_ = TopCamera();
  const glm::vec3 home(-3.0f, kMarkerHeight, 0.0f);
  PlaceHolderProxy* marker = Marker(home);
  EXPECT_EQ(PlaceHolderProxy::Instance(), marker);
  // Lets the marker's start run; the touches below need the camera it registers.
  Frames(1);
  ASSERT_EQ(eng::GestureRecognizer::Get().GetCamera(0), camera_) << "the start registers the main camera";

  Grab(home);
  EXPECT_TRUE(Near(marker->GetTransform().Position(), home)) << "the drag starts where the finger is";
  DragTo(Above(0, 0));
  EXPECT_TRUE(marker->IsDrag());
  EXPECT_TRUE(Near(marker->GetTransform().Position(), Above(0, 0), 0.01f)) << "follows in x and z, keeps its height";
  // No frame is needed before this check, since the fake tweezer completes a put inside the call.
  EXPECT_TRUE(board->TileAtCell(0, 0)->hasFill);
  // Off-centre over the next tile: it picks that one; the blue tile is another
  // colour and stays empty.
  DragTo(Above(1, 0, {0.3f, 0.0f, 0.0f}));
  DragTo(Above(1, 1, {-0.2f, 0.0f, 0.0f}));
  EXPECT_TRUE(board->TileAtCell(1, 0)->hasFill);
  EXPECT_FALSE(board->TileAtCell(1, 1)->hasFill);
  // Three tiles were crossed but only (0, 0) and (1, 0) are red, hence two puts.
  EXPECT_EQ(scene.tweezer.puts, 2);
  // The refused tile still becomes the last one, so the glide leads to the tile last passed over,
  // not to the one last filled.
  EXPECT_EQ(marker->lastTile.Get(), board->TileAtCell(1, 1));

  Release();
  EXPECT_FALSE(marker->IsDrag());
  EXPECT_TRUE(marker->isMovingBack);
  Frames(15);  // a quarter second of the half-second glide
  const glm::vec3 mid = marker->GetTransform().Position();
  // The glide has only the 0.2 offset in x to cover, yet halfway the rest is still far above the
  // 0.001 that Near allows.
  EXPECT_FALSE(Near(mid, Above(1, 1)));
  EXPECT_TRUE(marker->isMovingBack);
  // Makes 35 frames in all, a little more than the 30 that half a second takes.
  Frames(20);
  EXPECT_TRUE(Near(marker->GetTransform().Position(), Above(1, 1)));
  EXPECT_FALSE(marker->isMovingBack);
}

TEST_F(CameraFamilyTest, ANewDragOrSetTransformStopsTheGlideAndALockedOrTwoFingerDragDoesNotMove) {
  RedBoard();
  camera_ = TopCamera();
  PlaceHolderProxy* marker = Marker(Above(0, 0));
  Frames(1);
  auto drop = [&](const glm::vec3& from, const glm::vec3& to) {
    Grab(from);
    DragTo(to);
    Release();
  };
  // Dropped 0.3 off the centre, so there is a way to glide and the marker can be caught on it.
  drop(Above(0, 0), Above(1, 0, {0.3f, 0, 0}));
  ASSERT_TRUE(marker->isMovingBack);
  Frames(5);
  // The press has to hit the marker, so it aims at where the marker is now, 5 frames into the
  // glide.
  const glm::vec3 caught = marker->GetTransform().Position();
  Grab(caught);
  DragTo(caught + glm::vec3(0.0f, 0.0f, 0.5f));
  EXPECT_FALSE(marker->isMovingBack) << "a drag start stops the glide";
  // Outlasts the half-second glide: had the drag not stopped it, the marker would have been pulled
  // back to the tile by the time of the check.
  Frames(40);
  EXPECT_TRUE(Near(marker->GetTransform().Position(), caught + glm::vec3(0, 0, 0.5f), 0.01f));
  Release();
  ASSERT_TRUE(marker->isMovingBack);
  marker->SetTransform({7, 1, 7}, {0, 45, 0}, {2, 2, 2});
  EXPECT_FALSE(marker->isMovingBack);
  // Runs long enough for a leftover glide to show, as it would overwrite the pose just set.
  Frames(40);
  EXPECT_EQ(marker->GetTransform().Position(), glm::vec3(7, 1, 7));
  EXPECT_EQ(marker->GetTransform().LocalScale(), glm::vec3(2));

  // Two fingers down: the drag does not move it.
  marker->SetTransform(Above(0, 0), {0, 0, 0}, {1, 1, 1});
  // The drag begins with one finger and the second joins only at the move, so this covers a drag
  // already under way.
  Grab(Above(0, 0));
  DragTo(Above(0, 1), 2);
  EXPECT_TRUE(Near(marker->GetTransform().Position(), Above(0, 0), 0.01f));
  Release();
  // Lets the release settle before Lock, so that the position read below belongs to a marker at
  // rest.
  Frames(40);

  marker->Lock();
  EXPECT_FALSE(marker->meshRenderer->Enabled());
  const glm::vec3 locked = marker->GetTransform().Position();
  Grab(locked);
  DragTo(Above(0, 1));
  EXPECT_FALSE(marker->IsDrag());
  // Compared exactly, because a locked marker must not be written to at all.
  EXPECT_EQ(marker->GetTransform().Position(), locked);
  Release();

  // Hidden, it no longer listens.
  marker->Hide();
  EXPECT_EQ(eng::GestureRecognizer::Get().SubscriberCount(eng::GestureEvent::Drag), 0u);
  marker->Show();
  // Exactly one: showing again must not leave a doubled subscription, which would handle each drag
  // twice.
  EXPECT_EQ(eng::GestureRecognizer::Get().SubscriberCount(eng::GestureEvent::Drag), 1u);
}

TEST_F(CameraFamilyTest, TheMarkerTintsItsOwnMaterialCopy) {
  PlaceHolderProxy* marker = Marker({0, 0, 0});
  // Taken before SetColor, so the later check reads the material the renderer began with and not
  // the copy that replaces it.
  auto shared = marker->meshRenderer->GetMaterial();
  marker->SetColor({0, 1, 0, 1});
  EXPECT_EQ(marker->meshRenderer->GetMaterial()->Color(), glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(shared->Color(), glm::vec4(1)) << "the shared material keeps its colour";
  PlaceHolderProxy* second = Marker({1, 0, 0});
  EXPECT_EQ(PlaceHolderProxy::Instance(), second) << "the last one created";
}

TEST_F(CameraFamilyTest, PathCameraMessagesFadeOutOnOneAndReportUnknownCodes) {
  struct Case {
    std::vector<int> stops;
    int code;
    bool fades;
    bool reported;
  };
  // Code 1 fades whether or not there are stops. Code 3 is a listed stop, so nothing is reported.
  // Code 5 is reported only when there is a list that lacks it; with no stops at all it passes
  // silently.
  const Case cases[] = {
      {{}, 1, true, false},       {{2, 3}, 1, true, false}, {{2, 3}, 3, false, false},
      {{2, 3}, 5, false, true},   {{}, 5, false, false},
  };
  auto* path = eng::SceneObject::Create("Path")->AddComponent<PathProxy>();
  int fades = 0;
  eng::MessageBus::Get().Subscribe<>("TryFadeOutCamera", [&] { ++fades; }, this);
  for (const Case& c : cases) {
    path->PosInfos.clear();
    for (int stop : c.stops) path->PosInfos.push_back(PosInfo{stop, {}, {}});
    // The subscription is made once, outside the loop, so the count has to restart for each case.
    fades = 0;
    // A new capture for each case, so a report from one cannot satisfy the next.
    eng::LogCapture log;
    path->UpdateCameraPos(c.code);
    EXPECT_EQ(fades, c.fades ? 1 : 0) << "code " << c.code;
    // The code follows the text directly, so a change to the wording logged by PathProxy breaks
    // this check.
    EXPECT_EQ(log.Contains("没有当前消息" + std::to_string(c.code)), c.reported) << "code " << c.code;
  }
}

TEST_F(CameraFamilyTest, PathSkinWritesEachChildAndSpansTheCorners) {
  auto* root = eng::SceneObject::Create("Path");
  auto* path = root->AddComponent<PathProxy>();
  struct Child {
    glm::vec3 at;
    float scaleX;
  };
  const Child children[] = {{{2, 0, 3}, 1.0f}, {{-1, 0, 5}, 2.0f}, {{4, 1, -2}, 1.0f}};
  std::vector<eng::MeshRenderer*> renderers;
  for (const Child& c : children) {
    auto* obj = eng::SceneObject::Create("Node", root);
    obj->GetTransform().SetLocalPosition(c.at);
    obj->GetTransform().SetLocalScale({c.scaleX, 1, 1});
    renderers.push_back(obj->AddComponent<eng::MeshRenderer>());
  }
  SkinData skin;
  skin.Texture2DArrayIndex = 3;
  skin.NormalTexture2DArrayIndex = 4;
  skin.NormalRate = 0.7f;
  skin.blendMode = BlendMode::KeepIcon;
  // Two colours serve three children: the first child takes the path colour, so entry 0, green,
  // goes to the second child and entry 1, blue, to the third.
  const std::vector<std::string> colors = {"00FF00", "0000FF"};
  path->UpdateSkin(0, skin, &colors, 5);

  EXPECT_EQ(root->Layer(), 5);
  const glm::vec4 green(0, 1, 0, 1), blue(0, 0, 1, 1);
  const auto& b0 = renderers[0]->Block();
  EXPECT_EQ(b0.GetInt("_Index"), 3);
  EXPECT_EQ(b0.GetInt("_NormalIndex"), 4);
  EXPECT_EQ(b0.GetColor("_Color"), path->color) << "the first child keeps the path colour";
  EXPECT_EQ(b0.GetFloat("_Mode"), 1.0f);
  // With KeepIcon only the stretched child gets an added colour; those at scale 1 keep their icon
  // layer instead.
  EXPECT_FALSE(b0.HasColor("_AddColor"));
  EXPECT_FLOAT_EQ(b0.GetFloat("_Normal"), 0.7f);
  const auto& b1 = renderers[1]->Block();
  EXPECT_EQ(b1.GetInt("_Index"), 0) << "a stretched child has no icon layer";
  EXPECT_EQ(b1.GetInt("_NormalIndex"), 0);
  EXPECT_EQ(b1.GetColor("_Color"), green);
  EXPECT_EQ(b1.GetColor("_AddColor"), ColorUtil::AdjustHSV(green));
  EXPECT_EQ(renderers[2]->Block().GetColor("_Color"), blue);
  EXPECT_FALSE(renderers[2]->Block().HasColor("_AddColor")) << "the block is cleared per child";
  for (auto* r : renderers) EXPECT_EQ(r->Object().Layer(), 5);
  // The corners span x and z. The x values 2, -1 and 4 give -1 and 4; the z values 3, 5 and -2
  // give -2 and 5. The third child's y of 1 does not reach ru.
  EXPECT_EQ(path->ld, glm::vec3(-1, 0, -2));
  EXPECT_EQ(path->ru, glm::vec3(4, 0, 5));

  // Increase-colour skins tint every child; a short colour list falls back.
  skin.blendMode = BlendMode::IncreaseColor;
  const std::vector<std::string> shortList = {"0000FF"};
  eng::LogCapture log;
  // One entry is enough for child 1 only. Child 2 needs entry 1, which does not exist, so it takes
  // the path colour and the log names it.
  path->UpdateSkin(0, skin, &shortList, 0);
  EXPECT_EQ(renderers[2]->Block().GetColor("_Color"), path->color);
  EXPECT_EQ(renderers[2]->Block().GetFloat("_Mode"), 0.0f);
  EXPECT_EQ(renderers[0]->Block().GetColor("_AddColor"), ColorUtil::AdjustHSV(path->color));
  EXPECT_TRUE(log.Contains("no colour for child 2"));
  path->UpdateSkin(0, skin, nullptr, 0);
  EXPECT_EQ(renderers[1]->Block().GetColor("_Color"), path->color) << "no list: the path colour";

  path->SetOffset({1, 2, 3});
  EXPECT_EQ(root->GetTransform().Position(), glm::vec3(1, 2, 3));
}

TEST_F(CameraFamilyTest, APathFromATemplateReadsItsStops) {
  // Opened before the template is built, because the warning about skipped stops is logged during
  // that call.
  eng::LogCapture log;
  auto* obj = eng::Templates::InstantiateFromText(R"({"name": "Path", "components": [{"type": "PathProxy",
      "fields": {"mapSize": 12, "color": "#00FF00FF", "PosInfos": [
        {"MessageIndex": 10, "Pos": [1, 2, 3], "Rot": [80, 0, 0]}, {"Pos": [0, 0, 0]}, 7]}}]})");
  ASSERT_NE(obj, nullptr);
  auto* path = obj->GetComponent<PathProxy>();
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->mapSize, 12);
  EXPECT_EQ(path->color, glm::vec4(0, 1, 0, 1));
  // Of the three entries given, the second has no MessageIndex and the third is a bare number, so
  // only the first is kept.
  ASSERT_EQ(path->PosInfos.size(), 1u) << "entries without a code are skipped";
  EXPECT_EQ(path->PosInfos[0].MessageIndex, 10);
  EXPECT_EQ(path->PosInfos[0].Pos, glm::vec3(1, 2, 3));
  EXPECT_EQ(path->PosInfos[0].Rot, glm::vec3(80, 0, 0));
  EXPECT_TRUE(log.Contains("without a MessageIndex"));
}

TEST_F(CameraFamilyTest, TheBallWaitsBehindItsTargetAndSendsPlayOnceWhenItRollsIntoIt) {
  // Placement at Distance behind the target, at rest height, facing along it.
  for (float distance : {2.0f, 3.5f}) {
    auto* target = eng::SceneObject::Create("Target");
    target->GetTransform().SetPosition({3, 0.5f, 1});
    target->GetTransform().SetEulerAngles({0, 90, 0});  // forward is +x
    auto* ball = eng::SceneObject::Create("Ball")->AddComponent<BallTrigger>();
    ball->Distance = distance;
    ball->InitTransform(target);
    EXPECT_EQ(ball->Target.Get(), target);
    // Forward is +x, so behind means a smaller x: 3 - 2 = 1 in the first round and 3 - 3.5 = -0.5
    // in the second.
    EXPECT_TRUE(Near(ball->GetTransform().Position(), {3 - distance, 0.5f, 1}));
    EXPECT_TRUE(Near(ball->GetTransform().Forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(ball->GetTransform().Up(), {0, 1, 0}));
    // Removed at once, so the next round and the rolling part below do not meet leftover objects
    // at the same place.
    eng::DestroyImmediate(&ball->Object());
    eng::DestroyImmediate(target);
  }

  auto* target = eng::SceneObject::Create("Target");
  target->GetTransform().SetPosition({3, 0.5f, 1});
  target->GetTransform().SetEulerAngles({0, 90, 0});
  auto* ballObj = eng::SceneObject::Create("Ball");
  ballObj->AddComponent<Ball>();
  auto* ball = ballObj->AddComponent<BallTrigger>();
  ball->InitTransform(target);
  int plays = 0;
  eng::MessageBus::Get().Subscribe<>("Play", [&] { ++plays; }, this);
  eng::LogCapture log;
  ball->StartTrigger();
  ball->StartTrigger();  // a second start pushes nothing more
  ASSERT_NE(target->GetComponent<eng::BoxCollider>(), nullptr);
  ASSERT_NE(ball->Body.Get(), nullptr);
  EXPECT_FLOAT_EQ(ball->Body->AngularDrag(), 1.0f);
  std::vector<eng::SphereCollider*> spheres;
  ballObj->GetComponentsInChildren(spheres);
  // The second start must not add another collider either.
  EXPECT_EQ(spheres.size(), 1u);

  auto& physics = eng::PhysicsWorld::Get();
  // Physics is stepped directly instead of through Frames, so exactly one step lies between the
  // push and the check.
  physics.Step(eng::Clock::kFakeStep);
  // An acceleration of 500 over one step; at a sixtieth of a second that is about 8.33. A second
  // push from the repeated start would have doubled it.
  EXPECT_NEAR(ball->Body->Velocity().x, 500.0f * eng::Clock::kFakeStep, 1e-3f) << "one step of the push";
  EXPECT_FALSE(ball->IsTrigger) << "a unit of gap is left before the touch";
  int steps = 1;
  // The limit of 60 ends the loop if the ball never arrives, and the check after it then fails
  // instead of the test hanging.
  while (!ball->IsTrigger && steps < 60) {
    physics.Step(eng::Clock::kFakeStep);
    ++steps;
  }
  EXPECT_TRUE(ball->IsTrigger);
  // Shows that the ball crossed the gap over several steps and did not count as touching from the
  // start.
  EXPECT_GT(steps, 3);
  EXPECT_EQ(plays, 1);
  EXPECT_TRUE(log.Contains("Play"));
  // Gives the ball time to touch the target again, which must not send another Play.
  for (int i = 0; i < 60; ++i) physics.Step(eng::Clock::kFakeStep);
  EXPECT_EQ(plays, 1) << "only the first touch counts";

  ball->EndTrigger();
  // The collider is looked for only after a frame, which lets its removal take effect.
  Frames(1);
  EXPECT_EQ(target->GetComponent<eng::BoxCollider>(), nullptr);
}

TEST_F(CameraFamilyTest, UICompatibilityDecidesWhetherTouchesOverTheInterfaceMakeGestures) {
  auto& gestures = eng::GestureRecognizer::Get();
  auto* panel = eng::SceneObject::Create("Panel");
  // Answers with the panel for any point, so both presses below count as being over the interface.
  gestures.SetInterfacePicker([panel](const glm::vec2&) { return panel; });
  int starts = 0;
  bool overInterface = false;
  // The handler refers to locals of this test, which holds because TearDown resets the recogniser.
  gestures.Subscribe(eng::GestureEvent::TouchStart, [&](const eng::Gesture& g) {
    ++starts;
    overInterface = g.isOverInterface;
  }, this);
  auto* compat = eng::SceneObject::Create("Compat")->AddComponent<UICompatibility>();
  auto press = [&] {
    eng::Touch t;
    t.fingerId = 1;
    t.phase = eng::TouchPhase::Began;
    t.position = t.startPosition = {10, 10};
    gestures.Update({t});
    // Lifting the finger ends the touch, so the next press begins a new one.
    t.phase = eng::TouchPhase::Ended;
    gestures.Update({t});
  };
  compat->SetCompatibility(false);
  EXPECT_FALSE(gestures.InterfaceCompatible());
  press();
  // With compatibility off, a touch over the interface makes no gesture at all. With it on, the
  // touch gets through but carries isOverInterface, so listeners can still tell the difference.
  EXPECT_EQ(starts, 0);
  compat->SetCompatibility(true);
  EXPECT_TRUE(gestures.InterfaceCompatible());
  press();
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(overInterface);
}

TEST_F(CameraFamilyTest, EveryPartCanBePlacedByItsName) {
  auto* obj = eng::SceneObject::Create("Holder");
  // Templates name their parts by such strings, as the PathProxy template above does, so renaming
  // a class here means changing the templates too.
  for (const char* name : {"PathProxy", "PlaceHolderProxy", "BallTrigger", "Ball", "UICompatibility"}) {
    eng::Component* c = eng::ComponentRegistry::Create(name, *obj);
    ASSERT_NE(c, nullptr) << name;
    // The name that creates a part must also be the one it reports.
    EXPECT_EQ(c->FullTypeName(), name);
  }
}

}  // namespace
