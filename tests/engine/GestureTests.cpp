// Gesture sequences from synthetic touches.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "InputFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

namespace {

using eng::Gesture;
using eng::GestureEvent;
using eng::GestureRecognizer;

// Drives the gesture recognizer with synthetic touches and compares what it reports, frame by
// frame, with short texts such as "1:down". The fixture subscribes to all nine events; its handler
// appends finger and event name to a log and keeps the latest gesture. A test queues pointer
// events with Down, Move or Up, calls Frame() to run one frame and get that frame's log, then
// looks into the kept gesture for details. This function gives the event half of those texts.
const char* Name(GestureEvent e) {
  switch (e) {
    case GestureEvent::TouchStart: return "start";
    case GestureEvent::TouchDown: return "down";
    case GestureEvent::TouchUp: return "up";
    case GestureEvent::SwipeStart: return "swipeStart";
    case GestureEvent::Swipe: return "swipe";
    case GestureEvent::SwipeEnd: return "swipeEnd";
    case GestureEvent::DragStart: return "dragStart";
    case GestureEvent::Drag: return "drag";
    case GestureEvent::DragEnd: return "dragEnd";
  }
  return "?";
}

class GestureTest : public input_test::InputTest {
 protected:
  void SetUp() override {
    // The base comes first because it resets the recognizer and sets the screen size; the
    // subscriptions and the camera have to be added after that.
    InputTest::SetUp();
    for (GestureEvent e : kAll) {
      GestureRecognizer::Get().Subscribe(
          e, [this, e](const Gesture& g) {
            log.push_back(std::to_string(g.fingerIndex) + ":" + Name(e));
            // Overwritten by each report, so after Frame() it holds the gesture of the last entry
            // in the log. A frame without reports leaves the old one in place.
            last = g;
          },
          this);
    }
    // A camera 10 above the origin looking straight down: screen right is +x, up is +z.
    SceneObject* cam = eng::SceneObject::Create("Camera");
    cam->GetTransform().SetPosition({0, 10, 0});
    cam->GetTransform().SetEulerAngles({90, 0, 0});
    camera = cam->AddComponent<eng::Camera>();
    GestureRecognizer::Get().AddCamera(camera);
  }
  // The events of the next frame, as "finger:event".
  std::vector<std::string> Frame() {
    log.clear();
    Frames(1);
    return log;
  }
  using SceneObject = eng::SceneObject;
  static constexpr GestureEvent kAll[] = {GestureEvent::TouchStart, GestureEvent::TouchDown, GestureEvent::TouchUp,
                                          GestureEvent::SwipeStart, GestureEvent::Swipe,     GestureEvent::SwipeEnd,
                                          GestureEvent::DragStart,  GestureEvent::Drag,      GestureEvent::DragEnd};
  using V = std::vector<std::string>;
  std::vector<std::string> log;
  Gesture last;
  eng::Camera* camera = nullptr;
};

TEST_F(GestureTest, TapStartsHoldsAndLifts) {
  Down(1, {500, 1000});
  EXPECT_EQ(Frame(), (V{"1:start", "1:down"}));
  EXPECT_EQ(last.touchCount, 1);
  Move(1, {503, 1000});  // inside the swipe threshold
  EXPECT_EQ(Frame(), (V{"1:down"}));
  Up(1, {503, 1000});
  EXPECT_EQ(Frame(), (V{"1:up"}));
  EXPECT_EQ(Frame(), V{});
}

TEST_F(GestureTest, HoldReportsTouchDownEveryFrameWithGrowingTime) {
  Down(1, {500, 1000});
  Frame();
  std::vector<double> times;
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(Frame(), (V{"1:down"}));
    times.push_back(last.actionTime);
  }
  // The frame that began the touch is not in the list, so the first entry is 1/60 s and the
  // thirtieth 30/60 = 0.5 s.
  EXPECT_NEAR(times.back(), 30.0 / 60.0, 1e-9);
  for (size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 1.0 / 60.0, 1e-9);
}

TEST_F(GestureTest, SwipeStartsPastTheThresholdFollowsMovesAndEndsBeforeTouchUp) {
  Down(1, {500, 1000});
  Frame();
  Move(1, {520, 1000});
  // Crossing the threshold reports the start and the first swipe in the same frame, and the vector
  // counts from where the finger went down: 520 - 500 = 20, with nothing taken off for the
  // threshold.
  EXPECT_EQ(Frame(), (V{"1:down", "1:swipeStart", "1:swipe"}));
  EXPECT_EQ(last.swipeVector, glm::vec2(20, 0));
  Move(1, {520, 1040});
  EXPECT_EQ(Frame(), (V{"1:down", "1:swipe"}));
  EXPECT_EQ(last.deltaPosition, glm::vec2(0, 40));
  EXPECT_EQ(Frame(), (V{"1:down"}));  // resting: no swipe report
  Up(1, {520, 1040});
  EXPECT_EQ(Frame(), (V{"1:swipeEnd", "1:up"}));
  EXPECT_EQ(last.pickedObject, nullptr);
}

TEST_F(GestureTest, TouchBeganOverAPickableObjectDragsInsteadOfSwiping) {
  SceneObject* box = SceneObject::Create("Marker");
  box->AddComponent<eng::BoxCollider>();
  Down(1, {500, 1000});  // the screen centre looks at the origin
  Frame();
  EXPECT_EQ(last.pickedObject, box);
  Move(1, {540, 1000});
  EXPECT_EQ(Frame(), (V{"1:down", "1:dragStart", "1:drag"}));
  Move(1, {560, 1000});
  EXPECT_EQ(Frame(), (V{"1:down", "1:drag"}));
  Up(1, {560, 1000});
  EXPECT_EQ(Frame(), (V{"1:dragEnd", "1:up"}));

  // Off the pickable layers (or off the object) the same moves swipe.
  GestureRecognizer::Get().SetPickableLayers3D(1u << 2);
  Down(1, {500, 1000});
  Frame();
  EXPECT_EQ(last.pickedObject, nullptr);
  Move(1, {540, 1000});
  EXPECT_EQ(Frame(), (V{"1:down", "1:swipeStart", "1:swipe"}));
  Up(1, {540, 1000});
  Frame();
  box->SetLayer(2);
  Down(1, {500, 1000});
  Frame();
  EXPECT_EQ(last.pickedObject, box);
}

TEST_F(GestureTest, TwoFingersAreReportedApart) {
  Down(1, {100, 100});
  Down(2, {900, 1900});
  EXPECT_EQ(Frame(), (V{"1:start", "1:down", "2:start", "2:down"}));
  EXPECT_EQ(last.touchCount, 2);
  Move(2, {800, 1900});
  EXPECT_EQ(Frame(), (V{"1:down", "2:down", "2:swipeStart", "2:swipe"}));
  Up(1, {100, 100});
  // Finger 2 rests in this frame, so its swipe, though still under way, shows just as "down"; the
  // swipeEnd comes when it lifts.
  EXPECT_EQ(Frame(), (V{"1:up", "2:down"}));
  EXPECT_EQ(Frame(), (V{"2:down"}));
  EXPECT_EQ(last.touchCount, 1);
  Up(2, {800, 1900});
  EXPECT_EQ(Frame(), (V{"2:swipeEnd", "2:up"}));
}

TEST_F(GestureTest, WorldPointAtTheDepthOfAPosition) {
  Down(1, {750, 1000});  // a quarter of the width right of centre
  Frame();
  ASSERT_EQ(last.camera, camera);
  // Just the depth of the given position matters: its 3 and 7 are ignored, and height 0 is 10
  // below the camera. The point returned lies under the finger at that depth.
  const glm::vec3 onBoard = last.WorldPointAtDepthOf({3, 0, 7});
  EXPECT_NEAR(onBoard.y, 0.0f, 1e-4f);
  EXPECT_NEAR(onBoard.z, 0.0f, 1e-4f);
  // Half the view's width at depth 10, with 30 degrees as half the vertical field of view. At an
  // aspect of 0.5 that is 10 * 0.577 * 0.5 = 2.89. The finger at 750 is halfway from the centre
  // (500) to the edge (1000), hence the factor 0.5 and x = 1.44.
  const float halfWidth = 10.0f * std::tan(glm::radians(30.0f)) * camera->Aspect();
  EXPECT_NEAR(onBoard.x, halfWidth * 0.5f, 1e-3f);
  const glm::vec3 higher = last.WorldPointAtDepthOf({0, 6, 0});
  EXPECT_NEAR(higher.y, 6.0f, 1e-4f);
  // Height 6 is 4 below the camera, so the offset shrinks to 4/10 of the one at depth 10.
  EXPECT_NEAR(higher.x, halfWidth * 0.5f * 0.4f, 1e-3f);
  const glm::vec3 same = camera->ScreenToWorldPoint({750, 1000, 4});
  EXPECT_NEAR(glm::length(last.WorldPointAtDepth(4) - same), 0.0f, 1e-5f);
}

TEST_F(GestureTest, InterfaceElementsAnswerNoneUntilAPickerIsSet) {
  Down(1, {50, 50});
  Frame();
  EXPECT_FALSE(last.isOverInterface);
  EXPECT_EQ(last.pickedInterfaceElement, nullptr);
  Up(1, {50, 50});
  Frame();
  SceneObject* button = SceneObject::Create("Button");
  GestureRecognizer::Get().SetInterfacePicker([button](const glm::vec2& p) { return p.x < 100 ? button : nullptr; });
  EXPECT_TRUE(GestureRecognizer::Get().IsOverInterface({50, 50}));
  Down(1, {50, 50});
  EXPECT_EQ(Frame(), (V{"1:start", "1:down"}));
  EXPECT_TRUE(last.isOverInterface);
  EXPECT_EQ(last.pickedInterfaceElement, button);
  Up(1, {50, 50});
  Frame();
  // Without interface compatibility a touch that begins over an element makes no gestures.
  GestureRecognizer::Get().SetInterfaceCompatible(false);
  Down(1, {50, 50});
  EXPECT_EQ(Frame(), V{});
  // Leaving the button does not bring the touch back: where it began counts for its whole life.
  // Finger 2 begins at x = 500, off the button, and is reported.
  Move(1, {400, 50});
  EXPECT_EQ(Frame(), V{});
  Up(1, {400, 50});
  EXPECT_EQ(Frame(), V{});
  Down(2, {500, 500});
  EXPECT_EQ(Frame(), (V{"2:start", "2:down"}));
}

TEST_F(GestureTest, SubscribersLeaveByTokenOwnerOrDestructionAndDisablingSilences) {
  auto& g = GestureRecognizer::Get();
  int heard = 0;
  SceneObject* tool = SceneObject::Create("Tool");
  // Any component can own a subscription; the collider is here just to have one.
  eng::Component* owner = tool->AddComponent<eng::BoxCollider>();
  g.Subscribe(GestureEvent::TouchStart, [&](const Gesture&) { ++heard; }, owner);
  // Declared before the subscription so the handler can capture it by reference; it reads the
  // value at call time, after Subscribe has filled it in.
  eng::GestureRecognizer::Token token = 0;
  token = g.Subscribe(GestureEvent::TouchStart, [&](const Gesture&) {
    ++heard;
    g.Unsubscribe(token);  // leaving from inside a report is safe
  });
  // The fixture's own handler, the owned one and the one held by token.
  EXPECT_EQ(g.SubscriberCount(GestureEvent::TouchStart), 3u);
  Down(1, {500, 500});
  Frame();
  EXPECT_EQ(heard, 2);
  Up(1, {500, 500});
  Frame();
  // The token's handler left during the first touch, and destroying the object takes its
  // component's with it, so the fixture's remains. The second touch therefore leaves heard at 2.
  eng::DestroyImmediate(tool);
  EXPECT_EQ(g.SubscriberCount(GestureEvent::TouchStart), 1u);
  Down(1, {500, 500});
  Frame();
  EXPECT_EQ(heard, 2);
  Up(1, {500, 500});
  Frame();
  g.UnsubscribeOwner(this);
  EXPECT_EQ(g.SubscriberCount(GestureEvent::TouchStart), 0u);

  int any = 0;
  g.Subscribe(GestureEvent::TouchUp, [&](const Gesture&) { ++any; });
  Down(1, {500, 500});
  Frame();
  g.SetEnabled(false);
  Up(1, {500, 500});
  Frame();
  EXPECT_EQ(any, 0);  // the finger was forgotten when gestures went off
  g.SetEnabled(true);
  Down(1, {500, 500});
  Frame();
  Up(1, {500, 500});
  Frame();
  EXPECT_EQ(any, 1);
}

TEST_F(GestureTest, CameraListHoldsEachCameraOnceAndDropsDestroyedOnes) {
  auto& g = GestureRecognizer::Get();
  // SetUp has already added this camera, so the count stays at 1.
  g.AddCamera(camera);
  EXPECT_EQ(g.CameraCount(), 1u);
  SceneObject* second = SceneObject::Create("Second");
  auto* other = second->AddComponent<eng::Camera>();
  g.AddCamera(other);
  EXPECT_EQ(g.GetCamera(1), other);
  // The list closes up: the second camera moves from index 1 to 0. The fixture's camera pointer
  // must not be followed after this.
  eng::DestroyImmediate(&camera->Object());
  EXPECT_EQ(g.CameraCount(), 1u);
  EXPECT_EQ(g.GetCamera(0), other);
  EXPECT_FALSE(g.HasCamera(nullptr));
  g.RemoveCamera(other);
  EXPECT_EQ(g.CameraCount(), 0u);
  // Without a camera a world point is the position asked about.
  Down(1, {500, 500});
  Frame();
  EXPECT_EQ(last.camera, nullptr);
  EXPECT_EQ(last.WorldPointAtDepthOf({1, 2, 3}), glm::vec3(1, 2, 3));
}

}  // namespace
